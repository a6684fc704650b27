/*
 * Loads caption files into a Persian and an English list and turns the playback position into the
 * line to show. The owner sets the position source and the sources, then calls reload, which reads
 * the preferences and fills one list or both. Storing cues starts a timer whose ticks look up the
 * current cues, and refreshLine announces a line only when it differs from the last. Every load
 * and every clear takes a new serial number, by which a load still waiting learns that it is out
 * of date.
 */
#include "core/playback/caption_controller.h"

#include "core/models/single_data_model.h"
#include "core/playback/caption_loader.h"
#include "core/playback/player_preferences.h"

#include <QPointer>
#include <QtDebug>
#include <optional>

namespace {

// The cues of a file, or nothing when it could not be had; the player goes on
// either way and nothing is shown to the user.
QCoro::Task<std::optional<CaptionCues>> fetchCues(QString address) {
    // Turning the exception into an empty result lets reload go on to the English file after the
    // Persian one has failed.
    try {
        co_return co_await CaptionLoader::load(address);
    } catch (const std::exception &error) {
        qWarning("Captions: %s", error.what());
        co_return std::nullopt;
    }
}

} // namespace

CaptionSources CaptionSources::of(const PlayOnlineSeries &version) {
    // The values are matched to the fields by position, so their order here has to follow the
    // order in which CaptionSources declares them.
    return {version.enVtt.value_or(QString()), version.faVtt.value_or(QString()),
            version.vtt.value_or(QString())};
}

CaptionSources CaptionSources::of(const PlayOnlineMovie &version) {
    return {version.subEn.value_or(QString()), version.sub.value_or(QString()),
            version.vcc.value_or(QString())};
}

CaptionController::CaptionController(QObject *parent) : CaptionController(playerPreferences(), parent) {}

CaptionController::CaptionController(PlayerPreferences &preferences, QObject *parent)
    : QObject(parent), _preferences(preferences) {
    // Only the interval is set here; the timer first runs once store has cues to look up.
    _timer.setInterval(defaultTickInterval);
    connect(&_timer, &QTimer::timeout, this, &CaptionController::tick);
    // A changed preference only picks again among the texts already at hand. Loading a different
    // file takes a call to reload.
    for (const StateNotifier *cell : {_preferences.selectedSubtitleTypeProvider.notifier(),
                                      _preferences.selectedSubtitleEnglishPersian.notifier(),
                                      _preferences.selectedAudioTypeProvider.notifier()})
        connect(cell, &StateNotifier::changed, this, &CaptionController::refreshLine);
}

CaptionController::~CaptionController() = default;

void CaptionController::setPositionSource(PositionSource source) {
    _position = std::move(source);
}

void CaptionController::setSources(const CaptionSources &sources) {
    _sources = sources;
}

void CaptionController::setTickInterval(std::chrono::milliseconds interval) {
    _timer.setInterval(interval);
}

std::chrono::milliseconds CaptionController::tickInterval() const {
    return _timer.intervalAsDuration();
}

QCoro::Task<void> CaptionController::reload() {
    const quint64 serial = ++_serial;
    const bool dual = _preferences.selectedSubtitleEnglishPersian.value() == 1;
    const int audioType = _preferences.selectedAudioTypeProvider.value();
    const int subtitleType = _preferences.selectedSubtitleTypeProvider.value();
    // A copy, so that setSources during a wait cannot mix the files of two versions in one load.
    const CaptionSources sources = _sources;

    if (!dual) {
        // Audio type 0 takes the dub captions whatever the subtitle type is. With any other audio,
        // subtitle type 1 takes the English file and the rest the Persian one.
        const QString file = audioType == 0      ? sources.dub
                             : subtitleType == 1 ? sources.english
                                                 : sources.persian;
        if (file.isEmpty()) {
            resetLists();
            co_return;
        }
        co_await loadSingle(file);
        co_return;
    }

    // With both languages on, the dub captions take the Persian slot when audio type 0 is
    // selected. The files load one after the other, so Persian cues can show while the English
    // ones are still on their way.
    const QString persianSlot = audioType != 0 ? sources.persian : sources.dub;
    const QString englishSlot = sources.english;
    resetLists();
    QPointer<CaptionController> self(this);
    if (!persianSlot.isEmpty()) {
        std::optional<CaptionCues> cues = co_await fetchCues(persianSlot);
        // The guard must be tested first: if the controller was destroyed during the wait, reading
        // _serial would touch freed memory. A changed serial means a newer load or a clear owns
        // the lists now.
        if (!self || serial != _serial)
            co_return;
        if (cues)
            store(Slot::Persian, std::move(*cues));
    }
    if (!englishSlot.isEmpty()) {
        std::optional<CaptionCues> cues = co_await fetchCues(englishSlot);
        if (!self || serial != _serial)
            co_return;
        if (cues)
            store(Slot::English, std::move(*cues));
    }
}

QCoro::Task<void> CaptionController::loadSingle(QString address) {
    // Takes its own number, which also outdates any load that is still waiting.
    const quint64 serial = ++_serial;
    // Settled before the wait, so a preference changed meanwhile does not alter the slot for this
    // file.
    const bool english = _preferences.selectedAudioTypeProvider.value() != 0 &&
                         _preferences.selectedSubtitleTypeProvider.value() != 0;
    resetLists();
    if (address.isEmpty())
        co_return;
    QPointer<CaptionController> self(this);
    std::optional<CaptionCues> cues = co_await fetchCues(std::move(address));
    if (!self || serial != _serial)
        co_return;
    // A failure leaves the lists as the start of this load left them: empty.
    if (cues)
        store(english ? Slot::English : Slot::Persian, std::move(*cues));
}

void CaptionController::clear() {
    // Without the new number, a load still waiting would fill the lists again after they were
    // cleared.
    ++_serial;
    resetLists();
}

void CaptionController::stop() {
    // Ends only the polling; the cues and the line now shown stay as they are.
    _timer.stop();
}

void CaptionController::tick() {
    if (!_position)
        return;
    // The index is searched in microseconds: a position of 1500 becomes 1500000.
    const qint64 positionUs = _position() * 1000;
    // A negative result means that no cue covers this moment, and the text becomes empty.
    const qsizetype persian = _persianIndex.find(positionUs);
    const qsizetype english = _englishIndex.find(positionUs);
    QString persianText = persian < 0 ? QString() : _persianCues[persian].text;
    QString englishText = english < 0 ? QString() : _englishCues[english].text;
    if (persianText == _persianText && englishText == _englishText)
        return;
    _persianText = std::move(persianText);
    _englishText = std::move(englishText);
    refreshLine();
}

QString CaptionController::line() const {
    const int subtitleType = _preferences.selectedSubtitleTypeProvider.value();
    if (subtitleType == 2)
        return {};
    // Both texts are shown with Persian above English; an empty one is left out so that no blank
    // line appears.
    if (_preferences.selectedSubtitleEnglishPersian.value() == 1) {
        QStringList shown;
        if (!_persianText.isEmpty())
            shown << _persianText;
        if (!_englishText.isEmpty())
            shown << _englishText;
        return shown.join(u'\n');
    }
    if (_preferences.selectedAudioTypeProvider.value() != 0 && subtitleType != 0)
        return _englishText;
    return _persianText;
}

void CaptionController::resetLists() {
    _timer.stop();
    // Noted before clearing, so that cuesChanged is sent only when there was something to lose.
    const bool hadCues = !_persianCues.isEmpty() || !_englishCues.isEmpty();
    _persianCues.clear();
    _englishCues.clear();
    // The indexes must be reset together with the lists, because tick uses what they find as a
    // subscript into the cues.
    _persianIndex = CaptionIndex();
    _englishIndex = CaptionIndex();
    _persianText.clear();
    _englishText.clear();
    if (hadCues)
        emit cuesChanged();
    refreshLine();
}

void CaptionController::store(Slot slot, CaptionCues cues) {
    // Built before the cues are moved into their list, since the parameter holds nothing
    // dependable afterwards.
    CaptionIndex index(cues);
    if (slot == Slot::Persian) {
        _persianCues = std::move(cues);
        _persianIndex = std::move(index);
    } else {
        _englishCues = std::move(cues);
        _englishIndex = std::move(index);
    }
    emit cuesChanged();
    // A file without cues does not start the timer, as there would be nothing to look up.
    if (!_persianCues.isEmpty() || !_englishCues.isEmpty())
        _timer.start();
}

void CaptionController::refreshLine() {
    QString current = line();
    if (current == _shownLine)
        return;
    // Stored before the signal goes out, so a receiver that leads back here finds no difference
    // and the signal is not repeated.
    _shownLine = std::move(current);
    emit lineChanged();
}

#include "moc_caption_controller.cpp"
