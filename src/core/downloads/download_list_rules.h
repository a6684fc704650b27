#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// What the downloads screen and the settings dialog decide, apart from their
// widgets: texts of sizes and episodes, which downloads a filter shows, what
// state a row is in, what a group action touches, which disk holds the
// downloads and what the update check concludes.
namespace DownloadListRules {

// "0 B" below one byte; otherwise the value in the largest unit of 1024 that
// it reaches (at most TB) with two decimals: 1536 gives "1.50 KB".
QString formatBytes(qint64 bytes);

// "S<season>E<episode>" (no leading zeros) from the first of three name
// patterns that matches the text; none when that match has a season or an
// episode of 0, or when no pattern matches.
std::optional<QString> _extractSeasonEpisode(const QString &text);

// Empty for a movie; for an episode " S1E5 " from the file name, else from
// the address; empty when neither names one.
QString _buildSeasonEpisodeSuffix(bool isMovie, const QString &fileName, const QString &url);

// The kind line under a file name: "Movie", or "Series" and the suffix above.
QString kindText(bool isMovie, const QString &fileName, const QString &url);

// Share of the file stored as the list sees it: bytes / size, 0 without a
// size. Not clamped, and not finite when the size is 0.
double listProgress(qint64 bytesDownloaded, std::optional<qint64> totalBytes);
// A finished file: the share is a finite number of 1 or more.
bool isComplete(double progress);
// The whole percentage shown on a row, 0 when the share is not finite.
int percentText(double progress);
// How far the bar is filled, 0..1 (0 when the share is not finite).
double barFill(double progress);

// The state choices of the list, in display order.
enum class StateOption { All, Complete, Paused, Downloading };
const QList<StateOption> &stateOptions();
QString optionText(StateOption option);

// Whether a download passes the state choice.
bool passesOption(StateOption option, bool isPaused, double progress);
// Whether a download is shown: its file name contains the search text (both
// lower-cased) and it passes the state choice.
bool isShown(const QString &searchText, StateOption option, const QString &fileName, bool isPaused,
             double progress);

// What one row shows about its download.
enum class RowState {
    Complete, // the file is finished
    Paused,   // the user paused it (or the queue did, after a folder failure)
    Running,  // being transferred now
    Waiting,  // in the queue behind others
    Failed,   // its last transfer failed and nothing will start it again
    Idle,     // none of the above (for example skipped by a halted queue)
};
RowState rowState(bool complete, bool isPaused, bool running, bool queued, bool hasFailure);
// The state word under a file name; empty where the row says it otherwise
// (a waiting row has its queue tag, a failed one its failure message).
QString stateText(RowState state);

// Group actions. The "select all" box is ticked when every shown download is
// selected and at least one is shown.
bool selectAllTicked(const QSet<QString> &selection, const QStringList &shownUrls);
// The addresses a group deletion removes: those both selected and shown,
// in the order shown.
QStringList groupDeletionTargets(const QSet<QString> &selection, const QStringList &shownUrls);

// Whether a finished file is something to play (by its extension).
bool isMediaFile(const QString &path);
// What a tap on a finished download's poster opens: the file itself when it
// is a media file, its folder otherwise (never a program or document that
// could run something).
QString openTarget(const QString &filePath);

// Layout by the window's width: speed and time side by side from 1350;
// progress and size in one row from 1370.
bool speedSideBySide(int windowWidth);
bool progressInRow(int windowWidth);

// One mounted disk as the disk-space query gives it.
struct Volume {
    QString mountPath;
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;      // free blocks, counting those only the system may use
    qint64 availableBytes = 0; // what this user can still write
    bool operator==(const Volume &) const = default;
};
// The mounted, ready disks of this machine.
QList<Volume> scanVolumes();
// The disk that holds `path`: of the disks whose mount path contains it, the
// one with the longest mount path (the innermost mount); the first disk of
// the list when none does; none for an empty list.
std::optional<Volume> volumeFor(const QString &path, const QList<Volume> &volumes);

// The figures of the disk panel.
struct DiskReading {
    double usedPercent = 0; // 0..100
    QString freeText;
    bool operator==(const DiskReading &) const = default;
};
// None when the disk reports no size.
std::optional<DiskReading> readDisk(const Volume &volume);
// The disk panel for the downloads: the disk of the first download's file;
// none when there are no downloads or no disks (the panel keeps its values).
std::optional<DiskReading> lootDisks(const QStringList &filePaths, const QList<Volume> &volumes);
// The face over the gauge for a used percentage.
QString faceFor(double usedPercent);
// The percentage under the face: the whole number and "%".
QString percentLabel(double usedPercent);

// The update check: the service's version text ("1000" when absent) as a
// whole number compared with the installed build number.
QString updateStatus(const std::optional<QString> &serviceVersion, int installedBuild);
QString updateFailedText();

} // namespace DownloadListRules
