/*
 * Shows a list entry as a two-column grid of square pictures above a text column, placed by hand
 * and not by a layout. The constructor builds the tiles and the text, heightForWidth() reports the
 * height for a given width, and _placeImages() sets the geometry on each resize. Both methods work
 * out the same grid separately, so a change to one must be made in the other.
 */
#include "ui/pages/profile/public_list_card.h"

#include "ui/controls/line_start.h"
#include "ui/controls/network_image.h"
#include "ui/pages/profile/profile_widgets.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kPad = 12;
constexpr int kGap = 10;
} // namespace

// The entry is moved into _entry, so the body reads _entry and not the emptied parameter.
PublicListCard::PublicListCard(PublicListEntry entry, QWidget *parent) : QWidget(parent), _entry(std::move(entry)) {
    setObjectName(QStringLiteral("PublicListCard"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#PublicListCard { background: #12171D; border-radius: 16px; }"));
    _images = new QWidget(this);
    for (const QString &address : _entry.images) {
        auto *image = new NetworkImage(_images);
        image->setCornerRadius(10);
        image->setSource(address);
        _tiles.append(image);
    }
    _text = new QWidget(this);
    auto *column = new QVBoxLayout(_text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *title = plainLabel(_entry.title, StyleConstants::textTitle(), _text);
    title->setObjectName(QStringLiteral("listTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto line = [&](const QString &name, const QString &value, const QString &objectName) {
        auto *row = new QHBoxLayout();
        row->setSpacing(6);
        row->addWidget(plainLabel(name, StyleConstants::textCaptionSemiWhite(), _text));
        auto *shown = plainLabel(value, StyleConstants::textCaptionBold(), _text);
        shown->setObjectName(objectName);
        row->addWidget(shown);
        row->addStretch(1);
        column->addLayout(row);
    };
    line(QStringLiteral("آیتم ها"), _entry.count, QStringLiteral("listCount"));
    line(QStringLiteral("ایجاد"), _entry.date, QStringLiteral("listDate"));
}

// With width 334 and three tiles, inner is 310, side is 150 and there are two rows. The images
// take 2 * 150 + 10, plus 10 before the text, making 320. A text height of 80 then gives 12 + 320
// + 80 + 12 = 424.
int PublicListCard::heightForWidth(int width) const {
    const int inner = qMax(1, width - 2 * kPad);
    const int side = qMax(1, (inner - kGap) / 2);
    // Rounds up, so an odd last tile still gets its own row.
    const int rows = (int(_tiles.size()) + 1) / 2;
    const int images = rows > 0 ? rows * side + (rows - 1) * kGap + kGap : 0;
    return kPad + images + _text->sizeHint().height() + kPad;
}

void PublicListCard::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placeImages();
}

void PublicListCard::_placeImages() {
    const int inner = qMax(1, width() - 2 * kPad);
    const int side = qMax(1, (inner - kGap) / 2);
    const int rows = (int(_tiles.size()) + 1) / 2;
    const int imagesHeight = rows > 0 ? rows * side + (rows - 1) * kGap : 0;
    _images->setGeometry(kPad, kPad, inner, imagesHeight);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < _tiles.size(); ++i) {
        const int column = i % 2;
        // Qt does not mirror geometry set by hand, so right-to-left is worked out here. With inner
        // 310 and side 150, column 0 lands at x 160 and column 1 at x 0.
        const int x = rtl ? inner - (column + 1) * side - column * kGap : column * (side + kGap);
        _tiles[i]->setGeometry(x, (i / 2) * (side + kGap), side, side);
    }
    // The gap before the text is added only when there are pictures, matching the extra kGap in
    // heightForWidth().
    const int textTop = kPad + imagesHeight + (rows > 0 ? kGap : 0);
    _text->setGeometry(kPad, textTop, inner, _text->sizeHint().height());
}

#include "moc_public_list_card.cpp"
