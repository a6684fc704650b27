/*
 * Shows a title's plot, and genres if wanted, on a dark sheet whose opacity is animated. One
 * opacity effect covers the panel and its labels together, and setHovered() steers a single reused
 * animation on it. The panel starts fully transparent and does not size itself; its owner sets the
 * geometry.
 */
#include "ui/pages/home/hover_panel.h"

#include "ui/style/style_constants.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

HoverPanel::HoverPanel(const QString &plot, const QStringList &genres, bool showGenres, QWidget *parent)
    : QWidget(parent), _effect(new QGraphicsOpacityEffect(this)), _fade(new QPropertyAnimation(_effect, "opacity", this)) {
    // The panel lies over its tile, so mouse events have to pass through to the tile.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _effect->setOpacity(0.0);
    setGraphicsEffect(_effect);
    _fade->setDuration(fadeMs);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addStretch();
    auto *plotLabel = new QLabel(this);
    StyleConstants::textCaption().applyTo(plotLabel);
    plotLabel->setWordWrap(true);
    plotLabel->setAlignment(Qt::AlignCenter);
    plotLabel->setText(plot);
    // Longer plots are cut off at six lines of the styled font.
    plotLabel->setMaximumHeight(plotLabel->fontMetrics().lineSpacing() * 6);
    layout->addWidget(plotLabel);
    if (showGenres && !genres.isEmpty()) {
        auto *genreLabel = new QLabel(this);
        StyleConstants::textMinBold().applyTo(genreLabel);
        genreLabel->setAlignment(Qt::AlignCenter);
        genreLabel->setText(genres.join(QStringLiteral(" • ")));
        genreLabel->setFixedHeight(24);
        layout->addWidget(genreLabel);
    }
    layout->addStretch();
}

void HoverPanel::setHovered(bool hovered) {
    // A repeated call with the same state must not restart the fade.
    if (_hovered == hovered)
        return;
    _hovered = hovered;
    _fade->stop();
    // Starting from the current opacity avoids a jump when the direction changes midway: leaving
    // at 0.4 fades from 0.4 to 0, still over the full duration.
    _fade->setStartValue(_effect->opacity());
    _fade->setEndValue(hovered ? 1.0 : 0.0);
    _fade->start();
}

qreal HoverPanel::opacity() const { return _effect->opacity(); }

void HoverPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 170));
    painter.drawRoundedRect(rect(), 12, 12);
}

#include "moc_hover_panel.cpp"
