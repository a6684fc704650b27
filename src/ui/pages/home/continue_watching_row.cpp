/*
 * Shows the watch history as a strip of cards and turns presses on them into playback or deletion.
 * _follow() obtains the shared list, keeps a watch on it and connects its changes to _rebuild(),
 * which drops the old strip and builds a new one from the current items. The cards hold no logic
 * of their own: resume() fetches the title record, lets ResumeDecision judge it and opens title
 * and player, while confirmDelete() asks first and then tells the list to delete.
 */
#include "ui/pages/home/continue_watching_row.h"
#include "ui/navigation/intent_guard.h"

#include "core/home/resume_decision.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/network_image.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/home/home_parts.h"
#include "ui/pages/home/home_row_header.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Carries the outcome of a fetch as a plain value; a null error means that nothing was thrown.
struct Fetched {
    std::optional<SingleDataModel> record;
    std::exception_ptr error;
};

// Takes the id by value, because the coroutine outlives the call that started it. Exceptions are
// turned into a value so that the continuation in resume() runs after a failure too and can close
// the busy indicator.
QCoro::Task<Fetched> fetchRecord(QString id) {
    Fetched out;
    try {
        out.record = co_await ResumeDecision::fetchTitleRecord(id);
    } catch (...) {
        out.error = std::current_exception();
    }
    co_return out;
}

// One entry of the strip. It keeps its own copy of the entry, since the list may change while the
// card still exists, and a guarded pointer to the row, which is tested before use.
class ViewingCard : public QWidget {
public:
    ViewingCard(const ListElement &entry, ContinueWatchingRow *row, QWidget *parent)
        : QWidget(parent), _entry(entry), _row(row) {
        setObjectName(QStringLiteral("viewingCard"));
        setCursor(Qt::PointingHandCursor);
        // The height follows from the poster: 111 plus margins of 8 above and below makes 127.
        setFixedSize(330, 127);
        // Fixes the poster on the left and the trash button on the right whatever the
        // application's direction; the time label below is set back to right to left.
        setLayoutDirection(Qt::LeftToRight);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(10);
        auto *poster = new NetworkImage(this);
        poster->setCornerRadius(10);
        poster->setFixedSize(91, 111);
        poster->setSource(entry.poster.value_or(QString()));
        auto *playOver = new QVBoxLayout(poster);
        playOver->addWidget(HomeParts::icon(QStringLiteral("assets/images/play.svg"), 30, poster), 0, Qt::AlignCenter);
        line->addWidget(poster);

        auto *text = new QVBoxLayout;
        text->setSpacing(4);
        text->addWidget(HomeParts::latinLabel(entry.titleEn.value_or(QString()), StyleConstants::textSubTitleBold(), 2, this));
        auto *episode = HomeParts::label(ContinueWatchingRow::episodeText(entry), StyleConstants::textCaptionSemiWhite(), this);
        episode->setObjectName(QStringLiteral("episode"));
        text->addWidget(episode);
        auto *timeRow = new QHBoxLayout;
        timeRow->setSpacing(4);
        timeRow->addWidget(HomeParts::icon(QStringLiteral("assets/images/clock.svg"), 14, this));
        auto *time = HomeParts::label(entry.time.value_or(QString()), StyleConstants::textCaption(), this);
        time->setLayoutDirection(Qt::RightToLeft);
        timeRow->addWidget(time);
        timeRow->addStretch();
        text->addLayout(timeRow);
        auto *progress = new QProgressBar(this);
        progress->setObjectName(QStringLiteral("progress"));
        progress->setRange(0, 100);
        // A missing value counts as 0, 137 becomes 100 and -3 becomes 0. QProgressBar ignores
        // values outside its range, and clamping before the cast keeps a large 64-bit number from
        // being cut to a wrong int.
        progress->setValue(static_cast<int>(std::clamp<qint64>(entry.d.value_or(0), 0, 100)));
        progress->setTextVisible(false);
        progress->setFixedHeight(5);
        progress->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(158,158,158,90); border: none; border-radius: 2px; }"
                                               "QProgressBar::chunk { background: #FF437E; border-radius: 2px; }"));
        text->addWidget(progress);
        text->addStretch();
        line->addLayout(text, 1);

        auto *trash = new QPushButton(this);
        trash->setObjectName(QStringLiteral("delete"));
        trash->setCursor(Qt::PointingHandCursor);
        trash->setFixedSize(30, 30);
        trash->setIcon(QIcon(SvgIconPixmap(QStringLiteral("assets/images/trash.svg"))));
        trash->setIconSize(QSize(18, 18));
        trash->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        // The button consumes its own mouse events, so pressing it does not also resume the title.
        QObject::connect(trash, &QPushButton::clicked, this, [this] {
            if (_row)
                _row->confirmDelete(_entry);
        });
        line->addWidget(trash, 0, Qt::AlignTop);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1B, 0x21, 0x29));
        p.drawRoundedRect(rect(), 14, 14);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Acts on release, so dragging off the card cancels the press. accept() stands last in the
        // chain and is asked only when the press would otherwise resume.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _row && IntentGuard::accept())
            _row->resume(_entry);
    }

private:
    static QPixmap SvgIconPixmap(const QString &asset);
    ListElement _entry;
    QPointer<ContinueWatchingRow> _row;
};

} // namespace

#include "ui/controls/svg_icon.h"
// Defined down here because SvgIcon is known only after the include above.
QPixmap ViewingCard::SvgIconPixmap(const QString &asset) { return SvgIcon::pixmap(asset, QSize(18, 18), 2.0); }

ContinueWatchingRow::ContinueWatchingRow(const HomeRowPlan &plan, QWidget *parent)
    : QWidget(parent), _plan(plan), _list(nullptr), _column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("continueWatchingRow"));
    _column->setContentsMargins(0, 0, 0, 0);
    // Comes last because it runs _rebuild(), which adds to _column.
    _follow();
}

// Runs once at construction and again whenever the followed list has been destroyed. Connections
// to the old notifier vanish with it, so repeated calls do not pile up.
void ContinueWatchingRow::_follow() {
    _list = &seenNotifierProvider().obtain(QString());
    _watch = _list->watch();
    connect(_list->notifier(), &StateNotifier::changed, this, &ContinueWatchingRow::_rebuild);
    // An invalidated list is replaced by a fresh one (which fetches page 1).
    connect(_list->notifier(), &QObject::destroyed, this, [this] {
        // Cleared at once so that nothing uses the dying list. Obtaining the next one waits for
        // the event loop, so it does not happen in the middle of the old one's destruction.
        _list = nullptr;
        QTimer::singleShot(0, this, [this] {
            if (!_list)
                _follow();
        });
    });
    // The list may be ready already, in which case no change signal would announce it.
    _rebuild();
}

// Season "2" and episode "5" give "S2E5", without padding; any other title with release "2019"
// gives "(2019)". Missing parts stay empty, so a series without both reads "SE".
QString ContinueWatchingRow::episodeText(const ListElement &entry) {
    if (entry.isSeries())
        return QStringLiteral("S") + entry.s.value_or(QString()) + QStringLiteral("E") + entry.e.value_or(QString());
    return QStringLiteral("(") + entry.release.value_or(QString()) + QStringLiteral(")");
}

void ContinueWatchingRow::_rebuild() {
    SeenNotifier *current = _list;
    if (_body) {
        // The change may have been set off from within the old strip, so its deletion waits for
        // the event loop; the pointer is cleared now so that a further rebuild does not touch it.
        _body->deleteLater();
        _body = nullptr;
    }
    const bool show = current && current->state() == LoadState::Ready && !current->items().empty();
    setVisible(show);
    if (!show)
        return;
    _body = new QWidget(this);
    auto *column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *header = new HomeRowHeader(_plan.title, QString(), _body);
    if (_plan.showViewAll) {
        header->addViewAll(_plan.viewAllLabel);
        // Copied so that the handler does not depend on the plan. Actions other than WatchHistory
        // do nothing here.
        const ViewAllAction action = _plan.viewAll;
        connect(header, &HomeRowHeader::viewAllClicked, this, [action] {
            if (action == ViewAllAction::WatchHistory)
                HomeLinks::openWatchHistory();
        });
    }
    column->addWidget(header);
    HomeParts::Strip strip = HomeParts::horizontalStrip(_body, 135, 12);
    for (const ListElement &entry : current->items())
        strip.layout->addWidget(new ViewingCard(entry, this, strip.area->widget()));
    // Takes up the spare width, so a few cards stay together at the start of the strip.
    strip.layout->addStretch();
    column->addWidget(strip.area);
    _column->addWidget(_body);
}

void ContinueWatchingRow::resume(const ListElement &entry) {
    BusyIndicator::instance().show();
    // Copied before the fetch: the entry belongs to a card, and a rebuild may delete that card
    // while the answer is on its way.
    const QString id = entry.id.value_or(QString());
    const std::optional<QString> season = entry.s, episode = entry.e;
    QCoro::connect(fetchRecord(id), this, [this, id, season, episode](Fetched fetched) {
        // Dismissed before the checks, so the early returns below cannot leave the indicator
        // showing.
        BusyIndicator::instance().dismiss();
        if (!isVisible())
            return; // the user moved on to another screen meanwhile: nothing opens over it
        // Must come before the record is dereferenced, because after an exception it is empty.
        if (fetched.error) {
            SnackMixin::showError(this, fetched.error);
            return;
        }
        const ResumeDecision decision = ResumeDecision::decide(id, season, episode, *fetched.record);
        if (decision.kind == ResumeDecision::Kind::NeedsSubscription) {
            SnackMixin::showError(this, ResumeDecision::subscriptionMessage());
            return;
        }
        // Checked before the title is opened: without a player the press opens nothing and leaves
        // a debug line.
        if (!HomeLinks::hasPlayer()) {
            qDebug().noquote() << "The player is not available in this build";
            return;
        }
        HomeLinks::openTitle(decision.titleId);
        HomeLinks::openPlayer(decision.playerArguments);
    });
}

// Returns before the user has answered, because open() does not block. The dialog therefore
// belongs to the window and not to the row, survives a rebuild, and deletes itself when closed.
void ContinueWatchingRow::confirmDelete(const ListElement &entry) {
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("deleteConfirmation"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setStyleSheet(QStringLiteral("QDialog { background: #1B2129; }"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(HomeParts::label(QStringLiteral("شما در حال حذف این عنوان هستید اطمینان دارید؟"),
                                       StyleConstants::textTitleNormal(), dialog));
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("انصراف"), dialog);
    auto *confirm = new QPushButton(QStringLiteral("تایید"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    confirm->setObjectName(QStringLiteral("confirm"));
    for (QPushButton *b : {cancel, confirm}) {
        b->setFont(StyleConstants::textSubTitleBold().font);
        b->setCursor(Qt::PointingHandCursor);
    }
    confirm->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border-radius: 8px; padding: 6px 18px; }"));
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid #3F3F3F; border-radius: 8px; padding: 6px 18px; }"));
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    // The handler runs after this function has returned, so it needs copies and not the entry
    // reference.
    const QString playId = entry.playId.value_or(QString());
    const QString id = entry.id.value_or(QString());
    connect(confirm, &QPushButton::clicked, dialog, [dialog, playId, id] {
        // Deletion on close is deferred to the event loop, so the captured values stay valid for
        // the lines below.
        dialog->close();
        // Looked up at the moment of confirming, since the list seen when the dialog opened may
        // have been replaced. If there is none, nothing is deleted.
        if (SeenNotifier *list = seenNotifierProvider().find(QString()))
            list->deleteItem(playId, id);
    });
    dialog->open();
}

#include "moc_continue_watching_row.cpp"
