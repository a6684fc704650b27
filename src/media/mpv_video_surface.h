#pragma once

#include "core/playback/player_preferences.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <memory>

struct mpv_render_context;
class MpvEngine;
class MpvGlView;

// The picture of one MpvEngine, drawn through libmpv's render API: OpenGL in
// a QOpenGLWidget where a GL context can be made, otherwise mpv's software
// renderer into an image painted here (offscreen runs, machines without GL).
// The choice is made once per process. Black fills whatever the picture
// does not cover; without an engine (it was disposed) the surface is black.
//
// The render context belongs to this surface but must die before the
// engine's core does: whichever of the two goes first frees it.
class MpvVideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit MpvVideoSurface(MpvEngine *engine, QWidget *parent = nullptr);
    ~MpvVideoSurface() override;

    void setFit(VideoFit fit);
    VideoFit fit() const { return m_fit; }

    MpvEngine *engine() const;
    bool isSoftware() const { return !m_gl; }
    bool hasRenderContext() const { return m_context != nullptr; }
    // The picture as drawn last, in device pixels; null without a render
    // context and, in software mode, before the first frame. (OpenGL mode
    // reads the view's framebuffer back: for tests, not for every frame.)
    QImage lastFrame() const;

    // Whether surfaces of this process render in software: forced by
    // TARNIX_VIDEO_RENDERER=software, chosen for platforms without windows
    // on a screen (offscreen, minimal), or when no OpenGL context can be made.
    static bool softwareRendering();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class MpvEngine;
    friend class MpvGlView;

    struct FreeDeleter {
        void operator()(uchar *p) const { std::free(p); }
    };

    void createSoftwareContext();
    void createGlContext();
    void releaseRenderContext();
    void detachEngine();
    void installUpdateCallback();
    void renderUpdate();
    void renderSoftware(bool newFrameDue);
    void renderGl(int fbo, const QSize &pixels);
    bool nextFrameIsNew() const;
    void reportFrame();

    QPointer<MpvEngine> m_engine;
    mpv_render_context *m_context = nullptr;
    MpvGlView *m_gl = nullptr;
    VideoFit m_fit = VideoFit::Contain;

    // Software mode: a 64-byte aligned buffer (mpv's fast path) and the
    // image over it; `m_stale` marks a frame that arrived while hidden.
    std::unique_ptr<uchar, FreeDeleter> m_buffer;
    QImage m_frame;
    bool m_stale = false;
    bool m_everRendered = false;
};
