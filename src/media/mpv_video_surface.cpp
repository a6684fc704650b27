/*
 * Draws mpv's frames into a widget along one of two paths, both built on a render context that the
 * surface creates and frees. mpv's update callback queues renderUpdate() on the view thread; with
 * a GL view that schedules a repaint ending in renderGl(), otherwise renderSoftware() fills an
 * image which paintEvent() draws. Both paths ask nextFrameIsNew() before they render and tell the
 * engine only about new pictures. Surface, engine and GL context can end in different orders, so
 * the teardown is gathered in releaseRenderContext(), after which the surface paints black.
 */
#include "media/mpv_video_surface.h"

#include "media/mpv_engine.h"
#include "media/mpv_library.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPainter>
#include <QVBoxLayout>
#include <cstring>
#include <mpv/render_gl.h>

Q_DECLARE_LOGGING_CATEGORY(lcMpv)

// The OpenGL picture: a child filling the surface, whose own GL context
// carries the render context (mpv requires the same context for its life).
class MpvGlView : public QOpenGLWidget {
public:
    explicit MpvGlView(MpvVideoSurface *surface) : QOpenGLWidget(surface), m_surface(surface) {
        // Pointer and keys belong to the player drawn over the picture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    ~MpvGlView() override {
        // The surface has freed the render context already; the context's
        // last signal must not reach a half-destroyed surface.
        if (context())
            disconnect(context(), nullptr, this, nullptr);
    }

protected:
    void initializeGL() override {
        // A new context (first show, or a move to another window): free the
        // render context with the old one, before it goes.
        connect(
            context(), &QOpenGLContext::aboutToBeDestroyed, this,
            [this] { m_surface->releaseRenderContext(); }, Qt::DirectConnection);
        // QOpenGLWidget makes its context current before this call, and glProcAddress() depends on
        // that while mpv sets up its renderer.
        m_surface->createGlContext();
    }
    void paintGL() override {
        // mpv needs the size in device pixels: a view of 800x450 at a pixel ratio of 1.5 gives
        // 1200x675.
        m_surface->renderGl(int(defaultFramebufferObject()), (QSizeF(size()) * devicePixelRatioF()).toSize());
    }

private:
    MpvVideoSurface *m_surface;
};

namespace {

void *glProcAddress(void *, const char *name) {
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    const QFunctionPointer f = context->getProcAddress(QByteArray(name));
    void *p = nullptr;
    static_assert(sizeof(p) == sizeof(f));
    // Copying the bytes avoids a cast between function and object pointers, which C++ supports
    // only conditionally; the assertion above secures the equal size this relies on.
    std::memcpy(&p, &f, sizeof(p));
    return p;
}

constexpr qsizetype kAlignment = 64;

} // namespace

bool MpvVideoSurface::softwareRendering() {
    static const bool software = [] {
        if (qEnvironmentVariable("TARNIX_VIDEO_RENDERER") == QLatin1String("software"))
            return true;
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ||
            platform == QLatin1String("vnc"))
            return true;
        // A context that can be created may still fail to become current, so the probe tries both
        // on an offscreen surface; either failure selects software.
        QOpenGLContext probe;
        if (!probe.create())
            return true;
        QOffscreenSurface surface;
        surface.setFormat(probe.format());
        surface.create();
        if (!probe.makeCurrent(&surface))
            return true;
        probe.doneCurrent();
        return false;
    }();
    return software;
}

MpvVideoSurface::MpvVideoSurface(MpvEngine *engine, QWidget *parent) : QWidget(parent), m_engine(engine) {
    // Qt no longer clears the background before a paint, so paintEvent() has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(false);

    if (!m_engine || !m_engine->isValid()) {
        // An invalid engine is treated like none at all: no context is made, and the later null
        // checks keep the surface black.
        m_engine = nullptr;
        return;
    }
    // The binding comes first because createSoftwareContext() reports back to the engine before
    // this constructor returns.
    m_engine->bindSurface(this);
    m_engine->setVideoFit(m_fit);
    if (softwareRendering()) {
        createSoftwareContext();
    } else {
        // The render context follows when the GL view gets its context.
        m_gl = new MpvGlView(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_gl);
    }
}

MpvVideoSurface::~MpvVideoSurface() {
    releaseRenderContext();
}

void MpvVideoSurface::setFit(VideoFit fit) {
    m_fit = fit;
    if (m_engine)
        m_engine->setVideoFit(fit);
}

MpvEngine *MpvVideoSurface::engine() const {
    return m_engine;
}

QImage MpvVideoSurface::lastFrame() const {
    if (m_gl)
        return m_context ? m_gl->grabFramebuffer() : QImage();
    // `m_frame` only wraps `m_buffer`, which a later resize or release frees, so the caller gets a
    // deep copy.
    return m_frame.copy();
}

void MpvVideoSurface::installUpdateCallback() {
    // Called on mpv's threads: only queue the work for the view thread. The
    // render context dies before this object, so no call outlives it.
    mpv().render_context_set_update_callback(
        m_context,
        [](void *self) {
            QMetaObject::invokeMethod(static_cast<MpvVideoSurface *>(self), &MpvVideoSurface::renderUpdate,
                                      Qt::QueuedConnection);
        },
        this);
}

void MpvVideoSurface::createSoftwareContext() {
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int err = mpv().render_context_create(&m_context, m_engine->handle(), params);
    if (err < 0) {
        qCWarning(lcMpv) << "software render context refused:" << mpv().error_string(err);
        // The other methods test this pointer before they use the context, so after a refusal the
        // surface simply stays black.
        m_context = nullptr;
        return;
    }
    // Installed before the engine hears of the context, so that an update caused by the engine's
    // reaction already finds the callback in place.
    installUpdateCallback();
    m_engine->renderContextCreated();
}

void MpvVideoSurface::createGlContext() {
    // initializeGL() runs again for each new GL context. By then the release tied to the old one
    // has cleared `m_context`, so a fresh render context is built; after detachEngine() there is
    // no engine left to build it for.
    if (m_context || !m_engine)
        return;
    mpv_opengl_init_params gl{&glProcAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int err = mpv().render_context_create(&m_context, m_engine->handle(), params);
    if (err < 0) {
        qCWarning(lcMpv) << "OpenGL render context refused:" << mpv().error_string(err);
        m_context = nullptr;
        return;
    }
    installUpdateCallback();
    m_engine->renderContextCreated();
}

// Safe to call repeatedly, since the first call clears `m_context`. The order matters: the engine
// is told while the context still exists, then the callback is removed so that mpv stops calling
// into this object, and only then is the context freed.
void MpvVideoSurface::releaseRenderContext() {
    if (!m_context)
        return;
    if (m_engine)
        m_engine->renderContextReleasing(this);
    mpv().render_context_set_update_callback(m_context, nullptr, nullptr);
    const bool gl = m_gl && m_gl->context();
    // mpv deletes its GL objects while freeing the context, which needs the view's GL context to
    // be current.
    if (gl)
        m_gl->makeCurrent();
    mpv().render_context_free(m_context);
    m_context = nullptr;
    if (gl)
        m_gl->doneCurrent();
    // The image goes before the buffer it points into.
    m_frame = QImage();
    m_buffer.reset();
    m_stale = false;
    m_everRendered = false;
    update();
    if (m_gl)
        m_gl->update();
}

void MpvVideoSurface::detachEngine() {
    // Cleared only after the release, which still has to notify the engine.
    releaseRenderContext();
    m_engine = nullptr;
}

// Must be asked before rendering, which consumes the pending frame. A redraw of the same picture,
// as after a resize, does not count as new, and a failed query counts as not new.
bool MpvVideoSurface::nextFrameIsNew() const {
    mpv_render_frame_info info{};
    mpv_render_param param{MPV_RENDER_PARAM_NEXT_FRAME_INFO, &info};
    if (mpv().render_context_get_info(m_context, param) < 0)
        return false;
    return (info.flags & MPV_RENDER_FRAME_INFO_PRESENT) && !(info.flags & MPV_RENDER_FRAME_INFO_REDRAW);
}

void MpvVideoSurface::renderUpdate() {
    // This call was queued, so the context may have been released since mpv asked for it.
    if (!m_context)
        return;
    if (m_gl) {
        // mpv_render_* calls of the OpenGL renderer belong inside paintGL,
        // with the view's context current.
        m_gl->update();
        return;
    }
    if (mpv().render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME)
        renderSoftware(true);
}

void MpvVideoSurface::renderSoftware(bool newFrameDue) {
    if (!m_context)
        return;
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (!isVisible() || pixels.isEmpty()) {
        // Not drawn while hidden; mpv drops the frame after a short wait and
        // the picture is drawn when the surface is shown.
        m_stale = m_stale || newFrameDue;
        return;
    }
    // Read now, because the render call below takes the frame.
    const bool isNew = nextFrameIsNew();
    // Rounds the row up to a multiple of 64 bytes: 100 pixels need 400 bytes, and (400 + 63) / 64
    // = 7 blocks give 448. The whole buffer is then a multiple of 64 too, as aligned_alloc
    // expects.
    const qsizetype stride = (qsizetype(pixels.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    if (m_frame.size() != pixels) {
        const size_t bytes = size_t(stride) * size_t(pixels.height());
        m_buffer.reset(static_cast<uchar *>(std::aligned_alloc(kAlignment, bytes)));
        if (!m_buffer) {
            m_frame = QImage();
            return;
        }
        // Four bytes per pixel with the last one unused, the same layout as the "rgb0" requested
        // from mpv below.
        m_frame = QImage(m_buffer.get(), pixels.width(), pixels.height(), stride, QImage::Format_RGBX8888);
    }
    m_frame.setDevicePixelRatio(devicePixelRatioF());

    int size[2] = {pixels.width(), pixels.height()};
    size_t bytesPerLine = size_t(stride);
    // Zero tells mpv not to wait for the frame's display time, which would hold up the view
    // thread.
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char *>("rgb0")},
        {MPV_RENDER_PARAM_SW_STRIDE, &bytesPerLine},
        {MPV_RENDER_PARAM_SW_POINTER, m_buffer.get()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int err = mpv().render_context_render(m_context, params);
    if (err < 0) {
        qCDebug(lcMpv) << "software render failed:" << mpv().error_string(err);
        return;
    }
    // Cleared only after a successful render, so a failed one leaves a stale picture due for the
    // next show or resize.
    m_stale = false;
    m_everRendered = true;
    update();
    if (isNew)
        reportFrame();
}

void MpvVideoSurface::renderGl(int fbo, const QSize &pixels) {
    QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
    if (!m_context || !m_engine) {
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // mpv expects this call after its update callback. The result is not needed, because paintGL()
    // has to fill the framebuffer even when no new frame is due.
    mpv().render_context_update(m_context);
    const bool isNew = nextFrameIsNew();
    mpv_opengl_fbo target{fbo, pixels.width(), pixels.height(), 0};
    // OpenGL's default framebuffer has its origin at the bottom left, so the picture has to be
    // flipped.
    int flip = 1;
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int err = mpv().render_context_render(m_context, params);
    if (err < 0)
        qCDebug(lcMpv) << "OpenGL render failed:" << mpv().error_string(err);
    else if (isNew)
        // Not from inside paintGL: a slot may dispose the engine and this view.
        QMetaObject::invokeMethod(this, &MpvVideoSurface::reportFrame, Qt::QueuedConnection);
}

void MpvVideoSurface::reportFrame() {
    // Last step of every caller: the engine's signal may delete us.
    if (m_engine)
        m_engine->frameRendered();
}

void MpvVideoSurface::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_gl || !m_context || m_frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // mpv letterboxes into the whole image; black covers any size mismatch
    // between a resize and the next render.
    const QSizeF shown = QSizeF(m_frame.size()) / m_frame.devicePixelRatio();
    // Centres the image in logical units: 800x600 pixels at ratio 2 show as 400x300, and in a
    // 500x300 widget they start at x = 50 with black on both sides.
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    if (target != QRectF(rect()))
        painter.fillRect(rect(), Qt::black);
    painter.drawImage(target.topLeft(), m_frame);
}

void MpvVideoSurface::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Before any frame has been rendered or missed there is nothing to redraw. While hidden,
    // renderSoftware(false) keeps `m_stale` as it is.
    if (!m_gl && m_context && (m_everRendered || m_stale))
        renderSoftware(false);
}

void MpvVideoSurface::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Draws the picture that came due while the surface was hidden; otherwise the existing image
    // is still good.
    if (!m_gl && m_context && m_stale)
        renderSoftware(false);
}

#include "moc_mpv_video_surface.cpp"
