/*
 * Draws a box of tabs and choices over a dimmed veil. The selected tab and the record decide the
 * content, and fillGrid rebuilds it from scratch whenever either changes or the panel is resized.
 * A click on a choice works out its navigation target and emits it; a press outside the box emits
 * dismissed. The panel does not hide itself in either case, so its owner has to react to the
 * signals.
 */
#include "ui/pages/landing/categories_panel.h"
#include "ui/controls/button_text.h"

#include "core/shell/shell_rules.h"
#include "ui/controls/svg_icon.h"
#include "ui/style/style_constants.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The hover colour leaves out the checked tab, which therefore stays pink under the pointer.
const QString tabStyle = QStringLiteral(
    "QPushButton { color: white; background: transparent; border: none; border-radius: 12px; padding: 6px 14px; }"
    " QPushButton:checked { background: #FF437E; }"
    " QPushButton:hover:!checked { background: #1B222C; }");
const QString choiceStyle = QStringLiteral(
    "QPushButton { color: white; background: #161D27; border: none; border-radius: 10px; padding: 8px; }"
    " QPushButton:hover { background: #FF437E; }");
} // namespace

CategoriesPanel::CategoriesPanel(QWidget *parent) : QWidget(parent), _frame(new QWidget(this)), _scroll(new QScrollArea) {
    setObjectName(QStringLiteral("CategoriesPanel"));
    _frame->setObjectName(QStringLiteral("CategoriesBox"));
    _frame->setAttribute(Qt::WA_StyledBackground, true);
    _frame->setStyleSheet(QStringLiteral("#CategoriesBox { background: #0B0F14; border: 1px solid #1B222C;"
                                         " border-radius: 16px; }"));
    auto *column = new QVBoxLayout(_frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *tabRow = new QHBoxLayout;
    tabRow->setSpacing(8);
    const QList<std::pair<QString, QString>> tabs{
        {QStringLiteral("document.svg"), QStringLiteral("بخش ها")},
        {QStringLiteral("video.svg"), QStringLiteral("ژانر فیلم")},
        {QStringLiteral("video-vertical.svg"), QStringLiteral("ژانر سریال")},
    };
    for (int i = 0; i < tabs.size(); ++i) {
        auto *tab = new QPushButton(tabs[i].second, _frame);
        tab->setObjectName(QStringLiteral("CategoryTab%1").arg(i));
        tab->setCheckable(true);
        tab->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/%1").arg(tabs[i].first), QSize(20, 20), 2.0)));
        tab->setIconSize(QSize(20, 20));
        tab->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 13));
        tab->setCursor(Qt::PointingHandCursor);
        tab->setStyleSheet(tabStyle);
        // The index passed on is what fillGrid branches on: 0 shows the menu, 1 and 2 show genres.
        // The order of the tab list above must keep to this.
        connect(tab, &QPushButton::clicked, this, [this, i] { selectTab(i); });
        tabRow->addWidget(tab);
        _tabs << tab;
    }
    tabRow->addStretch(1);
    column->addLayout(tabRow);

    _scroll->setParent(_frame);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(_scroll, 1);

    // setChecked does not emit clicked, so the first grid is filled by an explicit call.
    _tabs[0]->setChecked(true);
    fillGrid();
}

void CategoriesPanel::setRecord(const std::optional<SplashDataModel> &record) {
    // An equal record is ignored, which spares a rebuild and keeps the present content and its
    // scroll position.
    if (_record == record)
        return;
    _record = record;
    fillGrid();
}

void CategoriesPanel::setBox(const QRect &box) { _frame->setGeometry(box); }

QRect CategoriesPanel::box() const { return _frame->geometry(); }

// Takes any number: one that matches no tab leaves all of them unchecked, and fillGrid then shows
// noTabText.
void CategoriesPanel::selectTab(int tab) {
    _tab = tab;
    // A click on a checkable button toggles it, so a click on the selected tab would uncheck it.
    // Setting every button here restores the one checked tab.
    for (int i = 0; i < _tabs.size(); ++i)
        _tabs[i]->setChecked(i == tab);
    fillGrid();
    // The new content fades in.
    if (_fadeAnimation) {
        // fillGrid has just made this animation for the new content, so the fade can only be
        // started after that call.
        _fadeAnimation->stop();
        _fadeAnimation->setStartValue(0.0);
        _fadeAnimation->setEndValue(1.0);
        _fadeAnimation->start();
    }
}

QList<QPushButton *> CategoriesPanel::choices() const {
    return _content ? _content->findChildren<QPushButton *>() : QList<QPushButton *>();
}

// Counts by the width of the whole window, not of the box, so setBox alone does not change the
// number of columns.
int CategoriesPanel::columns() const {
    const QWidget *top = window();
    return StyleConstants::calculateItemsCount(top ? top->width() : width());
}

void CategoriesPanel::fillGrid() {
    // Made without a parent; the scroll area takes ownership in setWidget at the end.
    _content = new QWidget;
    _content->setObjectName(QStringLiteral("CategoriesContent"));
    _fade = new QGraphicsOpacityEffect(_content);
    // Fully opaque from the start, so a refill after a resize or a new record appears at once.
    // Only selectTab runs the fade.
    _fade->setOpacity(1.0);
    _content->setGraphicsEffect(_fade);
    // The effect and the animation belong to the content and are deleted with it. Both pointers
    // are replaced here before the old content goes.
    _fadeAnimation = new QPropertyAnimation(_fade, "opacity", _content);
    _fadeAnimation->setDuration(fadeMs);

    auto *grid = new QGridLayout(_content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    // At least one column, as the count is used as a divisor below.
    const int cols = std::max(1, columns());
    int index = 0;
    // Adds one button in the next free cell. The target is a function that is called on the click,
    // not while the grid is built.
    auto addChoice = [&](const QString &label, std::function<NavigationTarget()> target) {
        auto *choice = new QPushButton(buttonText(label), _content);
        choice->setFont(StyleConstants::yekan(StyleConstants::Yekan::Bold, 12));
        choice->setStyleSheet(choiceStyle);
        choice->setCursor(Qt::PointingHandCursor);
        choice->setMinimumHeight(44);
        connect(choice, &QPushButton::clicked, this, [this, target] { emit chosen(target()); });
        // Fills row by row: with 4 columns, index 6 goes to row 1, column 2.
        grid->addWidget(choice, index / cols, index % cols);
        ++index;
    };

    if (_tab == 0) {
        // Without a record the list is empty and the tab shows no choices.
        const QList<MenuItem> menu = _record ? _record->menu : QList<MenuItem>();
        for (const MenuItem &item : menu) {
            const QMap<QString, QString> option = ShellRules::menuOption(item);
            addChoice(item.title.value_or(QString()), [option] { return ShellRules::navigateBasedOnOption(option); });
        }
    } else if (_tab == 1 || _tab == 2) {
        const QList<Genre> genres = _record ? _record->genre : QList<Genre>();
        // A local copy, so each choice keeps the tab it was made for; capturing the member would
        // read the tab selected at the time of the click.
        const int tab = _tab;
        for (const Genre &genre : genres)
            addChoice(genre.name.value_or(QString()), [genre, tab] { return ShellRules::genreTarget(genre, tab); });
    } else {
        auto *label = new QLabel(noTabText, _content);
        label->setAlignment(Qt::AlignCenter);
        StyleConstants::textTitle().applyTo(label);
        grid->addWidget(label, 0, 0);
    }
    // Equal stretch gives the columns equal shares, also when the last row is not full.
    for (int c = 0; c < cols; ++c)
        grid->setColumnStretch(c, 1);
    // A row below the last choice takes the spare height, so the buttons stay at the top. With 6
    // choices in 4 columns this is row 6 / 4 + 1 = 2, after rows 0 and 1.
    grid->setRowStretch(index / cols + 1, 1);
    _scroll->setWidget(_content); // deletes the previous content
}

void CategoriesPanel::mousePressEvent(QMouseEvent *event) {
    if (!_frame->geometry().contains(event->position().toPoint())) {
        emit dismissed();
        // Accepting the press keeps it from going on to the parent widget.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CategoriesPanel::paintEvent(QPaintEvent *) {
    // A veil over the shell, so the box stands out and what lies around it
    // recedes.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 170));
}

void CategoriesPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fillGrid(); // the number of columns follows the window width
}

#include "moc_categories_panel.cpp"
