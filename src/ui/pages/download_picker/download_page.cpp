/*
 * Lays out a title's download links as collapsible cards, either movie sections with tiles or
 * seasons with quality rows and episodes, and takes a chosen link to the browser, the clipboard or
 * the download queue. _part ties a header, arrow and body to a key, and _toggle flips the state of
 * that key and moves the parts listed under it. A link tap runs through launchUrl, which reads the
 * allowed access, to _showSheet and the sheet's callback. Group downloads skip the sheet and queue
 * their links in order. Both ways of queuing use one replaceable enqueuer.
 */
#include "ui/pages/download_picker/download_page.h"
#include "ui/controls/button_text.h"

#include "core/downloads/download_file_name.h"
#include "core/offline/companion_size.h"
#include "core/offline/offline_catalog.h"
#include "core/shell/shell_rules.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/download_picker/collapsible_body.h"
#include "ui/pages/download_picker/download_link_sheet.h"
#include "ui/pages/download_picker/download_picker_rules.h"
#include "ui/pages/download_picker/download_tag.h"
#include "ui/pages/download_picker/episode_grid.h"
#include "ui/pages/download_picker/plans_button.h"
#include "ui/pages/download_picker/sound_button.h"
#include "ui/pages/download_picker/toggle_arrow.h"
#include "ui/pages/download_picker/toggle_header.h"
#include "ui/shell/external_links.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DownloadPickerRules;
using Kind = DownloadPickerState::Kind;

namespace {

const QString kCardColour = QStringLiteral("#161D27");
const QString kTileColour = QStringLiteral("#1F2834");
constexpr int kDescriptionWidth = 320;

// The default enqueuer. It is a plain function that passes on the manager's own task, not a
// coroutine around it.
QCoro::Task<DownloadManager::EnqueueOutcome> managerEnqueue(QString url, QString fileName, bool isMovie,
                                                            QString posterURL) {
    return DownloadManager::instance().enqueueDownload(std::move(url), std::move(fileName), isMovie,
                                                       std::move(posterURL));
}

// Holds the one enqueuer shared by all pages, made at first use. The reference lets setEnqueuer
// replace it in place.
DownloadPage::Enqueuer &currentEnqueuer() {
    static DownloadPage::Enqueuer enqueuer = &managerEnqueue;
    return enqueuer;
}

// One link through the queue; no outcome when it failed, whatever the reason
// (the user declining to pick a folder included).
QCoro::Task<std::optional<DownloadManager::EnqueueOutcome>>
enqueueOne(DownloadPage::Enqueuer enqueue, QString url, QString fileName, bool isMovie, QString poster) {
    // Stays empty unless the await below returns, so a thrown error reaches the callers as a
    // missing outcome and never as an exception.
    std::optional<DownloadManager::EnqueueOutcome> outcome;
    try {
        outcome = co_await enqueue(url, fileName, isMovie, poster);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Cannot queue" << url << ":" << error.what();
    } catch (...) {
        qDebug().noquote() << "Cannot queue" << url;
    }
    co_return outcome;
}

// The links one after another, each waited for; false when one failed (the
// rest are not tried). Runs on when the page goes away: the user asked for them all.
QCoro::Task<bool> enqueueAll(DownloadPage::Enqueuer enqueue, QList<QueuedLink> links, bool isMovie,
                             QString poster) {
    // The list is a parameter taken by value, so it lives in the coroutine across each wait, even
    // after the caller has returned. With three links and a failure at the second, the first has
    // been queued, the third is not tried and the result is false.
    for (const QueuedLink &link : links) {
        const std::optional<DownloadManager::EnqueueOutcome> outcome =
            co_await enqueueOne(enqueue, link.url, link.fileName, isMovie, poster);
        if (!outcome)
            co_return false;
    }
    co_return true;
}

// The text is shown as plain text, so a title containing "<b>" shows those characters instead of
// becoming markup. The optional name is what style sheets and lookups select by.
QLabel *label(const QString &text, const TextStyle &style, QWidget *parent, const QString &name = QString()) {
    auto *out = new QLabel(text, parent);
    out->setTextFormat(Qt::PlainText);
    style.applyTo(out);
    if (!name.isEmpty())
        out->setObjectName(name);
    return out;
}

// The selector names this one box, so the background and radius do not spread to the widgets
// inside it. A plain QWidget paints a style sheet background only with WA_StyledBackground set.
// The name becomes part of the selector, so it must be a valid one.
QWidget *panel(const QString &name, const QString &colour, int radius, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: %3px; }")
                           .arg(name, colour, QString::number(radius)));
    return box;
}

QWidget *leadingOf(Leading leading, QWidget *parent) {
    if (leading != Leading::NoSubtitle)
        return new DownloadTag(leading, parent);
    // A muted label of the tags' height, so the headers line up.
    QLabel *plain = label(noSubtitleLabel(), StyleConstants::textCaptionBold(), parent,
                          QStringLiteral("noSubtitleLabel"));
    plain->setFixedHeight(24);
    plain->setStyleSheet(QStringLiteral(
        "QLabel#noSubtitleLabel { background: #33FFFFFF; border-radius: 8px; padding: 0 10px; }"));
    return plain;
}

QLabel *subtypeBox(const QString &subtype, QWidget *parent) {
    auto *box = label(subtype, StyleConstants::textCaption(), parent, QStringLiteral("subtypeBox"));
    box->setStyleSheet(QStringLiteral("QLabel#subtypeBox { border: 1px solid #66FFFFFF; border-radius: 6px; "
                                      "padding: 1px 8px; }"));
    return box;
}

// A button whose label is the service's text: "&" is shown, not taken as a shortcut mark.
QPushButton *button(const QString &text, bool pink, QWidget *parent, const QString &name) {
    auto *out = new QPushButton(buttonText(text), parent);
    out->setObjectName(name);
    // Keeps the text as it was given, since the button itself holds what buttonText made of it.
    out->setProperty("label", text);
    out->setFont(StyleConstants::textSubTitleBold().font);
    out->setCursor(Qt::PointingHandCursor);
    out->setFixedHeight(40);
    out->setStyleSheet(
        pink ? QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                              "border-radius: 12px; padding: 0 16px; }"
                              "QPushButton:hover { background: #FF5C90; }")
             : QStringLiteral("QPushButton { color: white; background: #33FFFFFF; border: none; "
                              "border-radius: 12px; padding: 0 16px; }"
                              "QPushButton:hover { background: #4DFFFFFF; }"));
    return out;
}

} // namespace

// An empty function brings the default back, so the stored enqueuer can be called without a check.
// Pages read it when they queue something, so a change also reaches pages that already exist.
void DownloadPage::setEnqueuer(Enqueuer enqueuer) {
    currentEnqueuer() = enqueuer ? std::move(enqueuer) : Enqueuer(&managerEnqueue);
}

DownloadPage::Enqueuer DownloadPage::enqueuer() {
    return currentEnqueuer();
}

// Fields the record lacks become empty values. The page is made without a parent, so the caller
// has to place it, and setTitle follows at once because the offline entries and suggested names
// depend on the record and the id.
std::function<QWidget *(const SingleDataModel &, const QString &)> DownloadPage::sectionFactory() {
    return [](const SingleDataModel &record, const QString &titleId) -> QWidget * {
        auto *page = new DownloadPage(record.dl.value_or(Dl()), record.type.value_or(QString()),
                                      record.poster.value_or(QString()));
        page->setTitle(record, titleId);
        return page;
    };
}

// The layout is chosen once, from the type, and built from the page's own copy of the offer. Cards
// and headers are made here, while the content of a closed part waits for its first opening.
DownloadPage::DownloadPage(Dl dl, QString type, QString poster, QWidget *parent)
    : QWidget(parent), _dl(std::move(dl)), _series(DownloadPickerRules::isSeriesLayout(type)),
      _poster(std::move(poster)), _column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("DownloadPage"));
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(12);
    if (_series)
        _buildSeries();
    else
        _buildMovie();
}

// The sheet is created for the window and not for this page, so an idle one is closed here. Left
// open, it would offer choices that do nothing, because its callback returns when the page is
// gone.
DownloadPage::~DownloadPage() {
    // A sheet still waiting for the queue closes itself when the answer comes.
    if (_sheet && !_sheet->isBusy())
        _sheet->close();
}

// --- Layout -------------------------------------------------------------------

void DownloadPage::_buildMovie() {
    for (const MovieSection &section : movieSections(_dl)) {
        QWidget *card = panel(QStringLiteral("movieSection"), kCardColour, 16, this);
        card->setProperty("sectionKey", section.key);
        card->setProperty("leading", int(section.leading));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(0);
        auto *header = new ToggleHeader(card);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(8, 10, 8, 10);
        row->setSpacing(12);
        row->addWidget(leadingOf(section.leading, header));
        row->addWidget(
            label(section.key, StyleConstants::textTitle(), header, QStringLiteral("sectionTitle")));
        // _part adds the arrow after this stretch, which pushes it to the far end of the header.
        row->addStretch(1);
        // Copied for the builder below, which may run long after this loop and its section are
        // gone.
        const QList<Item> items = section.sub.items;
        _part(Kind::Section, section.key, header, column, card, [this, items](QWidget *parent) {
            auto *content = new QWidget(parent);
            auto *list = new QVBoxLayout(content);
            list->setContentsMargins(0, 4, 0, 8);
            list->setSpacing(8);
            for (const Item &item : items)
                list->addWidget(_movieTile(item, content));
            return content;
        });
        _column->addWidget(card);
    }
}

QWidget *DownloadPage::_movieTile(const Item &item, QWidget *parent) {
    const MovieTile tile = movieTile(item);
    QWidget *box = panel(QStringLiteral("movieTile"), kTileColour, 12, parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);

    // Start: the quality and its facts.
    auto *info = new QVBoxLayout();
    info->setSpacing(6);
    auto *titleRow = new QHBoxLayout();
    titleRow->setSpacing(8);
    titleRow->addWidget(label(tile.title, StyleConstants::textTitle(), box, QStringLiteral("tileTitle")));
    if (!tile.subtype.isEmpty())
        titleRow->addWidget(subtypeBox(tile.subtype, box));
    titleRow->addStretch(1);
    info->addLayout(titleRow);
    auto *facts = new QHBoxLayout();
    facts->setSpacing(16);
    if (!tile.encoderLine.isEmpty())
        facts->addWidget(label(tile.encoderLine, StyleConstants::textCaptionSemiWhite(), box,
                               QStringLiteral("encoderLine")));
    facts->addWidget(
        label(tile.sizeLine, StyleConstants::textCaptionSemiWhite(), box, QStringLiteral("sizeLine")));
    facts->addStretch(1);
    info->addLayout(facts);
    // The stretch factor gives the spare width to the facts, so the buttons take only what they
    // need.
    row->addLayout(info, 1);

    // End: what the user can do with this version.
    auto *actions = new QVBoxLayout();
    actions->setSpacing(6);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addStretch(1); // the buttons of every tile end at the same edge
    // A version without a direct link shows the plans button alone. Its sound and sample links are
    // not looked at, so they cannot appear without the main download.
    if (tile.directLink.isEmpty()) {
        auto *plans = new PlansButton(box);
        connect(plans, &PlansButton::clicked, this,
                [] { ScreenRegistry::open(ShellRules::Screens::plansHome); });
        buttons->addWidget(plans);
    } else {
        QPushButton *direct = button(directDownloadLabel(), true, box, QStringLiteral("directDownload"));
        direct->setIcon(
            QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/download.svg"), QSize(18, 18), 2.0)));
        direct->setIconSize(QSize(18, 18));
        const QString link = tile.directLink;
        // This button, the sound button and the sample button all go through launchUrl, so each
        // link gets the same sheet and the same limit of one sheet at a time. The link is captured
        // by value because the tile data ends with this method.
        connect(direct, &QPushButton::clicked, this, [this, link] { launchUrl(link); });
        buttons->addWidget(direct);
        if (!tile.soundLink.isEmpty()) {
            auto *sound = new SoundButton(box);
            const QString soundLink = tile.soundLink;
            connect(sound, &SoundButton::clicked, this, [this, soundLink] { launchUrl(soundLink); });
            buttons->addWidget(sound);
        }
        if (!tile.sampleLink.isEmpty()) {
            QPushButton *sample = button(sampleLabel(), false, box, QStringLiteral("sampleButton"));
            const QString sampleLink = tile.sampleLink;
            connect(sample, &QPushButton::clicked, this, [this, sampleLink] { launchUrl(sampleLink); });
            buttons->addWidget(sample);
        }
    }
    actions->addLayout(buttons);
    if (tile.tenBitNote) {
        QLabel *note = label(tenBitNoteText(), StyleConstants::textCaptionSemiWhite(), box,
                             QStringLiteral("tenBitNote"));
        // In a right-to-left layout Qt mirrors AlignLeft to the right; AlignAbsolute keeps the
        // note at the physical left.
        note->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        actions->addWidget(note);
    }
    row->addLayout(actions);
    return box;
}

void DownloadPage::_buildSeries() {
    for (const std::pair<QString, Series> &entry : _dl.series) {
        // The season and its offer are copied because the builder passed to _part runs when the
        // season is first opened, after this loop has ended.
        const QString season = entry.first;
        const Series offer = entry.second;
        QWidget *card = panel(QStringLiteral("seasonBlock"), kCardColour, 16, this);
        card->setProperty("season", season);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(0);
        auto *header = new ToggleHeader(card);
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(8, 10, 8, 10);
        row->setSpacing(12);
        row->addWidget(
            label(seasonLabel(season), StyleConstants::textTitle(), header, QStringLiteral("seasonLabel")));
        const QString status = offer.status.value_or(QString());
        // A season without a status, or with an empty one, gets no pill.
        if (!status.isEmpty()) {
            QLabel *pill =
                label(status, StyleConstants::textCaptionBold(), header, QStringLiteral("seasonStatus"));
            pill->setStyleSheet(QStringLiteral(
                "QLabel#seasonStatus { background: #26FFFFFF; border-radius: 8px; padding: 2px 10px; }"));
            row->addWidget(pill);
        }
        row->addStretch(1);
        _part(Kind::Season, season, header, column, card,
              [this, season, offer](QWidget *parent) { return _seasonContent(season, offer, parent); });
        _column->addWidget(card);
    }
}

// Makes the rows of one season but not yet their episodes. A season with 4 closed qualities of 24
// episodes each creates 4 rows here, and the 24 cells of a row only when that row is opened.
QWidget *DownloadPage::_seasonContent(const QString &season, const Series &offer, QWidget *parent) {
    auto *content = new QWidget(parent);
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(0, 4, 0, 8);
    list->setSpacing(8);
    for (qsizetype i = 0; i < offer.items.size(); ++i)
        list->addWidget(_qualityRow(season, int(i), offer.items[i], content));
    return content;
}

QWidget *DownloadPage::_qualityRow(const QString &season, int position, const Item &item, QWidget *parent) {
    // toggleQuality forms its key from the same two values, so the position has to be the item's
    // index in the offer's list. It also keeps two qualities of one season with equal facts apart.
    const QString key = qualityKey(season, position);
    QWidget *box = panel(QStringLiteral("qualityRow"), kTileColour, 12, parent);
    box->setProperty("qualityKey", key);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(0);
    auto *header = new ToggleHeader(box);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(8, 10, 8, 10);
    row->setSpacing(16);
    row->addWidget(leadingOf(qualityLeading(item), header));
    // Compared with the start of each fact, so it has to match the wording qualityFacts uses. A
    // fact that begins in another way goes into the row at full length.
    const QString description = QStringLiteral("توضیحات : ");
    for (const QString &fact : qualityFacts(item)) {
        QLabel *text = label(fact, StyleConstants::textSubTitle(), header, QStringLiteral("qualityFact"));
        if (fact.startsWith(description)) {
            // A long note must not push the row wider than the page.
            text->setText(text->fontMetrics().elidedText(fact, Qt::ElideRight, kDescriptionWidth));
            // The label now holds only what fits in kDescriptionWidth pixels, so the whole note is
            // kept as a tooltip and as a property.
            text->setToolTip(fact);
            text->setProperty("fullText", fact);
        }
        row->addWidget(text);
    }
    const QString subtype = item.subtype.value_or(QString());
    if (!subtype.isEmpty())
        row->addWidget(subtypeBox(subtype, header));
    row->addStretch(1);
    // The item is captured by value: the episodes are built from it when the row first opens.
    _part(Kind::Quality, key, header, column, box,
          [this, item](QWidget *parent) { return _qualityContent(item, parent); });
    return box;
}

QWidget *DownloadPage::_qualityContent(const Item &item, QWidget *parent) {
    auto *content = new QWidget(parent);
    // CollapsibleBody uses the built widget at once, so an item without episodes still has to give
    // one. It is left empty, without the grid and the two buttons for the whole group.
    if (item.episodes.isEmpty())
        return content;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 4, 8, 12);
    column->setSpacing(12);
    QList<QWidget *> cells;
    for (qsizetype i = 0; i < item.episodes.size(); ++i)
        cells << _episodeCell(item.episodes[i], int(i), content);
    column->addWidget(new EpisodeGrid(cells, content));
    auto *actions = new QHBoxLayout();
    actions->setSpacing(8);
    QPushButton *copyAll = button(copyAllLabel(), false, content, QStringLiteral("copyAllLinks"));
    // Put together once, when the row's content is built, and captured, so a click only copies it.
    const QString all = copyAllText(item);
    connect(copyAll, &QPushButton::clicked, this, [this, all] { copyUrlToClipboard(all); });
    actions->addWidget(copyAll);
    QPushButton *group = button(groupDownloadLabel(), true, content, QStringLiteral("groupDownload"));
    group->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/download.svg"), QSize(18, 18), 2.0)));
    group->setIconSize(QSize(18, 18));
    connect(group, &QPushButton::clicked, this, [this, item] { downloadGroup(item); });
    actions->addWidget(group);
    actions->addStretch(1);
    column->addLayout(actions);
    return content;
}

QWidget *DownloadPage::_episodeCell(const Episode &episode, int position, QWidget *parent) {
    auto *cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("episodeCell"));
    // The Ignored policy here and on the button below lets the surrounding layout decide the
    // width. A long episode label then cannot widen its cell.
    cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QPushButton *play = button(episodeLabel(episode, position), false, cell, QStringLiteral("episodeButton"));
    play->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Replaces the whole style sheet set by button(), so the text colour and border have to be
    // given again along with the new background.
    play->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #2C3644; border: none; "
                                       "border-radius: 10px; padding: 0 8px; }"
                                       "QPushButton:hover { background: #3A4656; }"));
    const QString link = episode.url.value_or(QString());
    connect(play, &QPushButton::clicked, this, [this, link] { launchUrl(link); });
    row->addWidget(play, 1);
    const QString sound = episode.sound.value_or(QString());
    if (!sound.isEmpty()) {
        auto *music = new SoundButton(cell);
        connect(music, &SoundButton::clicked, this, [this, sound] { launchUrl(sound); });
        row->addWidget(music);
    }
    return cell;
}

// Completes a header and adds its body under it. The header must already have its horizontal
// layout with everything else in it, because the arrow is appended last, and without such a layout
// the arrow is not placed. The builder is handed to the body, which calls it on first opening.
CollapsibleBody *DownloadPage::_part(Kind kind, const QString &key, ToggleHeader *header, QVBoxLayout *column,
                                     QWidget *parent, std::function<QWidget *(QWidget *)> build) {
    auto *arrow = new ToggleArrow(header);
    if (auto *row = qobject_cast<QHBoxLayout *>(header->layout()))
        row->addWidget(arrow);
    column->addWidget(header);
    auto *body = new CollapsibleBody(std::move(build), parent);
    body->setProperty("partKey", key);
    column->addWidget(body);
    // An entry is added beside any other with the same key, which lets _toggle reach them all.
    _parts[int(kind)].insert(key, PartView{body, arrow});
    connect(header, &ToggleHeader::clicked, this, [this, kind, key] { _toggle(kind, key); });
    // The state can be ahead of the widgets. If toggleQuality is called for a season that was
    // never opened, the key is marked open though no row exists; when the season is opened and the
    // row is made, it opens here at once, without animation.
    if (_state.isOpen(kind, key)) {
        body->setOpen(true, false);
        arrow->setOpen(true);
    }
    return body;
}

// --- Opening and closing ---------------------------------------------------------

void DownloadPage::toggleSection(const QString &title) {
    _toggle(Kind::Section, title);
}
void DownloadPage::toggleSeason(const QString &season) {
    _toggle(Kind::Season, season);
}
void DownloadPage::toggleQuality(const QString &season, int position) {
    _toggle(Kind::Quality, qualityKey(season, position));
}

// Gives one living body under the key. The result is null when no such part has been built, as for
// a quality row in a season that was never opened.
CollapsibleBody *DownloadPage::body(Kind kind, const QString &key) const {
    for (const PartView &view : _parts[int(kind)].values(key))
        if (view.body)
            return view.body;
    return nullptr;
}

// The state flips once and the result is applied to each part, instead of each part flipping
// itself, so parts under one key cannot drift apart. When no part exists yet, only the state
// changes.
void DownloadPage::_toggle(Kind kind, const QString &key) {
    const bool open = _state.toggle(kind, key);
    // Parts that share a key (two sections with the same title) open and close together.
    for (const PartView &view : _parts[int(kind)].values(key)) {
        if (view.body)
            view.body->setOpen(open);
        if (view.arrow)
            view.arrow->setOpen(open);
    }
}

// --- Links -----------------------------------------------------------------------

void DownloadPage::copyUrlToClipboard(const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    SnackMixin::showSuccess(this, copiedText());
}

DownloadLinkSheet *DownloadPage::sheet() const {
    return _sheet;
}

// Optional for the page. Without a record or with an empty id, no offline entry is announced, the
// sheet shows no note on companions and file names fall back to the ones taken from the links.
void DownloadPage::setTitle(SingleDataModel record, QString titleId) {
    _record = std::move(record);
    _titleId = std::move(titleId);
}

void DownloadPage::_announceOffline(const QStringList &links) const {
    if (!_record || _titleId.isEmpty())
        return;
    // Links for which the record gives no entry are passed over without a message.
    for (const QString &link : links)
        if (std::optional<OfflineEntry> entry = OfflineEntry::fromRecord(*_record, _titleId, link))
            OfflineCatalog::instance().expect(link, std::move(*entry));
}

QString DownloadPage::_fileNameFor(const QString &link, const QString &fallback) const {
    // The queue keeps a link's own name when it says what the file is; this
    // one stands in when the link ends in "720.mp4" or the like.
    if (_record && !_titleId.isEmpty())
        if (const std::optional<OfflineEntry> entry = OfflineEntry::fromRecord(*_record, _titleId, link))
            return entry->suggestedFileName(link);
    return fallback;
}

void DownloadPage::launchUrl(const QString &link) {
    // One sheet at a time: a second tap while it opens or shows does nothing.
    if (_sheetPending || (_sheet && _sheet->isVisible()))
        return;
    // Covers the time between the tap and the sheet's creation, while the access is still being
    // read. The visibility test alone would let two quick taps make two sheets.
    _sheetPending = true;
    // With the page as context, the answer is dropped if the page is gone by then.
    QCoro::connect(readLinkAccess(), this, [this, link](LinkAccess access) {
        _sheetPending = false;
        _showSheet(link, access.allowsInApp());
    });
}

void DownloadPage::_showSheet(const QString &link, bool inAppAllowed) {
    // The sheet can outlive the page, so its callback holds a guarded pointer that turns null and
    // not a bare this.
    const QPointer<DownloadPage> self(this);
    _sheet =
        new DownloadLinkSheet(window(), link, sheetEntries(inAppAllowed), [self, link](SheetEntry entry) {
            if (!self)
                return;
            switch (entry) {
            case SheetEntry::InApp:
                self->_enqueueFromSheet(link);
                // Returns instead of leaving the switch, so the sheet stays up and busy until the
                // queue answers. The other two choices go on to the close below.
                return;
            case SheetEntry::Browser:
                // Only web addresses reach the browser; a refusal is only logged. The sheet closes anyway.
                ExternalLinks::openWebAddress(link);
                break;
            case SheetEntry::Copy:
                self->copyUrlToClipboard(link);
                break;
            }
            if (self->_sheet)
                self->_sheet->close();
        });
    // Set before present(), so the note's line is already part of the sheet when it is shown.
    if (inAppAllowed)
        _noteCompanions(link);
    _sheet->present();
}

void DownloadPage::_noteCompanions(const QString &link) {
    if (!_record || _titleId.isEmpty())
        return;
    const std::optional<OfflineEntry> entry = OfflineEntry::fromRecord(*_record, _titleId, link);
    // A link without an offline entry, or with no companions, leaves the sheet without a note.
    if (!entry || entry->companions.isEmpty())
        return;
    // The captions and the Persian audio come along with an in-app download;
    // their size is asked for while the sheet is up.
    _sheet->setNote(companionNote(std::nullopt));
    // The answer belongs to the sheet that was open when the question was asked. Reading _sheet
    // later could put the size of one link under another.
    const QPointer<DownloadLinkSheet> sheet = _sheet;
    QCoro::connect(CompanionSize::total(*entry), this, [sheet](std::optional<qint64> bytes) {
        if (sheet)
            sheet->setNote(companionNote(bytes));
    });
}

void DownloadPage::_enqueueFromSheet(const QString &link) {
    // Keeps a link from being queued twice from one sheet; setBusy below also disables its
    // entries.
    if (!_sheet || _sheet->isBusy())
        return;
    _sheet->setBusy(true);
    // The catalog hears of the link before the queue does, so a download that starts at once is
    // already expected.
    _announceOffline({link});
    const QPointer<DownloadLinkSheet> sheet = _sheet;
    const QPointer<DownloadPage> self(this);
    // The window is the context of the callback below, so the answer still closes the sheet when
    // the page has been left in the meantime. The page and the sheet are guarded separately
    // because either can go first.
    QWidget *window = this->window();
    QCoro::connect(enqueueOne(enqueuer(), link, _fileNameFor(link, lastPathSegment(link)),
                              isMovieDownload(_dl), _poster),
                   window, [sheet, self, window](std::optional<DownloadManager::EnqueueOutcome> outcome) {
                       // Closed whatever the outcome was; the notice that follows tells success
                       // from failure.
                       if (sheet)
                           sheet->close();
                       const Notice notice = enqueueNotice(outcome);
                       if (self) {
                           if (notice.success)
                               SnackMixin::showSuccess(self, notice.text);
                           else
                               SnackMixin::showError(self, notice.text);
                       } else if (!outcome) {
                           // The page is gone, but a failure is still the user's to know.
                           SnackMixin::showError(window, notice.text);
                       }
                   });
}

// Queues all episodes of one quality without a sheet. The names are settled first, then the access
// is read, then the links are announced and queued one after another.
void DownloadPage::downloadGroup(const Item &item) {
    QList<QueuedLink> links = groupLinks(item);
    // Only a name that says nothing about the file is replaced, and it stays as it is when the
    // record gives no entry for the link.
    for (QueuedLink &link : links)
        if (DownloadFileName::saysNothing(link.fileName))
            link.fileName = _fileNameFor(link.url, link.fileName);
    // Worked out now and captured by value, since the callback runs after this method has
    // returned.
    const bool isMovie = isMovieDownload(_dl);
    const QString poster = _poster;
    QCoro::connect(readLinkAccess(), this, [this, links, isMovie, poster](LinkAccess access) {
        // There is no browser or clipboard choice here, so without in-app access the request ends
        // with a message and nothing is announced or queued.
        if (!access.allowsInApp()) {
            SnackMixin::showError(this, groupRefusedText());
            return;
        }
        QStringList urls;
        for (const QueuedLink &link : links)
            urls << link.url;
        _announceOffline(urls);
        // The page is the context of the notice only: leaving it drops the message, while the
        // coroutine goes on through its links. Success is shown after the last link has been
        // accepted.
        QCoro::connect(enqueueAll(enqueuer(), links, isMovie, poster), this, [this](bool finished) {
            if (finished)
                SnackMixin::showSuccess(this, addedText());
        });
    });
}

#include "moc_download_page.cpp"
