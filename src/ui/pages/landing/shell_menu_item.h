#pragma once

#include <QAbstractButton>
#include <QString>

// One entry of the side menu: an icon in a 35-wide circle (pink when the
// entry is the current one) and, when the menu is expanded, its label; the
// current entry also gets a dark rounded background when expanded. A count
// badge sits on the circle's corner when it has a text.
class ShellMenuItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int circle = 35;
    static constexpr int rowHeight = 45;

    ShellMenuItem(const QString &iconAsset, const QString &label, QWidget *parent = nullptr);

    void setExpanded(bool expanded);
    void setCurrent(bool current);
    void setBadge(const QString &text);
    // A second line under the label (user panel, wallet balance).
    void setSubtitle(const QString &text);

    bool isExpanded() const { return _expanded; }
    bool isCurrent() const { return _current; }
    QString label() const { return text(); }
    QString subtitle() const { return _subtitle; }
    QString badge() const { return _badge; }
    QString iconAsset() const { return _icon; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _icon;
    QString _subtitle;
    QString _badge;
    bool _expanded = true;
    bool _current = false;
};
