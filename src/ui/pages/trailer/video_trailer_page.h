#pragma once

#include "core/playback/media_engine_factory.h"
#include "core/playback/player_route_arguments.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

class ControlsOverlay;
class QLabel;
class QPushButton;

// The trailer of a title, full-window: one address, the controls in their
// simple form, and a near-black cover with the loading animation until the
// picture moves. The page can always be left: a back button stays above the
// cover, Esc closes it, and a trailer that fails or does not start in time
// says so.
class VideoTrailerPage : public QWidget {
    Q_OBJECT
public:
    struct Testing {
        MediaEngineFactory engineFactory;
        std::chrono::milliseconds startTimeout{20000};
    };
    static void setTestingOptions(const Testing &testing);
    static void resetTestingOptions();

    static inline const QString failedMessage = QStringLiteral("پخش تریلر ممکن نشد");

    explicit VideoTrailerPage(TrailerRouteArguments arguments, QWidget *parent = nullptr);
    ~VideoTrailerPage() override;

    MediaEngine *engine() const { return _engine.get(); }
    bool loading() const { return _loading; }
    bool coverShown() const;
    QString message() const;
    QPushButton *backButton() const { return _back; }
    ControlsOverlay *controls() const { return _controls; }

    void closeTrailer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fail(const QString &diagnostic);
    void layoutChildren();

    TrailerRouteArguments _arguments;
    std::unique_ptr<MediaEngine> _engine;
    QPointer<QWidget> _surface;
    ControlsOverlay *_controls = nullptr;
    QWidget *_cover;
    QWidget *_animation;
    QLabel *_message;
    QPushButton *_back;
    QTimer _startTimer;
    bool _loading = true;
    bool _closed = false;
};
