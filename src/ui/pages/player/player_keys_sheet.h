#pragma once

#include <QWidget>

// The sheet of the player's keys, shown over the picture by H, ? or F1.
class PlayerKeysSheet : public QWidget {
    Q_OBJECT
public:
    explicit PlayerKeysSheet(QWidget *parent = nullptr);

    // The rows as shown: key, then what it does.
    static QList<std::pair<QString, QString>> rows();

protected:
    void paintEvent(QPaintEvent *event) override;
};
