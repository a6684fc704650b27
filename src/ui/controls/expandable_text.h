#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QPropertyAnimation;

// A long text that starts collapsed: at most `maxLength` characters followed
// by "...", with "نمایش بیشتر" / "نمایش کمتر" to open and close it. Shorter
// texts show whole, without the button. Justified; size changes animate.
class ExpandableText : public QWidget {
    Q_OBJECT
public:
    ExpandableText(const QString &text, int maxLength, QWidget *parent = nullptr);

    bool expanded() const { return _expanded; }
    void setExpanded(bool expanded);
    QString shownText() const;
    QPushButton *toggleButton() const { return _toggle; }

private:
    void _show();

    QString _text;
    int _maxLength;
    bool _expanded = false;
    QLabel *_label;
    QPushButton *_toggle = nullptr;
};
