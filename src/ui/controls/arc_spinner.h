#pragma once

#include <QWidget>

class QVariantAnimation;

// A pink arc that turns while it is shown: the "next page is loading" mark
// under lists and grids.
class ArcSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ArcSpinner(int diameter, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int _diameter;
    QVariantAnimation *_spin;
};
