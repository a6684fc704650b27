#pragma once

#include "core/home/title_summary.h"

#include <QWidget>

class HoverPanel;

// One title tile of the horizontal rows: poster with badges, caption, title
// and score line, and the hover panel. Pressing it opens the title page.
class HomeItemTile : public QWidget {
    Q_OBJECT
public:
    enum class Variant { Wide1, Compact2 }; // HomeItemsWidget1, HomeItemsWidget2

    static constexpr int tileWidth = 150;

    HomeItemTile(const TitleSummary &item, Variant variant, QWidget *parent = nullptr);

    // The caption and title texts the variant shows.
    static QString caption(const TitleSummary &item, Variant variant);
    static QString title(const TitleSummary &item, Variant variant);
    static int posterHeight(const TitleSummary &item, Variant variant);

    HoverPanel *hoverPanel() const { return _hover; }
    const TitleSummary &item() const { return _item; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TitleSummary _item;
    HoverPanel *_hover = nullptr;
};
