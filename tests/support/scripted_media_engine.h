/*
 * Lets player tests run without real playback, through two halves of one class. The overridden
 * methods take the player's calls, note most of them in public fields and echo signals such as
 * positionChanged; the methods after them let the test drive loading, frames, position and end.
 * After open() the engine stays unloaded until the test calls finishLoading(). ScriptedEngines
 * hands such engines out through a factory and keeps sight of them without owning them.
 */
#pragma once

// A media engine that plays nothing: it records what the player asks of it,
// and the test says what the engine reports (file loaded, first frame,
// positions, the end, an error). Header-only.

#include "core/playback/media_engine.h"
#include "core/playback/media_engine_factory.h"

#include <QPointer>
#include <memory>
#include <vector>

class ScriptedMediaEngine : public MediaEngine {
public:
    MediaEngineConfig config;
    QString video;
    QString externalAudio;
    bool selectExternal = false;
    qint64 startMs = 0;
    QList<qint64> seeks;
    QList<double> rates;
    QList<int> selectedTracks;
    QList<QString> addedAudio;
    int plays = 0;
    int pauses = 0;

    // Emits nothing: it notes the request, moves to the start position and clears the loaded and
    // first-frame flags.
    void open(const QString &videoUrl, const QString &audioUrl, bool select, qint64 start) override {
        startMs = start;
        _position = start;
        video = videoUrl;
        externalAudio = audioUrl;
        selectExternal = select;
        _loaded = false;
        _firstFrame = false;
    }
    void play() override {
        ++plays;
        setPlaying(true);
    }
    void pause() override {
        ++pauses;
        setPlaying(false);
    }
    // The request is kept raw while the position is clamped at zero: seek(-500) records -500 and
    // reports 0. There is no upper limit at the duration.
    void seek(qint64 positionMs) override {
        seeks << positionMs;
        _position = std::max<qint64>(0, positionMs);
        emit positionChanged(_position);
    }
    void setRate(double rate) override { rates << rate; }
    void setVolume(int volume) override {
        _volume = volume;
        emit volumeChanged(volume);
    }
    void setAudioTrack(int trackId) override {
        selectedTracks << trackId;
        for (AudioTrack &track : _tracks)
            track.selected = track.id == trackId;
        emit tracksChanged(_tracks);
    }
    void addExternalAudio(const QString &url, const QString &title, const QString &language) override {
        addedAudio << url;
        for (AudioTrack &track : _tracks)
            track.selected = false;
        // Ids count on from the list size: with two tracks present, the new one gets 3.
        _tracks << AudioTrack{int(_tracks.size()) + 1, language, title, url, true};
        emit tracksChanged(_tracks);
    }

    qint64 position() const override { return _position; }
    qint64 duration() const override { return _duration; }
    qint64 bufferedPosition() const override { return _position; }
    bool playing() const override { return _playing; }
    bool buffering() const override { return false; }
    bool completed() const override { return _completed; }
    int volume() const override { return _volume; }
    QList<AudioTrack> audioTracks() const override { return _tracks; }
    bool loaded() const override { return _loaded; }
    bool hasFirstFrame() const override { return _firstFrame; }

    // --- what the test makes the engine report ---
    void finishLoading(qint64 durationMs, QList<AudioTrack> tracks = {{1, QStringLiteral("en"), {}, {}, true}}) {
        _loaded = true;
        _duration = durationMs;
        _tracks = std::move(tracks);
        // An external file given to open() becomes one more track after the file's own. With the
        // default list and selectExternal true, track 1 loses its selection and track 2 has it;
        // with false, track 1 keeps it.
        if (!externalAudio.isEmpty()) {
            for (AudioTrack &track : _tracks)
                track.selected = !selectExternal && track.selected;
            _tracks << AudioTrack{int(_tracks.size()) + 1, QStringLiteral("fa"), {}, externalAudio, selectExternal};
        }
        // The state is complete before the first signal, so a slot that reads back duration() or
        // audioTracks() sees the new values.
        emit durationChanged(durationMs);
        emit tracksChanged(_tracks);
        emit fileLoaded();
    }
    void renderFirstFrame() {
        _firstFrame = true;
        emit firstFrame();
    }
    void setPosition(qint64 ms) {
        _position = ms;
        emit positionChanged(ms);
    }
    void reachEnd() {
        _position = _duration;
        _completed = true;
        emit completedChanged(true);
    }
    void failWith(const QString &error) { emit endFile(MediaEndReason::Error, error); }

private:
    void setPlaying(bool playing) {
        // A repeated play() adds to the count but sends no second playingChanged.
        if (_playing == playing)
            return;
        _playing = playing;
        emit playingChanged(playing);
    }
    qint64 _position = 0;
    qint64 _duration = 0;
    bool _playing = false;
    bool _completed = false;
    bool _loaded = false;
    bool _firstFrame = false;
    int _volume = 100;
    QList<AudioTrack> _tracks;
};

// Every engine a factory made, in order; destroyed ones read as null.
struct ScriptedEngines {
    std::vector<QPointer<ScriptedMediaEngine>> made;

    MediaEngineFactory factory() {
        // The function holds a pointer to this object, so ScriptedEngines must outlive every use
        // of the factory.
        return [this](const MediaEngineConfig &config) {
            auto engine = std::make_unique<ScriptedMediaEngine>();
            engine->config = config;
            made.emplace_back(engine.get());
            return std::unique_ptr<MediaEngine>(std::move(engine));
        };
    }
    // Null when none was made, and also when the newest has been destroyed: it does not fall back
    // to an older one.
    ScriptedMediaEngine *last() const { return made.empty() ? nullptr : made.back().data(); }
    int alive() const {
        int count = 0;
        for (const auto &engine : made)
            count += engine ? 1 : 0;
        return count;
    }
};
