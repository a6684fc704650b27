/*
 * Turns a title's download offer into the texts, links and choices the download section shows,
 * without touching any widget. Optional texts pass through text(), so a missing value and an empty
 * one are treated alike. A movie's items become tiles, a season's items become header facts and
 * episode links, and the sheet functions map an entry to its label and icon. The rest is computed
 * directly from the arguments; readLinkAccess alone is a coroutine, since it waits for the store.
 */
#include "ui/pages/download_picker/download_picker_rules.h"

#include "core/downloads/download_file_name.h"
#include "core/offline/companion_size.h"
#include "core/store/jwt_token_helper.h"
#include "core/store/local_storage_core.h"
#include "core/store/store_keys.h"

#include <QDebug>

namespace DownloadPickerRules {

namespace {
QString text(const std::optional<QString> &value) {
    return value.value_or(QString());
}
} // namespace

QString noSubtitleLabel() {
    return QStringLiteral("بدون زیرنویس");
}

// NoSubtitle leaves the switch and shares the final return, which also gives a text to a value
// outside the enum.
QString tagText(Leading leading) {
    switch (leading) {
    case Leading::SubTag:
        return QStringLiteral("زیرنویس");
    case Leading::DubTag:
        return QStringLiteral("دوبله");
    case Leading::NoSubtitle:
        break;
    }
    return noSubtitleLabel();
}

// Goes by the title's type, while isMovieDownload goes by the offer's seasons, so the two answers
// are independent: a "series" without seasons is laid out by seasons but queued as a movie.
bool isSeriesLayout(const QString &type) {
    return type.isEmpty() || type == QLatin1String("series");
}

bool isMovieDownload(const Dl &dl) {
    return dl.series.isEmpty();
}

QList<MovieSection> movieSections(const Dl &dl) {
    QList<MovieSection> sections;
    if (!dl.movie)
        return sections;
    // A version that is absent adds no section. One that is present but has no title is kept, with
    // an empty key.
    auto add = [&](const std::optional<Sub> &sub, Leading leading) {
        if (sub)
            sections.append(MovieSection{leading, text(sub->title), *sub});
    };
    add(dl.movie->empty, Leading::NoSubtitle);
    add(dl.movie->sub, Leading::SubTag);
    add(dl.movie->dub, Leading::DubTag);
    return sections;
}

MovieTile movieTile(const Item &item) {
    MovieTile tile;
    tile.title = text(item.quality);
    tile.subtype = text(item.subtype);
    if (!text(item.encoder).isEmpty())
        tile.encoderLine = QStringLiteral("Encoder") + QStringLiteral(": ") + text(item.encoder);
    tile.sizeLine = QStringLiteral("حجم") + QStringLiteral(": ") + text(item.size);
    tile.directLink = text(item.url);
    // The extras depend on the direct link. Without it the sound and sample links stay empty and
    // the 10bit note stays off, even when the quality names 10bit.
    if (!tile.directLink.isEmpty()) {
        tile.soundLink = text(item.sound);
        tile.sampleLink = text(item.sample);
        tile.tenBitNote = tile.title.contains(QLatin1String("10bit"));
    }
    return tile;
}

QString tenBitNoteText() {
    return QStringLiteral("نسخه های 10bit دارای عمق رنگ بیشتر و وضوح بهتری میباشند");
}

QString seasonLabel(const QString &key) {
    return key == QLatin1String("00") ? QStringLiteral("فصل ویژه")
                                      : QStringLiteral("فصل") + QLatin1Char(' ') + key;
}

// Season "01" at position 2 gives "01-2". The position is the row's index, so the key holds only
// while the rows keep their order.
QString qualityKey(const QString &season, int position) {
    return season + QLatin1Char('-') + QString::number(position);
}

// Dubbing wins when both flags are set. Only the exact text "1" counts; a missing flag or any
// other text is read as not set.
Leading qualityLeading(const Item &item) {
    if (item.dub == QLatin1String("1"))
        return Leading::DubTag;
    if (item.sub == QLatin1String("1"))
        return Leading::SubTag;
    return Leading::NoSubtitle;
}

// The first three facts are present even when their value is missing, which leaves the bare label.
// Description and encoder are dropped instead when empty.
QStringList qualityFacts(const Item &item) {
    QStringList facts{QStringLiteral("کیفیت") + QStringLiteral(": ") + text(item.quality),
                      QStringLiteral("تعداد قسمت : ") + text(item.count),
                      QStringLiteral("حجم : ") + text(item.size)};
    if (!text(item.description).isEmpty())
        facts << QStringLiteral("توضیحات : ") + text(item.description);
    if (!text(item.encoder).isEmpty())
        facts << QStringLiteral("انکدر : ") + text(item.encoder);
    return facts;
}

// Positions count from 0, so an unlabelled episode at position 0 is shown as number 1.
QString episodeLabel(const Episode &episode, int position) {
    const QString label = text(episode.e);
    return label.isEmpty() ? QStringLiteral("دانلود قسمت") + QLatin1Char(' ') + QString::number(position + 1)
                           : label;
}

// An episode without a link still adds its line break, so line n belongs to episode n: links a,
// none, c give "a", an empty line, then "c". groupLinks skips such episodes instead.
QString copyAllText(const Item &item) {
    QString all;
    for (const Episode &episode : item.episodes)
        all += text(episode.url) + QLatin1Char('\n');
    return all;
}

QString lastPathSegment(const QString &link) {
    return DownloadFileName::lastPathSegment(link);
}

QList<QueuedLink> groupLinks(const Item &item) {
    QList<QueuedLink> links;
    for (const Episode &episode : item.episodes) {
        const QString url = text(episode.url);
        if (url.isEmpty())
            continue;
        // The fallback name is the same for each nameless link, so several entries of one group
        // can carry "download".
        const QString name = lastPathSegment(url);
        links.append(QueuedLink{url, name.isEmpty() ? QStringLiteral("download") : name});
    }
    return links;
}

QList<SheetEntry> sheetEntries(bool inAppAllowed) {
    if (inAppAllowed)
        return {SheetEntry::InApp, SheetEntry::Browser, SheetEntry::Copy};
    return {SheetEntry::Browser, SheetEntry::Copy};
}

QString sheetEntryLabel(SheetEntry entry) {
    switch (entry) {
    case SheetEntry::InApp:
        return QStringLiteral("دانلود توسط دانلودر داخلی");
    case SheetEntry::Browser:
        return QStringLiteral("دانلود توسط مرورگر");
    case SheetEntry::Copy:
        break;
    }
    return QStringLiteral("کپی لینک دانلود");
}

QString sheetEntryIcon(SheetEntry entry) {
    switch (entry) {
    case SheetEntry::InApp:
        return QStringLiteral("assets/images/download.svg");
    case SheetEntry::Browser:
        return QStringLiteral("assets/images/global.svg");
    case SheetEntry::Copy:
        break;
    }
    return QStringLiteral("assets/images/document.svg");
}

// Each temporary store object lives until its co_await expression ends, so it outlasts the
// suspension. A std::exception from either read ends in the same result: nothing stored and the
// in-app queue off.
QCoro::Task<LinkAccess> readLinkAccess() {
    LinkAccess access;
    try {
        access.tokenStored = co_await JwtTokenHelper().existJwtToken();
        const nlohmann::ordered_json stored =
            co_await LocalStorageCore().read(QString::fromLatin1(StoreKeys::inAppDownload));
        // The type is checked first because get<bool> throws on anything but a boolean. A stored
        // text "true" or a null therefore counts as off.
        access.inAppDownload = stored.is_boolean() && stored.get<bool>();
    } catch (const std::exception &error) {
        // An unreadable store offers what needs no session: the browser and the copy.
        qDebug().noquote() << "Cannot read the download settings:" << error.what();
        // The token read may already have set its flag before the second read threw, so the whole
        // result is reset rather than left half filled.
        access = LinkAccess();
    }
    co_return access;
}

// Success means that this request put the download in motion, newly queued or resumed. A file
// already complete or already queued gets its own text with success false, although nothing
// failed.
Notice enqueueNotice(std::optional<DownloadManager::EnqueueOutcome> outcome) {
    if (!outcome)
        return {QStringLiteral("خطا در افزودن به دانلودها"), false};
    switch (*outcome) {
    case DownloadManager::EnqueueOutcome::AlreadyComplete:
        return {QStringLiteral("این فایل قبلاً دانلود شده است"), false};
    case DownloadManager::EnqueueOutcome::AlreadyQueued:
        return {QStringLiteral("این فایل در صف دانلود است"), false};
    case DownloadManager::EnqueueOutcome::Queued:
    case DownloadManager::EnqueueOutcome::Resumed:
        break;
    }
    return {addedText(), true};
}

// Tests whether a size is known, not whether it is above zero: a known 0 still adds the brackets.
QString companionNote(std::optional<qint64> bytes) {
    const QString files = QStringLiteral("همراه با زیرنویس‌ها و صدای فارسی برای تماشای بدون اینترنت");
    return bytes ? files + QStringLiteral(" (") + CompanionSize::text(*bytes) + u')' : files;
}

QString copiedText() {
    return QStringLiteral("کپی شد");
}
QString addedText() {
    return QStringLiteral("به لیست دانلود اضافه شد");
}
QString groupRefusedText() {
    return QStringLiteral("دانلود داخلی فعال نیست یا وارد نشدهاید");
}
QString copyAllLabel() {
    return QStringLiteral("کپی تمام لینک ها");
}
QString groupDownloadLabel() {
    return QStringLiteral("دانلود گروهی");
}
QString directDownloadLabel() {
    return QStringLiteral("دانلود با لینک مستقیم");
}
QString sampleLabel() {
    return QStringLiteral("نمونه کیفیت");
}
QString plansLabel() {
    return QStringLiteral("خرید اشتراک");
}

} // namespace DownloadPickerRules
