#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;

// A choice of two or more sides side by side; the chosen one is in the pink
// accent colour. Pressing a side reports it; the owner sets what is shown.
class SideChoice : public QWidget {
    Q_OBJECT
public:
    // `icons` are asset names ("assets/images/<name>.svg"), empty for none.
    SideChoice(const QStringList &labels, const QStringList &icons = {}, QWidget *parent = nullptr);

    void setChosen(int index);
    int chosen() const { return _chosen; }
    QPushButton *side(int index) const { return _sides.value(index); }

signals:
    void pressed(int index);

private:
    QList<QPushButton *> _sides;
    int _chosen = -1;
};
