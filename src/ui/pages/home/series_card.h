#pragma once

#include "core/home/title_summary.h"

#include <QWidget>

class HoverPanel;

// A wide card of a series row: the cover (300 by 170) with its badges and
// the hover panel over it, then the update note, the title (35 characters)
// and the score line. Pressing it opens the title page after this frame.
class SeriesCard : public QWidget {
    Q_OBJECT
public:
    explicit SeriesCard(const TitleSummary &item, QWidget *parent = nullptr);
    HoverPanel *hoverPanel() const { return _hover; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TitleSummary _item;
    HoverPanel *_hover = nullptr;
};
