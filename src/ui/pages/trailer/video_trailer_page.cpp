/*
 * Plays one trailer on a page of its own, stacking the video surface, simple controls, an opaque
 * cover and a back button. The constructor builds them all and starts playback; the cover and its
 * button stay until the engine reports a non-zero position. An engine error or a timeout before
 * that swaps the loading animation for a message. Both back arrows and Esc lead to closeTrailer(),
 * which takes effect once, shuts the player down and pops the route.
 */
#include "ui/pages/trailer/video_trailer_page.h"

#include "core/playback/media_engine.h"
#include "media/media_backend.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/navigation/route_navigator.h"
#include "ui/pages/player/controls_overlay.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// An empty optional means normal running: the real backend and the default timeout. The static
// sits inside a function so that it is constructed on first use.
std::optional<VideoTrailerPage::Testing> &testing() {
    static std::optional<VideoTrailerPage::Testing> options;
    return options;
}
} // namespace

void VideoTrailerPage::setTestingOptions(const Testing &options) { testing() = options; }
void VideoTrailerPage::resetTestingOptions() { testing().reset(); }

VideoTrailerPage::VideoTrailerPage(TrailerRouteArguments arguments, QWidget *parent)
    : QWidget(parent), _arguments(std::move(arguments)), _cover(new QWidget(this)) {
    setObjectName(QStringLiteral("videoTrailerPage"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#videoTrailerPage { background: black; }"));
    setFocusPolicy(Qt::StrongFocus);

    MediaEngineConfig config;
    config.windowTitle = _arguments.movieName;
    // Test options without a factory still use the real backend, so a test can change the timeout
    // alone.
    MediaEngineFactory factory = testing() && testing()->engineFactory ? testing()->engineFactory
                                                                        : MediaBackend::engineFactory();
    _engine = factory(config);
    // The surface and the controls are both built on the engine, so it has to exist first.
    _surface = MediaBackend::createSurface(_engine.get(), this);
    MediaBackend::setFit(_surface, VideoFit::Contain);

    ControlsOverlay::Values values;
    values.title = _arguments.movieName;
    values.simpleMode = true;
    ControlsOverlay::Actions actions;
    actions.onBack = [this] { closeTrailer(); };
    _controls = new ControlsOverlay(_engine.get(), values, actions, this);

    // The cover: near black, the loading animation above a gap of 48, or the
    // message when the trailer cannot be played.
    _cover->setObjectName(QStringLiteral("trailerCover"));
    _cover->setAttribute(Qt::WA_StyledBackground, true);
    _cover->setStyleSheet(QStringLiteral("#trailerCover { background: #010102; }"));
    auto *column = new QVBoxLayout(_cover);
    column->addStretch(1);
    _animation = LoadingMixin::entryLoading(_cover);
    column->addWidget(_animation, 0, Qt::AlignCenter);
    column->addSpacing(48);
    _message = new QLabel(_cover);
    _message->setObjectName(QStringLiteral("trailerMessage"));
    _message->setTextFormat(Qt::PlainText);
    _message->setAlignment(Qt::AlignCenter);
    _message->setFont(StyleConstants::textTitle().font);
    _message->setStyleSheet(QStringLiteral("color: white;"));
    _message->hide();
    column->addWidget(_message);
    column->addStretch(1);

    // The cover hides the controls along with their back arrow, so loading and failure need a
    // button of their own above it.
    _back = new QPushButton(this);
    _back->setObjectName(QStringLiteral("trailerBack"));
    _back->setCursor(Qt::PointingHandCursor);
    // Keeps a click from taking keyboard focus away from the page, which handles Esc.
    _back->setFocusPolicy(Qt::NoFocus);
    _back->setIcon(QIcon(SvgIcon::pixmap(SvgIcon::assetPath(QStringLiteral("arrow-left")), QSize(28, 28), 2.0)));
    _back->setIconSize(QSize(28, 28));
    _back->setFixedSize(44, 44);
    _back->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,20); border: none; border-radius: 22px; }"
                                        "QPushButton:hover { background: rgba(255,255,255,50); }"));
    connect(_back, &QPushButton::clicked, this, &VideoTrailerPage::closeTrailer);

    MediaEngine *engine = _engine.get();
    // A report of 0 doesn't count as a start. The first other value ends loading, after which
    // neither an error nor the timer brings up the message.
    connect(engine, &MediaEngine::positionChanged, this, [this](qint64 position) {
        if (!_loading || position == 0)
            return;
        _loading = false;
        _startTimer.stop();
        _cover->hide();
        _back->hide(); // the controls' own back arrow takes over
        update();
    });
    connect(engine, &MediaEngine::bufferingChanged, this, qOverload<>(&QWidget::update));
    connect(engine, &MediaEngine::endFile, this, [this](MediaEndReason reason, const QString &error) {
        if (reason == MediaEndReason::Error && _loading)
            fail(QStringLiteral("Trailer failed: ") + error);
    });
    _startTimer.setSingleShot(true);
    _startTimer.setInterval(testing() ? testing()->startTimeout : std::chrono::milliseconds(20000));
    connect(&_startTimer, &QTimer::timeout, this, [this] {
        if (_loading)
            fail(QStringLiteral("Trailer did not start in time"));
    });
    // Started before open(), so the time spent opening counts towards the limit. The signals are
    // connected by now too, so an error raised at once is not missed.
    _startTimer.start();
    engine->open(_arguments.data);
    engine->play();
    layoutChildren();
}

// The controls and the surface use the engine and must go before it. Left to the QWidget
// destructor, they would be deleted only after the engine member was gone. After closeTrailer()
// these pointers are already null and nothing is left to do.
VideoTrailerPage::~VideoTrailerPage() {
    delete _controls;
    delete _surface.data();
    _engine.reset();
}

// The diagnostic goes to the log only; the viewer sees the fixed message. The cover and back
// button stay up, and _loading is left as it is, so a late non-zero position still uncovers the
// video.
void VideoTrailerPage::fail(const QString &diagnostic) {
    qDebug().noquote() << diagnostic;
    _startTimer.stop();
    _animation->hide();
    _message->setText(failedMessage);
    _message->show();
}

bool VideoTrailerPage::coverShown() const { return _cover->isVisible(); }

// isVisible() also depends on the page being shown, so a message set on a hidden page reads as
// empty.
QString VideoTrailerPage::message() const { return _message->isVisible() ? _message->text() : QString(); }

void VideoTrailerPage::closeTrailer() {
    // A second call, say Esc after a click on the arrow, would otherwise pop the screen underneath
    // as well.
    if (_closed)
        return;
    _closed = true;
    _startTimer.stop();
    // The controls' own back arrow may be the click running now: they go
    // once it is over (their engine pointer follows the engine's end).
    if (_controls) {
        _controls->hide();
        _controls->deleteLater();
        _controls = nullptr;
    }
    // The surface goes before the engine it was created from. Both are released here, so playback
    // doesn't run on until the page itself is deleted.
    delete _surface.data();
    _engine.reset();
    // Comes last because popping may end this page. Without a navigator the player is still shut
    // down, but the page stays.
    if (RouteNavigator *navigator = RouteNavigator::of(this))
        navigator->pop();
}

// Runs on every resize, possibly after closeTrailer(), hence the null checks on the surface and
// controls. The cover was created before the others and would lie beneath them, so the order is
// set by hand: surface, controls, cover, back button.
void VideoTrailerPage::layoutChildren() {
    if (_surface)
        _surface->setGeometry(rect());
    if (_controls)
        _controls->setGeometry(rect());
    _cover->setGeometry(rect());
    _back->move(24, 20);
    if (_surface)
        _surface->lower();
    _cover->raise();
    _back->raise();
}

void VideoTrailerPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void VideoTrailerPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Key presses go to the focused widget, so without this Esc might not arrive until the page
    // was clicked.
    setFocus();
}

void VideoTrailerPage::keyPressEvent(QKeyEvent *event) {
    // Esc leaves; the player's other keys do nothing here.
    if (event->key() == Qt::Key_Escape) {
        closeTrailer();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_video_trailer_page.cpp"
