#pragma once

#include <QString>

// Small media files made with ffmpeg on first use and kept under the build
// folder, so the engine tests need nothing from set-up.
struct MediaClips {
    QString colourful; // 30 s, 320x240 (4:3), 5 fps, moving colour test card, 440 Hz AAC audio
    QString shortClip; // 2 s, same picture and sound
    QString dub;       // 30 s AAC audio in M4A, language tag "per" (Persian)
    QString notMedia;  // a text file named .mp4

    bool ok() const { return !colourful.isEmpty() && !shortClip.isEmpty() && !dub.isEmpty(); }
};

// The clips, made when missing; empty paths when ffmpeg failed.
const MediaClips &mediaClips();
