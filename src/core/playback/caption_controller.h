#pragma once

#include "core/playback/caption_cue.h"
#include "core/playback/caption_index.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>

struct PlayerPreferences;
struct PlayOnlineSeries;
struct PlayOnlineMovie;

// The subtitle addresses of the version being played (empty when absent).
struct CaptionSources {
    QString english; // "en_vtt" of a series version, "sub_en" of a movie version
    QString persian; // "fa_vtt" / "sub"
    QString dub;     // "vtt" / "vcc": the subtitle that goes with the dubbed audio

    static CaptionSources of(const PlayOnlineSeries &version);
    static CaptionSources of(const PlayOnlineMovie &version);
    bool operator==(const CaptionSources &) const = default;
};

// The captions of one player: the Persian and English cue lists, the text
// each shows at the playback position, and the timer that follows the
// position. The "Persian" list holds whatever was loaded for the Persian slot,
// which for dubbed playback is the dub's own subtitle file.
//
// Every load carries a serial number; an answer that arrives after a newer
// load (or a clear) started is dropped, so a slow old file never replaces the
// captions of the episode, language or audio chosen since. The timer runs only
// while a list holds cues. Owned by the player page; loads that finish after
// it is gone stop quietly.
class CaptionController : public QObject {
    Q_OBJECT
public:
    // Playback position in milliseconds.
    using PositionSource = std::function<qint64()>;

    static constexpr std::chrono::milliseconds defaultTickInterval{100};

    // Reads the process's preference cells.
    explicit CaptionController(QObject *parent = nullptr);
    explicit CaptionController(PlayerPreferences &preferences, QObject *parent = nullptr);
    ~CaptionController() override;

    void setPositionSource(PositionSource source);
    // Set by the player for the version at quality before each reload.
    void setSources(const CaptionSources &sources);
    const CaptionSources &sources() const { return _sources; }
    void setTickInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds tickInterval() const;

    // Loads the files that belong to the sources and the cells. Dual captions
    // on: the Persian slot (the Persian file, or the dub subtitle with dubbed
    // audio) and then the English file, a failure leaving its list empty. Off:
    // the dub subtitle with dubbed audio, else the English file for subtitle
    // type 1, else the Persian file; no fallback to the other language here.
    // Callers need not await it.
    QCoro::Task<void> reload();
    // Replaces the lists with the cues of one file: into the English list when
    // the audio is the version's own and the subtitle type is not Persian,
    // otherwise into the Persian list. A failure leaves both lists empty.
    QCoro::Task<void> loadSingle(QString address);
    // Empties both lists and texts, stops the timer and drops running loads.
    void clear();
    // Stops the timer (the player's media reload and disposal); lists stay.
    void stop();
    // Reads the position and updates both texts; the timer calls it.
    void tick();

    // The caption line to draw: nothing for subtitle type 2; with dual
    // captions the Persian text above the English one (each when present);
    // else the English text when the audio is the version's own and the
    // subtitle type is not Persian; else the Persian text.
    QString line() const;

    const QString &persianText() const { return _persianText; }
    const QString &englishText() const { return _englishText; }
    const CaptionCues &persianCues() const { return _persianCues; }
    const CaptionCues &englishCues() const { return _englishCues; }
    bool ticking() const { return _timer.isActive(); }

signals:
    // `line()` changed: a text, or a cell it depends on.
    void lineChanged();
    // A list was replaced (loaded or emptied).
    void cuesChanged();

private:
    enum class Slot { Persian, English };
    void resetLists();
    void store(Slot slot, CaptionCues cues);
    void refreshLine();

    PlayerPreferences &_preferences;
    CaptionSources _sources;
    PositionSource _position;
    QTimer _timer;
    quint64 _serial = 0;

    CaptionCues _persianCues;
    CaptionCues _englishCues;
    CaptionIndex _persianIndex;
    CaptionIndex _englishIndex;
    QString _persianText;
    QString _englishText;
    QString _shownLine;
};
