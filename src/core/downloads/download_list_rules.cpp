/*
 * Holds the rules of the download list: the texts, state and progress of a row, filtering and
 * selection, what opening a file leads to, the disk gauge and the update notice. The functions
 * keep no changing state and answer from their arguments; scanVolumes() is the one that asks the
 * system for its disks, and its list feeds volumeFor() and lootDisks(). Progress travels as a
 * plain double that may be infinite or NaN, so the functions that interpret it test for that
 * first.
 */
#include "core/downloads/download_list_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>

namespace DownloadListRules {

QString formatBytes(qint64 bytes) {
    // Zero and negative amounts read the same, and the loop below can rely on at least one byte.
    if (bytes < 1)
        return QStringLiteral("0 B");
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    // The unit index is floor(log1024(bytes)), found by whole-number steps:
    // the logarithm in floating point puts exact powers of 1024 one unit low.
    int index = 0;
    qint64 step = 1;
    // Index 4 is the last unit, so larger amounts stay in TB. 1536 bytes take one step and read
    // "1.50 KB"; exactly 1024 reads "1.00 KB".
    while (index < 4 && bytes / step >= 1024) {
        step *= 1024;
        ++index;
    }
    const double value = double(bytes) / std::pow(1024.0, index);
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(units[index]);
}

std::optional<QString> _extractSeasonEpisode(const QString &text) {
    // Tried in this order, and the first match decides. The numbers pass through int, so "S01E05"
    // comes out as "S1E5".
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("[Ss](\\d{1,2})[ ._\\-]*[Ee](\\d{1,2})")),
        QRegularExpression(QStringLiteral("(\\d{1,2})[xX](\\d{1,2})")),
        QRegularExpression(QStringLiteral("[Ss]eason[ ._\\-]*(\\d{1,2}).*?[Ee]pisode[ ._\\-]*(\\d{1,2})"),
                           QRegularExpression::CaseInsensitiveOption),
    };
    for (const QRegularExpression &pattern : patterns) {
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch())
            continue;
        // Only the first pattern that matches counts, even when it names season 0.
        const int season = match.captured(1).toInt();
        const int episode = match.captured(2).toInt();
        if (season > 0 && episode > 0)
            return QStringLiteral("S%1E%2").arg(season).arg(episode);
        return std::nullopt;
    }
    return std::nullopt;
}

QString _buildSeasonEpisodeSuffix(bool isMovie, const QString &fileName, const QString &url) {
    if (isMovie)
        return {};
    // The link is asked only when the file name gives nothing, which includes a name whose season
    // or episode is 0.
    std::optional<QString> found = _extractSeasonEpisode(fileName);
    if (!found)
        found = _extractSeasonEpisode(url);
    // The spaces on both sides belong to the result, so kindText() returns "Series S1E5 " with a
    // space at its end.
    return found ? QLatin1Char(' ') + *found + QLatin1Char(' ') : QString();
}

QString kindText(bool isMovie, const QString &fileName, const QString &url) {
    if (isMovie)
        return QStringLiteral("Movie");
    return QStringLiteral("Series") + _buildSeasonEpisodeSuffix(isMovie, fileName, url);
}

double listProgress(qint64 bytesDownloaded, std::optional<qint64> totalBytes) {
    if (!totalBytes)
        return 0.0;
    // A total of 0 gives infinity, or NaN when nothing was downloaded either. isComplete(),
    // percentText() and barFill() each catch such values, so check for them in new uses too.
    return double(bytesDownloaded) / double(*totalBytes);
}

bool isComplete(double progress) {
    // More bytes than announced still count as complete, but an infinite progress from a total of
    // 0 does not.
    return std::isfinite(progress) && progress >= 1.0;
}

int percentText(double progress) {
    // Rounded and not clamped: 1.2 gives 120, and 0.996 already gives 100 although isComplete() is
    // still false for it.
    return std::isfinite(progress) ? int(std::lround(progress * 100.0)) : 0;
}

double barFill(double progress) {
    // Unlike the percentage, the bar is held between empty and full, so 1.2 fills it just as 1.0
    // does.
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}

const QList<StateOption> &stateOptions() {
    static const QList<StateOption> options{StateOption::All, StateOption::Complete, StateOption::Paused,
                                            StateOption::Downloading};
    return options;
}

QString optionText(StateOption option) {
    switch (option) {
    case StateOption::All:
        return QStringLiteral("همه");
    case StateOption::Complete:
        return QStringLiteral("دانلود شده");
    case StateOption::Paused:
        return QStringLiteral("متوقف شده");
    case StateOption::Downloading:
        return QStringLiteral("در حال دانلود");
    }
    return {};
}

// The options overlap: a paused download that is complete passes both Complete and Paused. One
// whose progress is not finite passes neither Complete nor Downloading, so it shows under All, and
// under Paused if it is paused.
bool passesOption(StateOption option, bool isPaused, double progress) {
    switch (option) {
    case StateOption::All:
        return true;
    case StateOption::Complete:
        return isComplete(progress);
    case StateOption::Paused:
        return isPaused;
    case StateOption::Downloading:
        // Waiting, running and failed downloads alike.
        return !isPaused && std::isfinite(progress) && progress < 1.0;
    }
    return false;
}

bool isShown(const QString &searchText, StateOption option, const QString &fileName, bool isPaused,
             double progress) {
    // An empty search text is contained in every name, so then the option alone decides.
    return fileName.toLower().contains(searchText.toLower()) && passesOption(option, isPaused, progress);
}

// Several flags can be true at once, so the order of the tests is the rule. A complete download
// still marked as paused reads Complete, and an earlier failure shows only while the download is
// neither running nor queued again.
RowState rowState(bool complete, bool isPaused, bool running, bool queued, bool hasFailure) {
    if (complete)
        return RowState::Complete;
    if (isPaused)
        return RowState::Paused;
    if (running)
        return RowState::Running;
    if (queued)
        return RowState::Waiting;
    if (hasFailure)
        return RowState::Failed;
    return RowState::Idle;
}

QString stateText(RowState state) {
    switch (state) {
    case RowState::Complete:
        return optionText(StateOption::Complete);
    case RowState::Paused:
        return optionText(StateOption::Paused);
    case RowState::Running:
        return optionText(StateOption::Downloading);
    // These states have no matching filter option and give an empty text; naming them lets the
    // compiler point out a state added later.
    case RowState::Waiting:
    case RowState::Failed:
    case RowState::Idle:
        break;
    }
    return {};
}

bool selectAllTicked(const QSet<QString> &selection, const QStringList &shownUrls) {
    // all_of is true for an empty range, so without this test an empty list would show the box
    // ticked.
    if (shownUrls.isEmpty())
        return false;
    return std::all_of(shownUrls.begin(), shownUrls.end(),
                       [&selection](const QString &url) { return selection.contains(url); });
}

QStringList groupDeletionTargets(const QSet<QString> &selection, const QStringList &shownUrls) {
    QStringList targets;
    // Walking the shown rows, not the selection, spares selected downloads that the filter hides.
    // The targets keep the order of the list, each address once.
    for (const QString &url : shownUrls)
        if (selection.contains(url) && !targets.contains(url))
            targets.append(url);
    return targets;
}

bool isMediaFile(const QString &path) {
    static const QSet<QString> extensions{
        // video
        QStringLiteral("mkv"),
        QStringLiteral("mp4"),
        QStringLiteral("avi"),
        QStringLiteral("mov"),
        QStringLiteral("webm"),
        QStringLiteral("m4v"),
        QStringLiteral("ts"),
        QStringLiteral("m2ts"),
        QStringLiteral("mts"),
        QStringLiteral("mpg"),
        QStringLiteral("mpeg"),
        QStringLiteral("wmv"),
        QStringLiteral("flv"),
        QStringLiteral("3gp"),
        QStringLiteral("ogv"),
        // audio
        QStringLiteral("mp3"),
        QStringLiteral("m4a"),
        QStringLiteral("aac"),
        QStringLiteral("flac"),
        QStringLiteral("wav"),
        QStringLiteral("ogg"),
        QStringLiteral("opus"),
        QStringLiteral("wma"),
        QStringLiteral("mka"),
        QStringLiteral("ac3"),
        QStringLiteral("eac3"),
    };
    // Only the part after the last dot counts, in any letter case: "Film.MKV" is media. The
    // content is not looked at.
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

QString openTarget(const QString &filePath) {
    // Anything that is not media leads to the folder that holds it instead of to the file itself.
    return isMediaFile(filePath) ? filePath : QFileInfo(filePath).absolutePath();
}

bool speedSideBySide(int windowWidth) {
    return windowWidth >= 1350;
}

// This threshold is slightly higher than the one for the speed, so from 1350 to 1369 only
// speedSideBySide() is true.
bool progressInRow(int windowWidth) {
    return windowWidth >= 1370;
}

QList<Volume> scanVolumes() {
    QList<Volume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        // A drive without a medium can be listed yet not be ready, and its sizes would mean
        // nothing.
        if (!storage.isValid() || !storage.isReady())
            continue;
        volumes.append(
            Volume{storage.rootPath(), storage.bytesTotal(), storage.bytesFree(), storage.bytesAvailable()});
    }
    return volumes;
}

namespace {
// Whether the mount path holds the path: equal, or the path goes on below
// it. "/home" holds "/home/a" but not "/homework".
bool holds(const QString &mountPath, const QString &path) {
    QString mount = QDir::cleanPath(mountPath);
    if (mount.isEmpty())
        return false;
    if (!mount.endsWith(QLatin1Char('/')))
        mount += QLatin1Char('/');
    // For the root "/" the chopped text is empty, and the prefix test alone finds the match.
    return path == mount.chopped(1) || path.startsWith(mount);
}
} // namespace

std::optional<Volume> volumeFor(const QString &path, const QList<Volume> &volumes) {
    if (volumes.isEmpty())
        return std::nullopt;
    const QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // Mount paths that hold the same path lie on one branch of the tree, so the longest is the
    // deepest: for "/home/a/f", "/home" beats "/".
    const Volume *best = nullptr;
    for (const Volume &volume : volumes) {
        if (!holds(QDir::fromNativeSeparators(volume.mountPath), cleaned))
            continue;
        // A disk mounted inside another one's tree wins over the outer one.
        if (!best || QDir::cleanPath(volume.mountPath).size() > QDir::cleanPath(best->mountPath).size())
            best = &volume;
    }
    // A path that no volume holds gets the first one of the list; only an empty list gives no
    // volume.
    return best ? *best : volumes.first();
}

std::optional<DiskReading> readDisk(const Volume &volume) {
    // Sizes that are unknown or zero give no reading, which also keeps the division below from
    // dividing by zero.
    if (volume.totalBytes <= 0)
        return std::nullopt;
    // The percentage comes from all free space, the text from the part this user may fill. With
    // 100 GB in total, 30 free and 25 available, the reading is 70 percent and "25.00 GB".
    const qint64 used = std::max<qint64>(0, volume.totalBytes - volume.freeBytes);
    const double percent = std::clamp(double(used) / double(volume.totalBytes) * 100.0, 0.0, 100.0);
    return DiskReading{percent, formatBytes(volume.availableBytes)};
}

std::optional<DiskReading> lootDisks(const QStringList &filePaths, const QList<Volume> &volumes) {
    if (filePaths.isEmpty())
        return std::nullopt;
    // The first file alone chooses the disk, even when the others lie elsewhere.
    const std::optional<Volume> volume = volumeFor(filePaths.first(), volumes);
    if (!volume)
        return std::nullopt;
    return readDisk(*volume);
}

QString faceFor(double usedPercent) {
    // Rounding comes before the limits, which are inclusive: 20.4 still gets the first face, 20.5
    // becomes 21 and gets the second. The fuller the disk, the happier the face.
    const long n = std::lround(usedPercent);
    if (n <= 20)
        return QStringLiteral("😖");
    if (n <= 40)
        return QStringLiteral("☹️");
    if (n <= 60)
        return QStringLiteral("🙂");
    if (n <= 80)
        return QStringLiteral("😊");
    return QStringLiteral("😁");
}

QString percentLabel(double usedPercent) {
    // Rounds as faceFor() does, so the number and the face change together.
    return QString::number(std::lround(usedPercent)) + QLatin1Char('%');
}

QString updateStatus(const std::optional<QString> &serviceVersion, int installedBuild) {
    bool ok = false;
    // A missing version counts as 1000, so an installed build of 1000 or more then reads as the
    // latest. Text that is no whole number, such as "1.2", gives the failure text instead.
    const int version = serviceVersion.value_or(QStringLiteral("1000")).trimmed().toInt(&ok);
    if (!ok)
        return updateFailedText();
    return version > installedBuild ? QStringLiteral("نسخه جدید موجود می باشد")
                                    : QStringLiteral("آخرین نسخه نصب می باشد");
}

QString updateFailedText() {
    return QStringLiteral("خطا در بررسی نسخه جدید");
}

} // namespace DownloadListRules
