#pragma once

#include <QWidget>

// The arrow at the end of a section header: down while the section is closed,
// up while it is open.
class ToggleArrow : public QWidget {
    Q_OBJECT
public:
    explicit ToggleArrow(QWidget *parent = nullptr);

    bool isOpen() const { return _open; }
    void setOpen(bool open);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _open = false;
};
