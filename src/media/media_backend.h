#pragma once

#include "core/playback/media_engine_factory.h"
#include "core/playback/player_preferences.h"

class MediaEngine;
class QWidget;

// What the player page needs from the media layer, without seeing libmpv:
// the factory of real engines and the video surface of an engine.
class MediaBackend {
public:
    // Creates libmpv engines (MpvEngine).
    static MediaEngineFactory engineFactory();

    // The video surface of `engine`: the libmpv picture for an engine made by
    // engineFactory(), a plain black widget for any other engine (a scripted
    // one in tests) or none.
    static QWidget *createSurface(MediaEngine *engine, QWidget *parent = nullptr);

    // Sets how the picture fills a surface made by createSurface; other
    // widgets are left alone.
    static void setFit(QWidget *surface, VideoFit fit);
};
