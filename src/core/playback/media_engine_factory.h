#pragma once

#include "core/playback/media_engine.h"

#include <functional>
#include <memory>

// Creates a media engine; the player asks for a new one on every reload.
// Production installs the libmpv engine; tests install a scripted one.
using MediaEngineFactory = std::function<std::unique_ptr<MediaEngine>(const MediaEngineConfig &config)>;
