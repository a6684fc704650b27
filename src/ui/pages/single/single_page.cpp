/*
 * Shows one title from its query: a loading or empty notice, or a scrolling page with header,
 * downloads, facts, collection, similar titles and comments. _follow subscribes to the query, and
 * its changes reach _rebuild, which either builds the content or lets _applyRecord replace the
 * parts whose data differ. _record is the page's own copy, which user actions also update after
 * the service answers. Widgets are found again through _actions, _anchors, _tabButtons and
 * _ratingCards, so these are cleared before the widgets they list are built anew. Actions that
 * need an account first await _signedIn.
 */
#include "ui/pages/single/single_page.h"

#include "core/home/resume_decision.h"
#include "core/home/title_summary.h"
#include "core/repositories/single/single_actions.h"
#include "core/repositories/single/single_data_provider.h"
#include "core/repositories/single/single_page_rules.h"
#include "core/store/jwt_token_helper.h"
#include "ui/controls/brand_mark.h"
#include "ui/controls/network_image.h"
#include "ui/controls/svg_icon.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_bar.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/navigation/route_navigator.h"
#include "ui/navigation/route_table.h"
#include "ui/pages/home/home_items_widget1.h"
#include "ui/pages/home/home_items_widget2.h"
#include "ui/pages/single/information_panel.h"
#include "ui/pages/single/rating_stars.h"
#include "ui/shell/screen_registry.h"
#include "ui/shell/shell_state.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One factory for the whole process, empty until the setter below fills it. It is returned by
// reference so that the setter can assign to it, and callers test it before calling.
SinglePage::SectionFactory &downloadFactory() {
    static SinglePage::SectionFactory factory;
    return factory;
}
SinglePage::SectionFactory &commentsFactory() {
    static SinglePage::SectionFactory factory;
    return factory;
}

// The bookmark button has no label, so it is stored in _actions under this fixed key; the other
// buttons use their Persian label.
const QString kBookmark = QStringLiteral("bookmark");

// A white icon drawn in another colour.
QPixmap tinted(const QString &asset, QSize size, const QColor &colour) {
    QPixmap pixmap = SvgIcon::pixmap(asset, size, 2.0);
    QPainter painter(&pixmap);
    // SourceIn keeps the icon's transparency and takes the colour from the fill, so the shape
    // stays and its original colour does not matter.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return pixmap;
}

QLabel *text(const QString &value, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(value, parent);
    style.applyTo(label);
    return label;
}

// The cover behind the header, darkened from the bottom and from the left so
// the texts stay readable.
class HeaderFrame : public QWidget {
public:
    // The cover and its shade are plain children outside the header's layout, created before the
    // other contents so that they lie beneath them. The shade is painted from eventFilter, which
    // saves a class of its own.
    HeaderFrame(const QString &cover, QWidget *parent) : QWidget(parent), _cover(new NetworkImage(this)) {
        setObjectName(QStringLiteral("SingleHeader"));
        _cover->setCornerRadius(24);
        _cover->setSource(cover);
        _cover->lower();
        _shade = new QWidget(this);
        // The shade covers the whole header, so it must let the mouse through.
        _shade->setAttribute(Qt::WA_TransparentForMouseEvents);
        _shade->installEventFilter(this);
    }

protected:
    // No layout manages the cover and the shade, so both are fitted to the frame by hand here.
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        _cover->setGeometry(rect());
        _shade->setGeometry(rect());
        _cover->lower();
        _shade->stackUnder(children().size() > 2 ? qobject_cast<QWidget *>(children().at(2)) : _shade);
    }
    // Paints two gradients over each other, clipped to the cover's corner radius of 24. The first
    // runs from alpha 60 at the top to 250 at the bottom; the second from 200 at the left to 40 at
    // 60 percent of the width and stays at 40 beyond. Changing the cover's radius means changing
    // the clip too.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == _shade && event->type() == QEvent::Paint) {
            QPainter painter(_shade);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(_shade->rect()), 24, 24);
            painter.setClipPath(clip);
            QLinearGradient bottom(0, 0, 0, _shade->height());
            bottom.setColorAt(0.0, QColor(1, 1, 2, 60));
            bottom.setColorAt(1.0, QColor(1, 1, 2, 250));
            painter.fillRect(_shade->rect(), bottom);
            QLinearGradient side(0, 0, _shade->width(), 0);
            side.setColorAt(0.0, QColor(1, 1, 2, 200));
            side.setColorAt(0.6, QColor(1, 1, 2, 40));
            painter.fillRect(_shade->rect(), side);
            // True ends the event here, so the shade's own paint handler does not run.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    NetworkImage *_cover;
    QWidget *_shade;
};

// The poster with the dub and subtitle badges at one corner and the online
// badge at the other.
QWidget *posterCard(const SingleDataModel &record, QSize size, QWidget *parent) {
    auto *poster = new NetworkImage(parent);
    poster->setObjectName(QStringLiteral("posterCard"));
    poster->setFixedSize(size);
    poster->setCornerRadius(16);
    poster->setSource(record.poster.value_or(QString()));
    // Places one badge directly on the poster by position, without a layout. The poster has a
    // fixed size, so the positions stay right.
    auto badge = [&](const QString &icon, const QString &colour, QPoint at) {
        auto *label = new QLabel(poster);
        label->setFixedSize(28, 28);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(colour));
        label->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/") + icon, QSize(18, 18), 2.0));
        label->move(at);
    };
    // The badge is 28 wide and keeps 8 from the edge, together 36. On a poster 240 wide it starts
    // at 204 and ends at 232.
    const int right = size.width() - 36;
    if (record.isDubbed())
        badge(QStringLiteral("badge-dub.svg"), QStringLiteral("#FF437E"), QPoint(right, 8));
    // Under a dub badge the subtitle badge moves down to 40, which is 8 + 28 and a gap of 4; alone
    // it takes the top place at 8.
    if (record.isSubtitled())
        badge(QStringLiteral("badge-sub.svg"), QStringLiteral("#34A853"), QPoint(right, record.isDubbed() ? 40 : 8));
    if (record.isOnlinePlayable())
        badge(QStringLiteral("badge-online.svg"), QStringLiteral("#1E88E5"), QPoint(8, 8));
    return poster;
}

} // namespace

// The factories are read while content is being built. Setting one does not redraw a page that is
// already showing, so it has to be set before the page is built.
void SinglePage::setDownloadSectionFactory(SectionFactory factory) { downloadFactory() = std::move(factory); }
void SinglePage::setCommentsSectionFactory(SectionFactory factory) { commentsFactory() = std::move(factory); }

// The tabs start without the collection entry, because the record is not known yet; _rebuild adds
// it when the record has a collection.
SinglePage::SinglePage(QString titleId, QWidget *parent)
    : QWidget(parent), _titleId(std::move(titleId)), _tabs(SinglePageRules::tabLabels(false)),
      _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SinglePage"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _follow();
}

// The watch is stored in the page so that it lasts as long as the page does. The direct call to
// _rebuild at the end is needed because the query may already hold a record, in which case no
// change would be announced.
void SinglePage::_follow() {
    Query<SingleDataModel> &query = singleDataProvider(_titleId);
    _watch = query.watch();
    connect(query.notifier(), &StateNotifier::changed, this, &SinglePage::_rebuild);
    _rebuild();
}

// Chooses between keeping what is shown, updating it in place and replacing it whole. Content that
// shows a title survives everything except a ready answer without a title, which falls through to
// the empty notice.
void SinglePage::_rebuild() {
    const Query<SingleDataModel> &query = singleDataProvider(_titleId);
    // A refetch (the player refreshes the record while this page waits
    // underneath) keeps the last record on screen, and a failed one too.
    if (_content == Content::Title && _contentWidget && query.state() != LoadState::Ready)
        return;
    // With a title already on screen, a new record goes through _applyRecord, so the sections that
    // did not change keep their widgets and state.
    if (_content == Content::Title && _contentWidget && query.value() && query.value()->hasTitle()) {
        _applyRecord(*query.value());
        return;
    }
    // Any state other than Failed or Ready counts as loading. A ready query without a usable title
    // is shown as empty, the same as a failed one.
    Content content = Content::Loading;
    if (query.state() == LoadState::Failed)
        content = Content::Empty;
    else if (query.state() == LoadState::Ready)
        content = query.value() && query.value()->hasTitle() ? Content::Title : Content::Empty;
    if (content == Content::Title) {
        // The record is copied first, because _buildContent and the tab bar read _record and
        // _tabs.
        _record = *query.value();
        if (!_record->collection.isEmpty() && !_tabs.contains(QStringLiteral("کالکشن")))
            _tabs = SinglePageRules::tabLabels(true);
    }
    _content = content;
    _replaceShown([this, content] {
        return content == Content::Loading ? LoadingMixin::entryLoading(this)
               : content == Content::Empty ? LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), this)
                                           : _buildContent(*_record);
    });
}

// Replaces everything the page shows with the widget that build returns. The offset is read before
// build runs, because _buildContent points _scroll at the new, unscrolled area.
void SinglePage::_replaceShown(const std::function<QWidget *()> &build) {
    // A redraw keeps the reader where they were.
    const int offset = _scroll ? _scroll->verticalScrollBar()->value() : 0;
    if (_shown) {
        // deleteLater leaves the old widget alive until the event loop runs, so it is hidden now
        // and is not seen beside the new one.
        _shown->hide();
        _shown->deleteLater();
    }
    _shown = build();
    _layout->addWidget(_shown);
    _shown->show();
    if (offset > 0)
        QTimer::singleShot(0, this, [this, offset] {
            if (_scroll)
                _scroll->verticalScrollBar()->setValue(offset);
        });
}

// Puts replacement into the layout position of old and points the caller's member at it. The
// replacement belongs to this method from the call on: when the old widget or its layout is gone,
// it is deleted here and the member is left as it was.
void SinglePage::_swap(QPointer<QWidget> &old, QWidget *replacement) {
    if (!old || !old->parentWidget() || !old->parentWidget()->layout()) {
        delete replacement;
        return;
    }
    QLayout *column = old->parentWidget()->layout();
    // replaceWidget hands the layout item of the old widget back to the caller, who has to delete
    // it.
    delete column->replaceWidget(old, replacement);
    old->hide();
    old->deleteLater();
    // old is a reference to the page's member, so later updates find the new widget. A widget
    // created under a visible parent starts hidden, hence the show.
    old = replacement;
    replacement->show();
}

void SinglePage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The header is sized from the window and the page (side menu open or
    // not): follow a real change once the resizing settles.
    if (!_header || _headerRefreshPending || (window()->size() == _headerWindowSize && size() == _headerPageSize))
        return;
    // One timer at a time: resize events that arrive while it is pending return above. After 150
    // ms the sizes are compared again, so a window that was dragged and returned to its old size
    // does not get a new header.
    _headerRefreshPending = true;
    QTimer::singleShot(150, this, [this] {
        // Cleared before the comparison, so that the next resize can start a new timer.
        _headerRefreshPending = false;
        if (window()->size() != _headerWindowSize || size() != _headerPageSize)
            _replaceHeader();
    });
}

// Builds the header again from _record with the current sizes. The sections below stay, and
// _anchors is not cleared because the widgets it lists lie outside the header.
void SinglePage::_replaceHeader() {
    if (!_header || !_record)
        return;
    // Clearing has to come before _buildHeader, which fills these collections again; clearing
    // afterwards would lose the new buttons.
    _actions.clear();
    _tabButtons.clear();
    _ratingCards.clear();
    // These are the sizes resizeEvent compares with, so they must describe the header that is
    // about to be built.
    _headerWindowSize = window()->size();
    _headerPageSize = size();
    _swap(_header, _buildHeader(*_record, _header->parentWidget()));
}

// Compares the new record with the shown one part by part and rebuilds the parts that differ. The
// old record is copied first, since _record is overwritten before the comparisons and the builders
// read the new one from it. The comments widget has no comparison here and stays until the whole
// content is built again.
void SinglePage::_applyRecord(const SingleDataModel &next) {
    const SingleDataModel previous = *_record;
    _record = next;
    if (previous.collection.isEmpty() != next.collection.isEmpty()) {
        // A section comes or goes: the tabs change too.
        _tabs = SinglePageRules::tabLabels(!next.collection.isEmpty());
        // Building the whole content also refreshes the parts compared below, so the method can
        // return straight afterwards.
        _replaceShown([this] { return _buildContent(*_record); });
        return;
    }
    // What the user changes (bookmark, rating) changes in place; anything
    // else of the header builds the header again.
    const auto headerOf = [](SingleDataModel record) {
        // The lambda takes its record by value, so the resets touch a copy. A field reset here no
        // longer counts as a header change; one that is not listed does, even if the header does
        // not draw it, such as the related titles.
        record.isMark.reset();
        record.starRate.reset();
        record.starVotes.reset();
        record.dl.reset();
        return record;
    };
    if (headerOf(previous) != headerOf(next)) {
        _replaceHeader();
    } else {
        // The button is repainted without a new header, so the other header widgets keep their
        // state.
        if (previous.isMarked() != next.isMarked())
            if (QPushButton *bookmark = _actions.value(kBookmark))
                _showMark(bookmark, next.isMarked());
        // submitRating has already stored the service's numbers in _record, so a refetch that
        // brings the same numbers changes nothing here.
        if (previous.starRate != next.starRate || previous.starVotes != next.starVotes)
            _applyRating();
    }
    // Without an earlier picker there is no place to swap into, so this step is skipped. A factory
    // that returns null leaves the old picker on screen.
    if (previous.dl != next.dl && _picker) {
        QWidget *picker = downloadFactory() ? downloadFactory()(next, _titleId) : nullptr;
        if (picker)
            _swap(_picker, picker);
    }
    // The fields reset here can change without a new information panel. Once the panel starts to
    // show one of them, its reset has to go, or the panel would keep the old value.
    const auto informationOf = [](SingleDataModel record) {
        record.isMark.reset();
        record.starRate.reset();
        record.starVotes.reset();
        record.playCurrent.reset();
        record.commentCount.reset();
        record.dl.reset();
        record.related.clear();
        record.collection.clear();
        return record;
    };
    if (informationOf(previous) != informationOf(next) && _information)
        _swap(_information, new InformationPanel(next, _information->parentWidget()));
    // Both collections are empty or both filled at this point, because a change between the two
    // returned above. The row is therefore swapped under its existing heading.
    if (previous.collection != next.collection && _collectionRow) {
        QList<TitleSummary> items;
        for (const Related &entry : next.collection)
            items << TitleSummary::from(entry);
        _swap(_collectionRow, new HomeItemsWidget1(items, _collectionRow->parentWidget()));
    }
    if (previous.related != next.related && _relatedRow) {
        QList<TitleSummary> related;
        for (const Related &entry : next.related)
            related << TitleSummary::from(entry);
        _swap(_relatedRow, new HomeItemsWidget2(related, _relatedRow->parentWidget()));
    }
}

// Builds the scrolling page from top to bottom and fills the collections that other methods
// search. The caller puts the returned scroll area into the page's layout.
QWidget *SinglePage::_buildContent(const SingleDataModel &record) {
    // These may still list widgets of the previous content, and _buildRatingCards and _buildTabBar
    // append to their lists instead of replacing them.
    _actions.clear();
    _anchors.clear();
    _tabButtons.clear();
    _ratingCards.clear();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("singleScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _scroll = scroll;
    auto *content = new QWidget(scroll);
    // _rebuild takes a set _contentWidget together with Content::Title as the sign that a title is
    // on screen and can be updated in place.
    _contentWidget = scroll;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 0, 24, 32);
    column->setSpacing(16);

    // Recorded before the header is built, so that the first resize after this has something to
    // compare with.
    _headerWindowSize = window()->size();
    _headerPageSize = size();
    _header = _buildHeader(record, content);
    column->addWidget(_header);

    // The download section (built by its own library when this build has it).
    auto *download = new QWidget(content);
    // The section widget is added even when there is no picker, so the download tab still has an
    // anchor to scroll to.
    download->setObjectName(QStringLiteral("downloadSection"));
    auto *downloadColumn = new QVBoxLayout(download);
    downloadColumn->setContentsMargins(0, 0, 0, 0);
    if (downloadFactory())
        if (QWidget *picker = downloadFactory()(record, _titleId)) {
            downloadColumn->addWidget(picker);
            _picker = picker;
        }
    // The key has to equal the tab's label, because selectTab looks the anchor up by the text in
    // _tabs.
    _anchors.insert(QStringLiteral("دانلود"), download);
    column->addWidget(download);

    // The first text is the tab label that serves as anchor key, the second the heading on screen.
    // They are equal here but differ for the similar titles further down.
    _section(column, content, QStringLiteral("اطلاعات بیشتر"), QStringLiteral("اطلاعات بیشتر"));
    _information = new InformationPanel(record, content);
    column->addWidget(_information);

    if (!record.collection.isEmpty()) {
        QWidget *heading = _section(column, content, QStringLiteral("کالکشن"), QStringLiteral("کالکشن"));
        auto *all = new QPushButton(QStringLiteral("مشاهده همه"), heading);
        all->setObjectName(QStringLiteral("collectionAll"));
        all->setFont(StyleConstants::textButton().font);
        all->setCursor(Qt::PointingHandCursor);
        all->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: 1px solid "
                                          "#FF437E; border-radius: 10px; padding: 6px 12px; }"));
        // _section ends its row with a stretch, so a widget added now lands at the far end of the
        // heading.
        heading->layout()->addWidget(all);
        const QString collectionId = record.collectionId ? QString::number(*record.collectionId) : QString();
        const QString title = record.titleEn.value_or(QString());
        // The id and the title are copied into the handler, as the record behind the reference can
        // be replaced before the click.
        connect(all, &QPushButton::clicked, this, [collectionId, title] {
            SinglePageRules::InfoLink link;
            link.kind = SinglePageRules::InfoLink::Kind::Search;
            link.searchParams.insert(QStringLiteral("collection_id"), collectionId);
            InformationPanel::follow(link, title);
        });
        QList<TitleSummary> items;
        for (const Related &entry : record.collection)
            items << TitleSummary::from(entry);
        _collectionRow = new HomeItemsWidget1(items, content);
        column->addWidget(_collectionRow);
    }

    _section(column, content, QStringLiteral("مشابه"), QStringLiteral("پیشنهاد میکنیم تماشا کنید"));
    QList<TitleSummary> related;
    for (const Related &entry : record.related)
        related << TitleSummary::from(entry);
    _relatedRow = new HomeItemsWidget2(related, content);
    column->addWidget(_relatedRow);

    // The heading and its anchor exist without a comments widget too, so the comments tab has a
    // target in either case.
    _section(column, content, QStringLiteral("دیدگاه ها"), QStringLiteral("دیدگاه ها"));
    if (commentsFactory())
        if (QWidget *comments = commentsFactory()(record, _titleId))
            column->addWidget(comments);
    column->addStretch(1);
    // The content gets its layout and widgets before it is handed over, and the scroll area owns
    // it from then on.
    scroll->setWidget(content);
    return scroll;
}

// Adds a heading row and registers it as the scroll target of the given tab. The row is returned
// so that a caller can add to it, as the collection does with its button.
QWidget *SinglePage::_section(QVBoxLayout *column, QWidget *parent, const QString &tab, const QString &heading) {
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("sectionHeading"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 12, 0, 0);
    line->addWidget(text(heading, StyleConstants::textSemiHeader(), row));
    line->addStretch(1);
    _anchors.insert(tab, row);
    column->addWidget(row);
    return row;
}

QWidget *SinglePage::_buildHeader(const SingleDataModel &record, QWidget *parent) {
    // The header's measures come from the window, not from the page. A window of 1600 by 900 gives
    // a poster of 304 by 423, and resizeEvent has the header rebuilt when the window changes.
    const QSize window = this->window()->size();
    auto *header = new HeaderFrame(record.cover.value_or(QString()), parent);
    // The header leaves 250 pixels of the window's height free but does not go below 420: a height
    // of 900 gives 650, while 600 gives 420 instead of 350.
    header->setFixedHeight(qMax(420, window.height() - 250));
    auto *outer = new QVBoxLayout(header);
    outer->setContentsMargins(24, 24, 24, 0);
    outer->setSpacing(12);
    auto *row = new QHBoxLayout();
    row->setSpacing(24);

    // Right to left: poster, middle column, ratings at the far (left) edge.
    row->addWidget(posterCard(record, QSize(qRound(window.width() * 0.19), qRound(window.height() * 0.47)), header),
                   0, Qt::AlignTop);
    auto *middle = new QWidget(header);
    middle->setObjectName(QStringLiteral("headerDetails"));
    // A dark backing under the texts: a cover's own lettering must never
    // run through the title and the plot.
    middle->setAttribute(Qt::WA_StyledBackground, true);
    middle->setStyleSheet(QStringLiteral("QWidget#headerDetails { background: rgba(1, 1, 2, 170); border-radius: 16px; }"));
    // While openingMenuProvider holds true the texts get half of the window's width, otherwise 55
    // percent: 800 or 880 pixels at 1600. The value is read at build time, and a later change
    // takes effect with the next header.
    const double share = openingMenuProvider().value() ? 0.50 : 0.55;
    middle->setMaximumWidth(qRound(window.width() * share));
    auto *details = new QVBoxLayout(middle);
    details->setContentsMargins(16, 14, 16, 14);
    details->setSpacing(10);
    const QString title = record.title.value_or(QString());
    auto *name = text(title.isEmpty() ? QStringLiteral(" ") : title, StyleConstants::textHeader(), middle);
    name->setObjectName(QStringLiteral("singleTitle"));
    name->setWordWrap(true);
    details->addWidget(name);
    details->addWidget(text(record.titleFa.value_or(QString()) + QStringLiteral("  (") +
                                record.release.value_or(QString()) + QStringLiteral(")"),
                            StyleConstants::textSubTitleSemiWhite(), middle));
    auto *genres = new QHBoxLayout();
    genres->setSpacing(6);
    genres->addWidget(text(QStringLiteral("ژانر:"), StyleConstants::textSubTitleBold(), middle));
    for (const Age &genre : record.genre) {
        auto *chip = new QPushButton(genre.text.value_or(QString()), middle);
        chip->setObjectName(QStringLiteral("genreChip"));
        chip->setFont(StyleConstants::textCaptionBold().font);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #33FFFFFF; border: none; "
                                           "border-radius: 10px; padding: 4px 10px; }"));
        // The link and its title are worked out now and copied into the handler, which therefore
        // does not depend on the record's lifetime.
        const SinglePageRules::InfoLink link = SinglePageRules::genreLink(record, genre);
        const QString chipTitle = SinglePageRules::genreTitle(genre);
        connect(chip, &QPushButton::clicked, this, [this, link, chipTitle] {
            // Deferred as in InformationPanel, so the new screen opens after the chip has finished
            // its click.
            QTimer::singleShot(0, this, [link, chipTitle] { InformationPanel::follow(link, chipTitle); });
        });
        genres->addWidget(chip);
    }
    genres->addStretch(1);
    details->addLayout(genres);
    auto *plot = text(record.plot.value_or(QString()), StyleConstants::textSubTitle(), middle);
    plot->setWordWrap(true);
    plot->setObjectName(QStringLiteral("singlePlot"));
    details->addWidget(plot);
    // The update note comes first, then the further description. Empty ones are skipped, as they
    // would otherwise leave an empty coloured box.
    for (const QString &note : {record.update.value_or(QString()), record.moreDescription.value_or(QString())}) {
        if (note.isEmpty())
            continue;
        auto *box = text(note, StyleConstants::textCaption(), middle);
        box->setObjectName(QStringLiteral("noteBox"));
        box->setWordWrap(true);
        box->setStyleSheet(QStringLiteral("QLabel#noteBox { background: #26FFFFFF; border-radius: 10px; padding: 8px; }"));
        details->addWidget(box);
    }
    details->addWidget(_buildActions(record, middle));
    details->addStretch(1);
    // The middle column takes the spare width up to its maximum, while the poster and the ratings
    // keep their fixed widths.
    row->addWidget(middle, 1);
    row->addWidget(_buildRatings(record, header), 0, Qt::AlignTop);
    outer->addLayout(row, 1);
    // The tab bar is part of the header, so replacing the header makes new tab buttons as well.
    outer->addWidget(_buildTabBar(record, header));
    return header;
}

// Builds the button row to suit the record. Titles that can be played online get their play
// buttons first; download and bookmark follow for every title, and the trailer button appears when
// the record has an address for it.
QWidget *SinglePage::_buildActions(const SingleDataModel &record, QWidget *parent) {
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(10);
    // Creates a button, adds it to the row and registers it. The key is separate from the label
    // because the bookmark button and the narrow download button show no text but still have to be
    // found.
    auto add = [&](const QString &key, const QString &label, const QString &icon, bool pink) {
        auto *button = new QPushButton(label, bar);
        button->setObjectName(QStringLiteral("action"));
        if (!icon.isEmpty()) {
            button->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/") + icon, QSize(20, 20), 2.0)));
            button->setIconSize(QSize(20, 20));
        }
        button->setFont(StyleConstants::textSubTitleBold().font);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(46);
        button->setStyleSheet(pink ? QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                                    "border-radius: 12px; padding: 0 16px; }")
                                   : QStringLiteral("QPushButton { color: white; background: #33FFFFFF; border: none; "
                                                    "border-radius: 12px; padding: 0 16px; }"));
        _actions.insert(key, button);
        row->addWidget(button);
        return button;
    };
    const bool online = record.isOnlinePlayable();
    if (online && record.isSeries()) {
        // The mode goes to the season chooser as a parameter: "choose" from this button and
        // "playLast" from the one for the last episode.
        connect(add(QStringLiteral("تماشای کل"), QStringLiteral("تماشای کل"), QStringLiteral("play.svg"), true),
                &QPushButton::clicked, this, [this] { _openSeasonChooser(QStringLiteral("choose")); });
    }
    if (online && record.type == QLatin1String("movie")) {
        connect(add(QStringLiteral("تماشای آنلاین"), QStringLiteral("تماشای آنلاین"), QStringLiteral("play.svg"), true),
                &QPushButton::clicked, this, [this] { playOnline(); });
    }
    if (online && record.isSeries()) {
        connect(add(QStringLiteral("تماشای آخرین قسمت"), QStringLiteral("تماشای آخرین قسمت"), QString(), false),
                &QPushButton::clicked, this, [this] { _openSeasonChooser(QStringLiteral("playLast")); });
    }
    // With the menu value true and a window below 1377, the download button drops its text and
    // shrinks from 130 to 50 pixels. At 1376 it is narrow, at 1377 it is not.
    const bool narrow = openingMenuProvider().value() && window()->width() < 1377;
    QPushButton *download = add(QStringLiteral("دانلود"), narrow ? QString() : QStringLiteral("دانلود"),
                                QStringLiteral("download.svg"), false);
    download->setFixedWidth(narrow ? 50 : 130);
    connect(download, &QPushButton::clicked, this, [this] {
        // The order matters. selectTab marks the first tab and starts a scroll to its section; the
        // scroll to 200 started next takes over, because Qt stops a running property animation
        // when another starts on the same property.
        selectTab(0);
        _scrollTo(200, 150, QEasingCurve::InCubic);
    });
    QPushButton *bookmark = add(kBookmark, QString(), QString(), false);
    bookmark->setFixedWidth(50);
    bookmark->setIconSize(QSize(20, 20));
    // Sets the icon and the colours, which the call to add left out or filled with defaults.
    _showMark(bookmark, record.isMarked());
    connect(bookmark, &QPushButton::clicked, this, [this] { toggleBookmark(); });
    const QString trailer = record.trailerUrl.value_or(QString());
    if (!trailer.isEmpty()) {
        const QString movieName = record.titleEn.value_or(QString());
        connect(add(QStringLiteral("نمایش تریلر"), QStringLiteral("نمایش تریلر"), QStringLiteral("video.svg"), false),
                &QPushButton::clicked, this, [this, trailer, movieName] {
                    // The navigator and the route are looked up at click time. If either is
                    // missing, the click leaves a debug line and does nothing else.
                    RouteNavigator *navigator = RouteNavigator::of(this);
                    if (!navigator || !RouteTable::hasBuilder(Routes::trailer)) {
                        qDebug().noquote() << "The trailer player is not available in this build";
                        return;
                    }
                    navigator->push(Routes::trailer, {{QStringLiteral("data"), trailer},
                                                      {QStringLiteral("movieName"), movieName}});
                });
    }
    row->addStretch(1);
    return bar;
}

// Sets the whole look of the button for one state, so it can be called repeatedly on the same
// button. The header build, _applyRecord and toggleBookmark all go through here and stay alike.
void SinglePage::_showMark(QPushButton *bookmark, bool marked) {
    bookmark->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/") +
                                                (marked ? QStringLiteral("bookmark-filled.svg") : QStringLiteral("save-2.svg")),
                                            QSize(20, 20), 2.0)));
    bookmark->setStyleSheet(marked ? QStringLiteral("QPushButton { background: #33FF437E; border: 1px solid #FF437E; "
                                                    "border-radius: 12px; }")
                                   : QStringLiteral("QPushButton { color: white; background: #33FFFFFF; border: none; "
                                                    "border-radius: 12px; padding: 0 16px; }"));
}

// Kept apart from the rest of the ratings column so that _applyRating can swap the cards while the
// stars stay. It appends to _ratingCards, so a caller that replaces cards has to clear that list
// first.
QWidget *SinglePage::_buildRatingCards(const SingleDataModel &record, QWidget *parent) {
    auto *grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("ratingCards"));
    auto *cards = new QGridLayout(grid);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(8);
    const QList<SinglePageRules::RatingCard> list = SinglePageRules::ratingCards(record);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SinglePageRules::RatingCard &card = list[i];
        auto *box = new QWidget(grid);
        box->setObjectName(QStringLiteral("ratingCard"));
        box->setAttribute(Qt::WA_StyledBackground);
        // The selector names the card itself, so the labels inside do not pick up its background
        // and corners.
        box->setStyleSheet(QStringLiteral("QWidget#ratingCard { background: #B3161D27; border-radius: 12px; }"));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(10, 6, 10, 6);
        inner->setSpacing(0);
        inner->addWidget(BrandMark::label(BrandMark::forScoreSource(card.source), 16, box));
        // The score large, its "/10" small beside it, read left to right.
        auto *scoreLine = new QWidget(box);
        scoreLine->setLayoutDirection(Qt::LeftToRight);
        auto *scoreRow = new QHBoxLayout(scoreLine);
        scoreRow->setContentsMargins(0, 0, 0, 0);
        scoreRow->setSpacing(1);
        auto *score = text(card.score, StyleConstants::textTitle(), scoreLine);
        score->setObjectName(QStringLiteral("ratingScore"));
        scoreRow->addWidget(score, 0, Qt::AlignBottom);
        if (card.outOfTen) {
            auto *outOf = text(QStringLiteral("/10"), StyleConstants::textCaptionSemiWhite(), scoreLine);
            outOf->setObjectName(QStringLiteral("ratingOutOf"));
            scoreRow->addWidget(outOf, 0, Qt::AlignBottom);
        }
        scoreRow->addStretch(1);
        inner->addWidget(scoreLine);
        if (!card.votes.isEmpty())
            inner->addWidget(text(card.votes + QStringLiteral(" رای"), StyleConstants::textMinSemiWhite(), box));
        // Two cards to a line: the fourth one, i = 3, goes to row 1, column 1.
        cards->addWidget(box, int(i / 2), int(i % 2));
        _ratingCards << box;
    }
    return grid;
}

// Shows the rating now in _record. The cards are built anew, but the stars widget is kept, because
// a new one would start at its final value without moving.
void SinglePage::_applyRating() {
    _ratingCards.clear();
    if (_ratingCardsBox)
        _swap(_ratingCardsBox, _buildRatingCards(*_record, _ratingCardsBox->parentWidget()));
    // The stars move to the service's new score with their own animation.
    if (_stars)
        _stars->setValue(SinglePageRules::initialStars(*_record));
}

// Builds the column of cards and stars with the optional top-list badge and award line under them.
// It also sets the members that _applyRating works on later.
QWidget *SinglePage::_buildRatings(const SingleDataModel &record, QWidget *parent) {
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("ratingsColumn"));
    // The width is 10 * (22 + 4) = 260, just above the 256 that the stars need without a gap after
    // the last one.
    column->setFixedWidth(AnimatedRatingStars::kCount * (AnimatedRatingStars::kStar + AnimatedRatingStars::kGap));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _ratingCardsBox = _buildRatingCards(record, column);
    layout->addWidget(_ratingCardsBox);
    _stars = new AnimatedRatingStars(SinglePageRules::initialStars(record), column);
    // rated comes from taps and not from setValue, so the update in _applyRating does not ask the
    // user to confirm a rating.
    connect(_stars, &AnimatedRatingStars::rated, this, &SinglePage::_rate);
    layout->addWidget(_stars);
    // A record without a top-list place gives no badge, and the line is left out.
    if (const auto badge = SinglePageRules::topBadge(record)) {
        auto *line = new QHBoxLayout();
        auto *circle = text(QString::number(badge->position), StyleConstants::textCaptionBold(), column);
        circle->setFixedSize(32, 32);
        circle->setAlignment(Qt::AlignCenter);
        circle->setStyleSheet(QStringLiteral("background: #F5C518; color: #010102; border-radius: 16px;"));
        line->addWidget(circle);
        _topBadge = text(badge->text, StyleConstants::textCaptionBold(), column);
        line->addWidget(_topBadge);
        line->addStretch(1);
        layout->addLayout(line);
    }
    // oscar may be missing; comparing with true treats missing and false alike.
    if (record.oscar == true) {
        auto *line = new QHBoxLayout();
        auto *icon = new QLabel(column);
        icon->setPixmap(tinted(QStringLiteral("assets/images/trophy.svg"), QSize(22, 22), QColor::fromRgba(0xFFF5C518)));
        line->addWidget(icon);
        line->addWidget(text(record.oscarText.value_or(QString()), StyleConstants::textCaptionBold(), column));
        line->addStretch(1);
        layout->addLayout(line);
    }
    layout->addStretch(1);
    return column;
}

// Makes one button per entry of _tabs, in the same order. selectTab and _styleTabs depend on that,
// since they use one index for both lists.
QWidget *SinglePage::_buildTabBar(const SingleDataModel &record, QWidget *parent) {
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("singleTabs"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    const QMap<QString, QString> icons{{QStringLiteral("دانلود"), QStringLiteral("download.svg")},
                                       {QStringLiteral("اطلاعات بیشتر"), QStringLiteral("info-circle.svg")},
                                       {QStringLiteral("دیدگاه ها"), QStringLiteral("messages.svg")},
                                       {QStringLiteral("مشابه"), QStringLiteral("movie.svg")},
                                       {QStringLiteral("کالکشن"), QStringLiteral("category.svg")}};
    const QString badge = SinglePageRules::commentBadge(record);
    for (int i = 0; i < _tabs.size(); ++i) {
        auto *tab = new QPushButton(_tabs[i], bar);
        tab->setObjectName(QStringLiteral("singleTab"));
        tab->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/") + icons.value(_tabs[i]), QSize(18, 18), 2.0)));
        tab->setFont(StyleConstants::textSubTitleBold().font);
        tab->setCursor(Qt::PointingHandCursor);
        // The index stays right for the button's lifetime: where _tabs changes, the whole content
        // is built again, and the tab bar with it.
        connect(tab, &QPushButton::clicked, this, [this, i] { selectTab(i); });
        _tabButtons << tab;
        if (_tabs[i] != QStringLiteral("دیدگاه ها") || badge.isEmpty()) {
            row->addWidget(tab);
        } else {
            // The count stands right beside its own tab, not halfway to the next one.
            auto *pair = new QWidget(bar);
            pair->setObjectName(QStringLiteral("commentTab"));
            auto *pairRow = new QHBoxLayout(pair);
            pairRow->setContentsMargins(0, 0, 0, 0);
            pairRow->setSpacing(4);
            // The button was created under the bar, so it moves into the pair together with its
            // count. An empty count takes the plain branch above.
            tab->setParent(pair);
            pairRow->addWidget(tab);
            _commentBadge = text(badge, StyleConstants::textMinBold(), pair);
            _commentBadge->setObjectName(QStringLiteral("commentBadge"));
            _commentBadge->setAlignment(Qt::AlignCenter);
            _commentBadge->setMinimumWidth(20);
            _commentBadge->setFixedHeight(18);
            _commentBadge->setStyleSheet(QStringLiteral("background: #FF437E; border-radius: 9px; padding: 1px 5px;"));
            pairRow->addWidget(_commentBadge, 0, Qt::AlignVCenter);
            row->addWidget(pair);
        }
    }
    row->addStretch(1);
    // A rebuilt header keeps the user's tab. If the tabs have become fewer and the old index no
    // longer fits, such as index 4 with four tabs left, the first one is marked.
    _styleTabs(_selectedTab < _tabs.size() ? _selectedTab : 0);
    return bar;
}

// Marks the tab and scrolls to the widget registered under its label. An index outside the list is
// ignored, and a tab without an anchor is marked without scrolling.
void SinglePage::selectTab(int index) {
    if (index < 0 || index >= _tabs.size())
        return;
    _styleTabs(index);
    // A tap on the selected tab scrolls to its section again.
    if (!_scroll)
        return;
    // The position is measured inside the scrolled content, so it does not depend on the current
    // offset: a section 900 pixels down gives 900 from wherever the reader is.
    if (QWidget *anchor = _anchors.value(_tabs[index]))
        _scrollTo(anchor->mapTo(_scroll->widget(), QPoint(0, 0)).y(), 300, QEasingCurve::OutCubic);
}

// Stores the selection, which _buildTabBar reads when it makes new buttons, and restyles the
// existing ones. Unselected tabs have a transparent border of the same 2 pixels, so the text does
// not move when the mark changes.
void SinglePage::_styleTabs(int index) {
    _selectedTab = index;
    for (int i = 0; i < _tabButtons.size(); ++i) {
        if (!_tabButtons[i])
            continue;
        _tabButtons[i]->setStyleSheet(
            i == index ? QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: none; "
                                        "border-bottom: 2px solid #FF437E; padding: 10px 2px; }")
                       : QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                        "border-bottom: 2px solid transparent; padding: 10px 2px; }"));
    }
}

// No start value is set, so the animation begins at the bar's current position. An offset beyond
// the end is limited by the scroll bar's own range.
void SinglePage::_scrollTo(int offset, int durationMs, QEasingCurve curve) {
    if (!_scroll)
        return;
    auto *animation = new QPropertyAnimation(_scroll->verticalScrollBar(), "value", this);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    animation->setEndValue(offset);
    // The animation deletes itself when it ends, so repeated taps do not pile up objects under the
    // page.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Buttons that no longer exist are left out.
QList<QPushButton *> SinglePage::tabButtons() const {
    QList<QPushButton *> buttons;
    for (const QPointer<QPushButton> &button : _tabButtons)
        if (button)
            buttons << button;
    return buttons;
}

QString SinglePage::commentBadgeText() const { return _commentBadge ? _commentBadge->text() : QString(); }

// Looks a button up by its key: the Persian label for most, kBookmark for the bookmark. The
// download button keeps its key when its text is hidden, and an unknown key gives null.
QPushButton *SinglePage::action(const QString &label) const { return _actions.value(label); }

QStringList SinglePage::actionLabels() const {
    // In the row's order (right to left on screen).
    QList<std::pair<int, QString>> placed;
    // The map is not kept in the row's order, so the position of each button is read from the
    // layout they share and the pairs are sorted by it.
    for (auto it = _actions.cbegin(); it != _actions.cend(); ++it)
        if (it.value())
            placed << std::pair{it.value()->parentWidget()->layout()->indexOf(it.value()), it.key()};
    std::sort(placed.begin(), placed.end());
    QStringList labels;
    for (const auto &entry : placed)
        labels << entry.second;
    return labels;
}

// Gives one string per card, with the card's label texts joined by a bar. A label that shows a
// picture has no text and contributes its accessible name.
QStringList SinglePage::ratingCardTexts() const {
    QStringList texts;
    for (const QPointer<QWidget> &card : _ratingCards) {
        if (!card)
            continue;
        QStringList parts;
        for (QLabel *label : card->findChildren<QLabel *>())
            parts << (label->pixmap().isNull() ? label->text() : label->accessibleName());
        texts << parts.join(QLatin1Char('|'));
    }
    return texts;
}

QString SinglePage::topBadgeText() const { return _topBadge ? _topBadge->text() : QString(); }

// Reports a failed token lookup as signed out, so callers deal with a plain yes or no and not with
// an exception.
QCoro::Task<bool> SinglePage::_signedIn() {
    try {
        co_return co_await JwtTokenHelper().existJwtToken();
    } catch (const std::exception &) {
        co_return false;
    }
}

// Opens the season chooser for this title once the sign-in check has passed. mode is taken by
// value, because a coroutine keeps its parameters across a suspension while a reference could
// outlive its text.
QCoro::Task<void> SinglePage::_openSeasonChooser(QString mode) {
    QPointer<SinglePage> self = this;
    const bool signedIn = co_await _signedIn();
    // The page can be destroyed while the coroutine waits. self turns null then, and no member may
    // be used before this test.
    if (!self)
        co_return;
    if (!signedIn) {
        SnackMixin::showError(this, QStringLiteral("برای پخش آنلاین نیاز به ورود به حساب کاربری خود دارید"));
        co_return;
    }
    NavigationTarget target;
    target.identifier = QStringLiteral("SeasonChooserPage");
    target.searchParams = {{QStringLiteral("id"), _titleId}, {QStringLiteral("mode"), mode}};
    ScreenRegistry::open(target);
}

// Checks in order the account, the list of playable movies and the presence of a player, and stops
// at the first that is missing. The first two give the user a message, the last a debug line.
QCoro::Task<void> SinglePage::playOnline() {
    QPointer<SinglePage> self = this;
    const bool signedIn = co_await _signedIn();
    if (!self || !_record)
        co_return;
    if (!signedIn) {
        SnackMixin::showError(this, QStringLiteral("برای پخش آنلاین نیاز به ورود به حساب کاربری خود دارید"));
        co_return;
    }
    // An empty list is answered with the message that a subscription is needed, before any player
    // is opened.
    if (_record->playOnlineMovies.isEmpty()) {
        SnackMixin::showError(this, QStringLiteral("برای استفاده از این بخش نیاز به اشتراک دارید"));
        co_return;
    }
    RouteNavigator *navigator = RouteNavigator::of(this);
    if (!navigator || !RouteTable::hasBuilder(Routes::player)) {
        qDebug().noquote() << "The player is not available in this build";
        co_return;
    }
    // The arguments come from _record as it stands after the wait, so a refetch that finished
    // meanwhile is included.
    navigator->push(Routes::player, ResumeDecision::moviePlayerArguments(*_record, _titleId));
}

// Asks the service to flip the mark and changes the button after the answer, not before. The new
// state is the one the service reports, so the page does not compute it.
QCoro::Task<void> SinglePage::toggleBookmark() {
    QPointer<SinglePage> self = this;
    const bool signedIn = co_await _signedIn();
    if (!self)
        co_return;
    if (!signedIn) {
        SnackMixin::showError(this, QStringLiteral("شما باید وارد حساب خود شوید"));
        co_return;
    }
    const SingleActions::MarkResult result = co_await SingleActions::toggleMark(_titleId);
    // Tested again because this was a second wait, during which the page may have gone.
    if (!self || !_record)
        co_return;
    if (result.kind == SingleActions::MarkResult::Kind::Refused) {
        SnackMixin::showError(this, SnackMixin::serverErrorText());
        co_return;
    }
    // A refusal was reported above; any other result that is not Done ends here without a message.
    if (result.kind != SingleActions::MarkResult::Kind::Done)
        co_return;
    // Storing the mark keeps _record in step with the button, so a later header rebuild from
    // _record draws the same state.
    _record->isMark = result.marked ? 1 : 0;
    if (QPushButton *bookmark = _actions.value(kBookmark))
        _showMark(bookmark, result.marked);
    SnackBar *bar = SnackMixin::_showCustomSnack(
        nullptr, result.marked ? QColor::fromRgba(0xFF25AC2C) : QColor::fromRgba(0xFFF5C518), this,
        result.marked ? QStringLiteral("به لیست تماشا اضافه شد") : QStringLiteral("از لیست تماشا حذف شد"), false, 2000);
    // The bar for a removed title is yellow, so its labels are turned dark; the green bar keeps
    // its own text colour.
    if (bar && !result.marked)
        for (QLabel *label : bar->findChildren<QLabel *>())
            label->setStyleSheet(QStringLiteral("color: #010102;"));
}

// Asks for confirmation after a tap on the stars. The stars already show the tapped value, but
// nothing is sent until the button in the message is pressed.
void SinglePage::_rate(int star) {
    QPointer<SinglePage> self = this;
    QCoro::connect(_signedIn(), this, [self, star](bool signedIn) {
        if (!self)
            return;
        if (!signedIn) {
            SnackMixin::showError(self, QStringLiteral("شما باید وارد حساب خود شوید"));
            return;
        }
        auto *confirm = new QPushButton(QStringLiteral("آره! ثبت کن"));
        confirm->setObjectName(QStringLiteral("confirmRating"));
        confirm->setCursor(Qt::PointingHandCursor);
        confirm->setFont(StyleConstants::textSubTitleBold().font);
        confirm->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid "
                                              "white; border-radius: 8px; padding: 4px 10px; }"));
        QObject::connect(confirm, &QPushButton::clicked, self, [self, star, confirm] {
            // Disabled on the first click, so a second click cannot send the rating twice.
            confirm->setEnabled(false);
            if (self)
                self->submitRating(star);
        });
        SnackMixin::showSuccess(self, QStringLiteral("میخوای ") + QString::number(star) + QStringLiteral(" بهش بدی؟"),
                                confirm);
    });
}

// Sends the rating and shows the service's answer. The sign-in check is repeated, because time can
// pass between the question and the confirmation, and the method can also be called without the
// question.
QCoro::Task<void> SinglePage::submitRating(int rate) {
    QPointer<SinglePage> self = this;
    const bool signedIn = co_await _signedIn();
    if (!self)
        co_return;
    if (!signedIn) {
        SnackMixin::showError(this, QStringLiteral("برای ثبت نظر ابتدا باید وارد حساب کاربری خود شوید"));
        co_return;
    }
    const SingleActions::RateResult result = co_await SingleActions::rateStar(_titleId, rate);
    if (!self || !_record)
        co_return;
    // A refusal carries its own message, which is shown as it is; other failures end quietly
    // below.
    if (result.kind == SingleActions::RateResult::Kind::Refused) {
        SnackMixin::showError(this, result.message);
        co_return;
    }
    if (result.kind != SingleActions::RateResult::Kind::Done)
        co_return;
    // The service's new count and average replace the old ones before _applyRating, which reads
    // them from _record for the cards and the stars.
    _record->starVotes = result.votes;
    _record->starRate = result.rate;
    _applyRating();
}

#include "moc_single_page.cpp"
