/*
 * Builds a two-column table of keys and their actions on a dark rounded panel. The constructor
 * turns the static list from rows() into labels once, so the sheet has no state to refresh. Its
 * size comes from the grid layout, and whoever creates it has to place it.
 */
#include "ui/pages/player/player_keys_sheet.h"

#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

// This list is only what the sheet displays. The keys themselves are handled elsewhere, so a
// changed key has to be changed in both places.
QList<std::pair<QString, QString>> PlayerKeysSheet::rows() {
    return {
        {QStringLiteral("Space"), QStringLiteral("پخش یا توقف")},
        {QStringLiteral("→"), QStringLiteral("۱۰ ثانیه جلو")},
        {QStringLiteral("←"), QStringLiteral("۱۰ ثانیه عقب")},
        {QStringLiteral("↑"), QStringLiteral("افزایش صدا")},
        {QStringLiteral("↓"), QStringLiteral("کاهش صدا")},
        {QStringLiteral("M"), QStringLiteral("قطع یا وصل صدا")},
        {QStringLiteral("F / Enter"), QStringLiteral("تمام صفحه")},
        {QStringLiteral("Esc"), QStringLiteral("بستن پنل باز، خروج از تمام صفحه، سپس خروج از پخش")},
        {QStringLiteral("H / F1"), QStringLiteral("نمایش کلیدها")},
    };
}

PlayerKeysSheet::PlayerKeysSheet(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("playerKeysSheet"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(28, 22, 28, 22);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(10);
    auto *title = new QLabel(QStringLiteral("کلیدهای پخش کننده"), this);
    title->setFont(StyleConstants::textSemiHeader().font);
    title->setStyleSheet(QStringLiteral("color: white;"));
    grid->addWidget(title, 0, 0, 1, 2);
    // Row 0 holds the title, which spans both columns, so the keys start at row 1.
    int row = 1;
    for (const auto &[key, action] : rows()) {
        auto *keyLabel = new QLabel(key, this);
        keyLabel->setTextFormat(Qt::PlainText);
        // Fixed left to right so that a pair such as "F / Enter" keeps its order even when the
        // program runs right to left.
        keyLabel->setLayoutDirection(Qt::LeftToRight);
        keyLabel->setFont(StyleConstants::textSubTitleBold().font);
        keyLabel->setStyleSheet(QStringLiteral("color: #FF437E;"));
        auto *actionLabel = new QLabel(action, this);
        actionLabel->setTextFormat(Qt::PlainText);
        actionLabel->setFont(StyleConstants::textSubTitle().font);
        actionLabel->setStyleSheet(QStringLiteral("color: white;"));
        grid->addWidget(keyLabel, row, 0);
        grid->addWidget(actionLabel, row, 1);
        ++row;
    }
}

void PlayerKeysSheet::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The child labels paint themselves over this nearly opaque panel, which keeps the white text
    // readable on a bright picture.
    painter.setBrush(QColor(10, 12, 16, 235));
    painter.drawRoundedRect(rect(), 14, 14);
}

#include "moc_player_keys_sheet.cpp"
