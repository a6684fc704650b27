/*
 * Draws a season entry by hand on top of a plain button, which supplies the click handling. The
 * setters store what paintEvent reads and ask for a repaint only when a value differs, so they can
 * be called on each refresh at little cost.
 */
#include "ui/pages/seasons/season_row.h"

#include "ui/style/style_constants.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeight = 52;
constexpr int kSide = 16;
constexpr int kBar = 4;
} // namespace

SeasonRow::SeasonRow(int seasonIndex, QWidget *parent) : QAbstractButton(parent), _season(seasonIndex) {
    setObjectName(QStringLiteral("seasonRow"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SeasonRow::setTexts(const QString &name, const QString &count) {
    if (name == _name && count == _count)
        return;
    _name = name;
    _count = count;
    // The painting uses _name; the base class's text is kept equal to it for generic readers such
    // as accessibility tools.
    setText(name);
    update();
}

void SeasonRow::setSelected(bool selected) {
    if (selected == _selected)
        return;
    _selected = selected;
    update();
}

QSize SeasonRow::sizeHint() const {
    return QSize(240, kHeight);
}

void SeasonRow::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(layoutDirection());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the
    // widget.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, 12, 12);
    p.fillPath(shape, _selected ? QColor(0x2A, 0x16, 0x22) : QColor(0x16, 0x1D, 0x27));
    // Clipping to the rounded shape gives the bar the row's corners. It is lifted before the
    // outline is drawn, which would otherwise lose the outer half of its pen.
    if (_selected) {
        // The selected season's bar sits at the row's start edge.
        p.setClipPath(shape);
        const QRectF bar(rtl ? area.right() - kBar : area.left(), area.top(), kBar, area.height());
        p.fillRect(bar, StyleConstants::pink());
        p.setClipping(false);
        p.setPen(QPen(StyleConstants::pink(), 1));
        p.drawPath(shape);
    }
    // Both sides leave 16 + 4 = 20 px whether or not the bar is drawn, so the texts do not shift
    // when the selection changes.
    const QRect inner = rect().adjusted(kSide + kBar, 0, -(kSide + kBar), 0);
    // The painter follows the row's direction: "left" is the start edge (the right one here).
    const Qt::Alignment start = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment end = Qt::AlignRight | Qt::AlignVCenter;
    const TextStyle nameStyle = StyleConstants::textSubTitleBold();
    p.setFont(nameStyle.font);
    p.setPen(_selected ? StyleConstants::pink() : nameStyle.color);
    p.drawText(inner, start, _name);
    const TextStyle countStyle = StyleConstants::textCaptionSemiWhite();
    p.setFont(countStyle.font);
    p.setPen(countStyle.color);
    p.drawText(inner, end, _count);
}

#include "moc_season_row.cpp"
