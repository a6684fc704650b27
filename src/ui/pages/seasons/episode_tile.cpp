/*
 * Draws one episode as a rounded row with poster and title, and reports a click with the index it
 * was built with. setEpisode supplies the content and setFade the animation's progress; both end
 * in _applyOpacity, which combines them, so they may come in either order.
 */
#include "ui/pages/seasons/episode_tile.h"
#include "ui/navigation/intent_guard.h"

#include "ui/controls/network_image.h"
#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kPoster = 48;

// The watched mark over the poster: an eye on a dark disc.
class EyeMark : public QWidget {
public:
    explicit EyeMark(QWidget *parent) : QWidget(parent) {
        // Lets clicks on the mark pass to what lies beneath, so the watched poster stays
        // clickable.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kPoster, kPoster);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        const QRectF disc(10, 10, 28, 28);
        p.drawEllipse(disc);
        SvgIcon::paint(p, QStringLiteral("assets/images/eye.svg"), disc.adjusted(5, 5, -5, -5));
    }
};

} // namespace

EpisodeTile::EpisodeTile(int index, QWidget *parent) : QWidget(parent), _index(index) {
    setObjectName(QStringLiteral("episodeTile"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kPoster + 16);
    setMinimumWidth(120);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(12);
    _poster = new NetworkImage(this);
    _poster->setFixedSize(kPoster, kPoster);
    _poster->setCornerRadius(8);
    _eye = new EyeMark(_poster);
    _eye->hide();
    row->addWidget(_poster);
    _label = new QLabel(this);
    _label->setObjectName(QStringLiteral("episodeTitle"));
    _label->setTextFormat(Qt::PlainText);
    // The label asks for no width of its own, so a long title is cut to the space left instead of
    // widening the tile.
    _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StyleConstants::textSubTitle().applyTo(_label);
    row->addWidget(_label, 1);
}

void EpisodeTile::setEpisode(const QString &poster, const QString &title, bool watched) {
    // A refetch usually brings the same poster, and this leaves the image already set alone.
    if (_poster->source() != poster)
        _poster->setSource(poster);
    _title = title;
    _watched = watched;
    _eye->setVisible(watched);
    _label->setToolTip(title);
    _elide();
    _applyOpacity();
}

void EpisodeTile::setFade(double fade) {
    _fade = fade;
    _applyOpacity();
}

double EpisodeTile::opacity() const {
    // The two factors multiply: a watched tile halfway through its fade is drawn at 0.5 * 0.45 =
    // 0.225 and ends at 0.45.
    return _fade * (_watched ? watchedOpacity : 1.0);
}

void EpisodeTile::_applyOpacity() {
    const double value = opacity();
    if (value >= 1.0) {
        // Fully drawn tiles need no effect (it would redraw them through a buffer).
        if (_effect)
            _effect->setEnabled(false);
        return;
    }
    // Made on first need, then switched off and on again; setGraphicsEffect gives the tile
    // ownership of it.
    if (!_effect) {
        _effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(_effect);
    }
    _effect->setOpacity(value);
    _effect->setEnabled(true);
}

void EpisodeTile::_elide() {
    // Before the first layout the label may have no width; the full title is set then, and
    // resizeEvent shortens it later. The cut is made from _title, so widening the tile brings the
    // text back.
    const int width = qMax(0, _label->width());
    _label->setText(width > 0 ? _label->fontMetrics().elidedText(_title, Qt::ElideRight, width) : _title);
}

void EpisodeTile::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _elide();
}

void EpisodeTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x1D, 0x27));
    p.drawRoundedRect(rect(), 12, 12);
}

void EpisodeTile::mouseReleaseEvent(QMouseEvent *event) {
    // The guard is asked last, so releases with another button or outside the tile do not reach
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && IntentGuard::accept())
        emit pressed(_index);
}

#include "moc_episode_tile.cpp"
