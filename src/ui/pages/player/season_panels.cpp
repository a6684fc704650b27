/*
 * Builds a series side panel that lists either the seasons or the episodes of the browsed season,
 * each as a clickable row. The constructor reads the session once and creates the heading, close
 * button and rows from it; nothing here updates them later, so another season or current episode
 * needs a new panel. Clicks go straight back to the session, which browses a season, plays an
 * episode or closes the panel. The session is held as a plain pointer and has to outlive the
 * panel's clicks.
 */
#include "ui/pages/player/season_panels.h"
#include "ui/navigation/intent_guard.h"

#include "core/playback/player_session.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A row that runs its action when pressed.
class PanelRow : public QWidget {
public:
    PanelRow(std::function<void()> choose, QWidget *parent) : QWidget(parent), _choose(std::move(choose)) {
        setCursor(Qt::PointingHandCursor);
        // A plain QWidget subclass does not paint a style sheet background by itself; without this
        // attribute the row's fill and hover colour would not show.
        setAttribute(Qt::WA_StyledBackground, true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // The action runs on release, and only inside the row, so dragging off before letting go
        // cancels it. The guard comes last in the condition: other buttons, misses and rows
        // without an action never reach it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _choose && IntentGuard::accept())
            _choose();
    }

private:
    std::function<void()> _choose;
};

} // namespace

SeasonPanel::SeasonPanel(Kind kind, PlayerSession *session, QWidget *parent)
    : QWidget(parent), _kind(kind), _session(session) {
    setObjectName(kind == Kind::Seasons ? QStringLiteral("seasonPanel") : QStringLiteral("episodePanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto *header = new QHBoxLayout;
    const int browsed = session->browsedSeason();
    auto *heading = new QLabel(kind == Kind::Seasons ? QStringLiteral("لیست فصل ها") : session->seasonName(browsed), this);
    // Season names come from the session's data, so they are shown literally and not parsed as
    // rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(StyleConstants::textSemiHeader().font);
    heading->setStyleSheet(QStringLiteral("color: white;"));
    header->addWidget(heading);
    header->addStretch(1);
    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("panelClose"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFlat(true);
    close->setIcon(QIcon(SvgIcon::pixmap(SvgIcon::assetPath(QStringLiteral("close")), QSize(22, 22), 2.0)));
    close->setIconSize(QSize(22, 22));
    close->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The two kinds are closed by different session calls. The panel does not hide or delete
    // itself here.
    connect(close, &QPushButton::clicked, this, [session, kind] {
        if (kind == Kind::Seasons)
            session->closeSeasonPanel();
        else
            session->closeEpisodePanel();
    });
    header->addWidget(close);
    column->addLayout(header);

    QScrollArea *scroll = makeSlimScrollArea(this);
    auto *content = new QWidget;
    _rows = new QVBoxLayout(content);
    _rows->setContentsMargins(0, 8, 0, 0);
    _rows->setSpacing(6);
    const PlayerMedia &media = session->media();
    if (kind == Kind::Seasons) {
        for (int s = 0; s < media.seasonCount(); ++s) {
            const int episodes = media.episodeCount(s);
            // Skipping leaves the index untouched: with 0, 8 and 10 episodes the first row shown
            // is season index 1, and pressing it browses 1, not 0.
            if (episodes == 0)
                continue;
            _rows->addWidget(row(session->seasonName(s), QString::number(episodes) + QStringLiteral(" ") + QStringLiteral("قسمت"),
                                 s == session->current().season, [session, s] { session->browseSeason(s); }));
        }
    } else {
        // Indexes start at 0 and labels at 1, so the row for index 0 reads 1 and plays 0. The
        // highlight compares season and episode together, so the same episode number in another
        // season is not marked. Only the episode index is handed over on a click; the season is
        // left to the session.
        for (int e = 0; e < media.episodeCount(browsed); ++e)
            _rows->addWidget(row(QStringLiteral("قسمت") + QStringLiteral(" ") + QString::number(e + 1), QString(),
                                 session->current() == EpisodePosition{browsed, e},
                                 [session, e] { session->playEpisode(e); }));
    }
    // The stretch takes the spare height, which keeps a short list at the top instead of spreading
    // its rows out.
    _rows->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

QWidget *SeasonPanel::row(const QString &text, const QString &detail, bool current, std::function<void()> choose) {
    // The row starts as a child of the panel; adding it to the rows' layout moves it under the
    // scrolled content, which then owns it.
    auto *item = new PanelRow(std::move(choose), this);
    item->setObjectName(QStringLiteral("panelRow"));
    item->setStyleSheet(QStringLiteral("#panelRow { background: rgba(255,255,255,14); border-radius: 8px; }"
                                       "#panelRow:hover { background: rgba(255,255,255,34); }"));
    auto *line = new QHBoxLayout(item);
    line->setContentsMargins(10, 10, 10, 10);
    auto *bar = new QWidget(item);
    bar->setFixedSize(4, 26);
    bar->setStyleSheet(current ? QStringLiteral("background: #FF437E; border-radius: 2px;")
                               : QStringLiteral("background: rgba(255,255,255,40); border-radius: 2px;"));
    line->addWidget(bar);
    auto *label = new QLabel(text, item);
    // rowTexts() finds the labels by this name. The heading and the episode count do not carry it,
    // so they stay out of its result.
    label->setObjectName(QStringLiteral("rowText"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(StyleConstants::textTitle().font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    line->addWidget(label);
    line->addStretch(1);
    // Episode rows pass an empty detail and get no second label.
    if (!detail.isEmpty()) {
        auto *count = new QLabel(detail, item);
        count->setTextFormat(Qt::PlainText);
        count->setFont(StyleConstants::textSubTitle().font);
        count->setStyleSheet(QStringLiteral("color: rgba(255,255,255,180); background: transparent;"));
        line->addWidget(count);
    }
    return item;
}

QStringList SeasonPanel::rowTexts() const {
    QStringList texts;
    // The search is recursive, so it reaches through the scroll area, and it returns siblings in
    // the order they were added, which is top to bottom.
    for (QLabel *label : findChildren<QLabel *>(QStringLiteral("rowText")))
        texts << label->text();
    return texts;
}

void SeasonPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 12, 16, 235));
    painter.drawRoundedRect(rect(), 12, 12);
}

#include "moc_season_panels.cpp"
