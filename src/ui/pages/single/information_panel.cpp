/*
 * Lays out a title's facts once, from the record given to the constructor, and turns clicks on
 * them into navigation. The rows arrive ready made from SinglePageRules::informationRows, and
 * below them come the cast strip and the dubbing notes when the record has them. Value buttons and
 * cast buttons each carry their own copy of an InfoLink and end in follow(), which translates it
 * into a NavigationTarget for ScreenRegistry. The panel keeps no record, so showing changed data
 * means building a new panel.
 */
#include "ui/pages/single/information_panel.h"

#include "ui/controls/network_image.h"
#include "ui/controls/svg_icon.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The map is built on the first call and shared afterwards. A heading has to match a key character
// for character, otherwise it gets the general information icon.
QString iconFor(const QString &heading) {
    static const QMap<QString, QString> icons{
        {QStringLiteral("کشور"), QStringLiteral("world.svg")},
        {QStringLiteral("تاریخ انتشار"), QStringLiteral("calendar-event.svg")},
        {QStringLiteral("زبان"), QStringLiteral("language.svg")},
        {QStringLiteral("رده سنی"), QStringLiteral("user-shield.svg")},
        {QStringLiteral("وضعیت"), QStringLiteral("info-circle.svg")},
        {QStringLiteral("مدت زمان"), QStringLiteral("clock-hour.svg")},
        {QStringLiteral("روز پخش"), QStringLiteral("calendar.svg")},
        {QStringLiteral("شبکه پخش کننده"), QStringLiteral("broadcast.svg")},
        {QStringLiteral("کارگردان (ها)"), QStringLiteral("movie.svg")},
    };
    return icons.value(heading, QStringLiteral("info-circle.svg"));
}

QWidget *divider(QWidget *parent) {
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #303032;"));
    return line;
}

} // namespace

// A Search link passes on its parameters and the title. A Cast link passes the person's id and
// ignores the title, which is why the cast strip can send an empty one.
void InformationPanel::follow(const SinglePageRules::InfoLink &link, const QString &title) {
    NavigationTarget target;
    if (link.kind == SinglePageRules::InfoLink::Kind::Search) {
        target.identifier = QStringLiteral("SearchResultPage");
        target.searchParams = link.searchParams;
        target.title = title;
    } else if (link.kind == SinglePageRules::InfoLink::Kind::Cast) {
        target.identifier = QStringLiteral("CastDetailsPage");
        target.searchParams.insert(QStringLiteral("id"), link.castId);
    } else {
        // Values without a link are connected to clicks as well; they end here and nothing opens.
        return;
    }
    ScreenRegistry::open(target);
}

InformationPanel::InformationPanel(const SingleDataModel &record, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InformationPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(48);
    grid->setVerticalSpacing(48);
    // The order of this list decides the place of a row in the grid.
    const QList<SinglePageRules::InfoRow> rows = SinglePageRules::informationRows(record);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SinglePageRules::InfoRow &row = rows[i];
        auto *cell = new QWidget(this);
        cell->setObjectName(QStringLiteral("infoRow"));
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *icon = new QLabel(cell);
        icon->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/") + iconFor(row.heading), QSize(20, 20), 2.0));
        line->addWidget(icon);
        auto *heading = new QLabel(row.heading, cell);
        heading->setObjectName(QStringLiteral("infoHeading"));
        StyleConstants::textSubTitleBold().applyTo(heading);
        line->addWidget(heading);
        for (const SinglePageRules::InfoValue &value : row.values) {
            auto *button = new QPushButton(value.text, cell);
            button->setObjectName(QStringLiteral("infoValue"));
            // The style gives the font here, while the colour comes from the style sheet below
            // because linked values change it on hover.
            button->setFont(StyleConstants::textSubTitle().font);
            const bool linked = value.link.kind != SinglePageRules::InfoLink::Kind::None;
            button->setCursor(linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
            button->setStyleSheet(linked ? QStringLiteral("QPushButton { color: #B3FFFFFF; background: transparent; "
                                                          "border: none; } QPushButton:hover { color: #FF437E; }")
                                         : QStringLiteral("QPushButton { color: #B3FFFFFF; background: transparent; "
                                                          "border: none; }"));
            // Copies, because value points into the local rows list, which is gone by the time a
            // click arrives.
            const SinglePageRules::InfoLink link = value.link;
            const QString text = value.text;
            connect(button, &QPushButton::clicked, this, [this, link, text] {
                // The zero timer opens the screen after the button has finished handling its
                // click. With the panel as context, the call is dropped if the panel is destroyed
                // first.
                QTimer::singleShot(0, this, [link, text] { follow(link, text); });
            });
            line->addWidget(button);
        }
        line->addStretch(1);
        // Three cells to a line: the eighth row, i = 7, lands in grid row 2, column 1.
        grid->addWidget(cell, int(i / 3), int(i % 3));
    }
    column->addLayout(grid);

    if (!record.actor.isEmpty()) {
        column->addWidget(divider(this));
        auto *strip = new QScrollArea(this);
        strip->setFrameShape(QFrame::NoFrame);
        // Lets a short cast list stretch to the strip's width, while a list wider than the strip
        // scrolls sideways with its bars hidden.
        strip->setWidgetResizable(true);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setFixedHeight(56);
        strip->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto *people = new QWidget(strip);
        auto *row = new QHBoxLayout(people);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(20);
        for (const Ctor &actor : record.actor) {
            auto *person = new QPushButton(people);
            person->setObjectName(QStringLiteral("castMember"));
            person->setCursor(Qt::PointingHandCursor);
            person->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
            auto *line = new QHBoxLayout(person);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            auto *portrait = new NetworkImage(person);
            portrait->setFixedSize(40, 40);
            // Half of the 40 pixel side, so the portrait becomes a circle.
            portrait->setCornerRadius(20);
            portrait->setSource(actor.image.value_or(QString()));
            auto *name = new QLabel(actor.text.value_or(QString()), person);
            StyleConstants::textSubTitle().applyTo(name);
            line->addWidget(portrait);
            line->addWidget(name);
            // A push button sizes itself from its own text and icon, and this one has neither. The
            // minimum therefore comes from the inner layout, and has to be read after the portrait
            // and the name are in it.
            person->setMinimumSize(line->sizeHint());
            SinglePageRules::InfoLink link;
            link.kind = SinglePageRules::InfoLink::Kind::Cast;
            link.castId = actor.id.value_or(QString());
            connect(person, &QPushButton::clicked, this,
                    [this, link] { QTimer::singleShot(0, this, [link] { follow(link, QString()); }); });
            row->addWidget(person);
        }
        row->addStretch(1);
        // Set after the layout is in place, since a scroll area expects its widget to have its
        // layout by then.
        strip->setWidget(people);
        column->addWidget(strip);
    }

    // Missing and empty notes are treated alike: neither the divider nor the heading appears.
    const QString dubNotes = record.dubDescription.value_or(QString());
    if (!dubNotes.isEmpty()) {
        column->addWidget(divider(this));
        auto *heading = new QHBoxLayout();
        auto *icon = new QLabel(this);
        icon->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/badge-dub.svg"), QSize(20, 20), 2.0));
        auto *title = new QLabel(QStringLiteral("توضیحات دوبله"), this);
        StyleConstants::textSubTitleBold().applyTo(title);
        heading->addWidget(icon);
        heading->addWidget(title);
        heading->addStretch(1);
        column->addLayout(heading);
        auto *text = new QLabel(dubNotes, this);
        text->setObjectName(QStringLiteral("dubDescription"));
        text->setWordWrap(true);
        text->setLayoutDirection(Qt::RightToLeft);
        // In a right-to-left label Qt mirrors a plain AlignRight to the left edge; AlignAbsolute
        // keeps it at the real right.
        text->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
        StyleConstants::textSubTitle().applyTo(text);
        column->addWidget(text);
    }
}

#include "moc_information_panel.cpp"
