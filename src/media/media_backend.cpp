/*
 * Ties the player to libmpv by testing the run-time type of each engine or surface.
 */
#include "media/media_backend.h"

#include "media/mpv_engine.h"
#include "media/mpv_video_surface.h"

#include <QPalette>
#include <QWidget>

MediaEngineFactory MediaBackend::engineFactory() {
    return [](const MediaEngineConfig &config) -> std::unique_ptr<MediaEngine> {
        return std::make_unique<MpvEngine>(config);
    };
}

QWidget *MediaBackend::createSurface(MediaEngine *engine, QWidget *parent) {
    // The cast also gives null for a null engine, so that case gets the blank widget.
    if (auto *mpv = qobject_cast<MpvEngine *>(engine))
        return new MpvVideoSurface(mpv, parent);
    auto *blank = new QWidget(parent);
    QPalette p = blank->palette();
    p.setColor(QPalette::Window, Qt::black);
    blank->setPalette(p);
    // A child widget does not paint its Window colour without this.
    blank->setAutoFillBackground(true);
    return blank;
}

void MediaBackend::setFit(QWidget *surface, VideoFit fit) {
    if (auto *mpv = qobject_cast<MpvVideoSurface *>(surface))
        mpv->setFit(fit);
}
