/*
 * Covers the player with one of three centre pages: a loading animation, a play button with a
 * ripple, or a failure message with two buttons. The pages sit in a stacked layout and setMode()
 * picks the visible one, starting the ripple only for the play button. The cover image and its
 * veil lie outside the layout, behind everything else, and are sized by hand on resize. Button
 * clicks leave as signals, so the owner decides what they do and which mode follows.
 */
#include "ui/pages/player/player_loading_screen.h"

#include "ui/controls/network_image.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kPlaySize = 84;
constexpr int kRippleSpan = 70; // how far the outermost ring reaches beyond the button

// The round pink play button; the rings of its ripple are painted by the
// area around it so they can grow past the button's edge.
class PlayArea : public QWidget {
public:
    // The animation is borrowed, not owned: it belongs to the loading screen and serves only as a
    // clock. Each new value schedules a repaint, and paintEvent reads the current phase back from
    // it.
    PlayArea(QVariantAnimation *ripple, QWidget *parent) : QWidget(parent), _ripple(ripple) {
        connect(ripple, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = rect().center();
        const double phase = _ripple->currentValue().toDouble();
        // Three rings a third of the cycle apart, each growing and fading out.
        for (int ring = 0; ring < 3; ++ring) {
            // Subtracting the floor wraps each ring into 0 to 1. At phase 0.5 the rings stand at
            // 0.5, 0.83 and 0.17, and the first has a radius of 42 + 35 = 77 and an opacity of
            // about 0.23. A ring reaches zero opacity as it wraps, so its jump back to the
            // button's edge is not seen.
            double t = phase + ring / 3.0;
            t -= std::floor(t);
            const double radius = kPlaySize / 2.0 + t * kRippleSpan;
            QColor colour = StyleConstants::pink();
            colour.setAlphaF(0.45 * (1.0 - t));
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(centre, radius, radius);
        }
    }

private:
    QVariantAnimation *_ripple;
};

QPushButton *screenButton(const QString &text, bool filled, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(StyleConstants::textSubTitleBold().font);
    button->setStyleSheet(filled ? QStringLiteral("QPushButton { color: white; background: #FF437E; border: none;"
                                                  " border-radius: 8px; padding: 8px 28px; }")
                                 : QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid "
                                                  "#80FFFFFF; border-radius: 8px; padding: 8px 28px; }"));
    return button;
}

} // namespace

PlayerLoadingScreen::PlayerLoadingScreen(QWidget *parent)
    : QWidget(parent), _cover(new NetworkImage(this)), _veil(new QWidget(this)),
      _ripple(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("playerLoadingScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    _veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);")); // 30 % black
    // The veil spans the whole screen, so it lets the pointer through.
    _veil->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);

    // Top left, whatever the program's direction: back, then the name.
    auto *top = new QHBoxLayout;
    _back = new QPushButton(this);
    _back->setObjectName(QStringLiteral("playerBack"));
    _back->setCursor(Qt::PointingHandCursor);
    _back->setFlat(true);
    _back->setIcon(QIcon(SvgIcon::pixmap(SvgIcon::assetPath(QStringLiteral("arrow-left")), QSize(28, 28), 2.0)));
    _back->setIconSize(QSize(28, 28));
    _back->setFixedSize(44, 44);
    _back->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0,0,0,90); border-radius: 22px; }"
                                        "QPushButton:hover { background: rgba(255,255,255,40); }"));
    _name = new QLabel(this);
    _name->setTextFormat(Qt::PlainText);
    _name->setFont(StyleConstants::textSemiHeader().font);
    _name->setStyleSheet(QStringLiteral("color: white;"));
    QWidget *topRow = new QWidget(this);
    topRow->setLayoutDirection(Qt::LeftToRight);
    // The row is installed on its own widget before the buttons are added, so back and name become
    // children of topRow and follow its fixed left-to-right direction.
    topRow->setLayout(top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addWidget(_back);
    top->addWidget(_name);
    top->addStretch(1);
    column->addWidget(topRow);

    auto *centreHost = new QWidget(this);
    _centre = new QStackedLayout(centreHost);
    column->addWidget(centreHost, 1);

    _loading = LoadingMixin::entryLoading(centreHost);
    _centre->addWidget(_loading);

    _ripple->setStartValue(0.0);
    _ripple->setEndValue(1.0);
    _ripple->setDuration(2700);
    // A loop count of -1 repeats until stop() is called, which setMode() does for the other two
    // pages.
    _ripple->setLoopCount(-1);
    _playArea = new PlayArea(_ripple, centreHost);
    auto *playLayout = new QVBoxLayout(_playArea);
    _play = new QPushButton(_playArea);
    _play->setObjectName(QStringLiteral("playerPlay"));
    _play->setCursor(Qt::PointingHandCursor);
    _play->setFixedSize(kPlaySize, kPlaySize);
    _play->setIcon(QIcon(SvgIcon::pixmap(SvgIcon::assetPath(QStringLiteral("play")), QSize(36, 36), 2.0)));
    _play->setIconSize(QSize(36, 36));
    // Half the button's size as corner radius, 84 / 2 = 42, makes the square button a circle.
    _play->setStyleSheet(QStringLiteral("QPushButton { background: #FF437E; border: none; border-radius: %1px; }")
                             .arg(kPlaySize / 2));
    playLayout->addWidget(_play, 0, Qt::AlignCenter);
    _centre->addWidget(_playArea);

    _failure = new QWidget(centreHost);
    auto *failureColumn = new QVBoxLayout(_failure);
    // The stretches above and below keep the message and its buttons together in the vertical
    // middle.
    failureColumn->addStretch(1);
    _failureText = new QLabel(_failure);
    _failureText->setObjectName(QStringLiteral("playerFailure"));
    _failureText->setTextFormat(Qt::PlainText);
    _failureText->setWordWrap(true);
    _failureText->setAlignment(Qt::AlignCenter);
    _failureText->setFont(StyleConstants::textTitle().font);
    _failureText->setStyleSheet(QStringLiteral("color: white;"));
    failureColumn->addWidget(_failureText);
    failureColumn->addSpacing(20);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    _retry = screenButton(QStringLiteral("تلاش مجدد"), true, _failure);
    _retry->setObjectName(QStringLiteral("playerRetry"));
    _failureBack = screenButton(QStringLiteral("بازگشت"), false, _failure);
    buttons->addWidget(_retry);
    buttons->addSpacing(12);
    buttons->addWidget(_failureBack);
    buttons->addStretch(1);
    failureColumn->addLayout(buttons);
    failureColumn->addStretch(1);
    _centre->addWidget(_failure);

    connect(_back, &QPushButton::clicked, this, &PlayerLoadingScreen::backRequested);
    connect(_failureBack, &QPushButton::clicked, this, &PlayerLoadingScreen::backRequested);
    connect(_play, &QPushButton::clicked, this, &PlayerLoadingScreen::playRequested);
    connect(_retry, &QPushButton::clicked, this, &PlayerLoadingScreen::retryRequested);
    // Order matters: lowering the veil first and the cover second leaves the cover at the very
    // bottom with the veil just above it. The other way round, the cover would hide the veil.
    _veil->lower();
    _cover->lower();
    // Comes last because it touches the failure label, the stacked pages and the ripple, which
    // must all exist by now.
    setMode(Mode::Loading);
}

void PlayerLoadingScreen::setCover(const QString &url) {
    // A missing cover is no failure here: the veil over black is enough.
    _cover->setVisible(!url.isEmpty());
    if (!url.isEmpty())
        _cover->setSource(url);
}

void PlayerLoadingScreen::setName(const QString &name) { _name->setText(name); }

void PlayerLoadingScreen::setMode(Mode mode, const QString &message) {
    _mode = mode;
    // The text is replaced on each mode change, so an old failure message does not survive a later
    // call that passes none.
    _failureText->setText(message);
    switch (mode) {
    case Mode::Loading:
        _centre->setCurrentWidget(_loading);
        // A stopped ripple sends no more value changes, so the hidden play area is not asked to
        // repaint for nothing.
        _ripple->stop();
        break;
    case Mode::PlayButton:
        _centre->setCurrentWidget(_playArea);
        _ripple->start();
        break;
    case Mode::Failure:
        _centre->setCurrentWidget(_failure);
        _ripple->stop();
        break;
    }
}

QString PlayerLoadingScreen::message() const { return _mode == Mode::Failure ? _failureText->text() : QString(); }

// The opaque black hides the video underneath and is the backdrop when there is no cover.
void PlayerLoadingScreen::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void PlayerLoadingScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Neither widget is in a layout, so without these calls they would keep their old size after a
    // resize.
    _cover->setGeometry(rect());
    _veil->setGeometry(rect());
}

#include "moc_player_loading_screen.cpp"
