#pragma once

#include <QAbstractButton>

// Stands where the download buttons of a version would be when the user has
// no subscription (the version has no link): a crowned pink banner that opens
// the plans.
class PlansButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlansButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
