#pragma once

#include <QAbstractButton>

// One season of the season chooser: its name at the start and its episode
// count at the end; the selected season is highlighted.
class SeasonRow : public QAbstractButton {
    Q_OBJECT
public:
    SeasonRow(int seasonIndex, QWidget *parent = nullptr);

    void setTexts(const QString &name, const QString &count);
    int seasonIndex() const { return _season; }
    QString name() const { return _name; }
    QString countText() const { return _count; }
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _season;
    QString _name;
    QString _count;
    bool _selected = false;
};
