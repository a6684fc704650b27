/*
 * Builds the editor for the titles of one list, named by the list_id parameter. One tile view
 * follows that list's own titles and puts a remove button on each; a second, inside a panel laid
 * over the first, follows the results of the last text search and puts an add button on each. Both
 * kinds of button act on the SearchList that the first view holds, and a successful add also
 * discards the lists kept by myArchiveNotifierProvider. The panel is in no layout, so its geometry
 * is set by hand when a search opens it and on every resize.
 */
#include "ui/pages/collection/edit_my_archive_list_page.h"
#include "ui/navigation/intent_guard.h"

#include "core/repositories/collections/my_archive_notifier.h"
#include "ui/controls/svg_icon.h"
#include "ui/pages/collection/card_grid.h"
#include "ui/pages/collection/collection_parts.h"
#include "ui/pages/collection/title_tiles_view.h"
#include "ui/style/style_constants.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


EditMyArchiveListPage::EditMyArchiveListPage(QueryParams params, QWidget *parent)
    : QWidget(parent), _listId(params.value(QStringLiteral("list_id"))) {
    setObjectName(QStringLiteral("EditMyArchiveListPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 16);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout();
    heading->setSpacing(8);
    heading->addWidget(plainLabel(QStringLiteral("آیتم های لیست"), StyleConstants::textHeader(), this));
    heading->addWidget(plainLabel(QStringLiteral("( در این بخش میتوانید لیست های شخصی خود را بسازید )"),
                                                   StyleConstants::textCaptionSemiWhite(), this),
                       0, Qt::AlignBottom);
    heading->addStretch(1);
    column->addLayout(heading);
    column->addWidget(plainLabel(
        QStringLiteral("نام فیلم مورد نطر را در فیلد وارد کنید سپس دکمه جستجو را کلیک کنید."),
        StyleConstants::textSubTitle(), this));

    auto *searchRow = new QHBoxLayout();
    searchRow->setSpacing(8);
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("titleSearchField"));
    _field->setPlaceholderText(QStringLiteral("نام فیلم، سریال مورد نظر را وارد کنید ..."));
    _field->setFont(StyleConstants::textSubTitle().font);
    _field->setFixedWidth(420);
    _field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #161D27; border: 1px solid #303032; "
                                         "border-radius: 12px; padding: 8px 12px; }"));
    searchRow->addWidget(_field);
    _searchButton = new QPushButton(QStringLiteral("جستجو"), this);
    _searchButton->setObjectName(QStringLiteral("searchTitles"));
    _searchButton->setCursor(Qt::PointingHandCursor);
    _searchButton->setFont(StyleConstants::textSubTitleBold().font);
    _searchButton->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #FF437E; border-radius: 12px; padding: 8px 22px; }"));
    connect(_searchButton, &QPushButton::clicked, this, &EditMyArchiveListPage::search);
    connect(_field, &QLineEdit::returnPressed, this, &EditMyArchiveListPage::search);
    searchRow->addWidget(_searchButton);
    searchRow->addStretch(1);
    column->addLayout(searchRow);

    auto *listGrid =
        new CardGrid(8, [](int width) { return StyleConstants::calculateItemsCount(width, true); }, this);
    listGrid->setObjectName(QStringLiteral("listTitles"));
    _listView = new TitleTilesView(
        listGrid,
        [this](const Result &r, QWidget *) {
            QWidget *holder =
                CollectionParts::tileAction(QStringLiteral("removeTitle"), QStringLiteral("✕"), QStringLiteral("#BA1A1A"));
            // tileAction returns the holder, which is what the tile needs; the button to connect
            // has to be looked up inside it.
            auto *trash = holder->findChild<QPushButton *>();
            // The id is copied as text now, because r is a reference handed to this builder and
            // need not be valid any more when the button is pressed.
            const QString id = r.id ? QString::number(*r.id) : QString();
            connect(trash, &QPushButton::clicked, this, [this, id, trash] {
                if (IntentGuard::accept())
                    removeTitle(id, trash);
            });
            return holder;
        },
        this);
    column->addWidget(_listView, 1);
    // The key holds nothing but this list_id. What the view follows from here on is also what
    // addTitle() and removeTitle() get from _listView->list().
    _listView->follow(makeParamsKey(QueryParams{{QStringLiteral("list_id"), _listId}}));

    // The search panel lies over the list.
    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("searchPanel"));
    _panel->setAttribute(Qt::WA_StyledBackground);
    _panel->setStyleSheet(QStringLiteral("#searchPanel { background: #1B2129; border: 1px solid #303032; "
                                         "border-radius: 16px; }"));
    auto *panelColumn = new QVBoxLayout(_panel);
    panelColumn->setContentsMargins(16, 12, 16, 12);
    auto *panelTop = new QHBoxLayout();
    panelTop->addWidget(
        plainLabel(QStringLiteral("جست و جو و افزودن"), StyleConstants::textTitle(), _panel));
    panelTop->addStretch(1);
    auto *close = new QToolButton(_panel);
    close->setObjectName(QStringLiteral("closePanel"));
    close->setText(QStringLiteral("✕"));
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; background: transparent; border: none; }"));
    connect(close, &QToolButton::clicked, this, &EditMyArchiveListPage::closePanel);
    panelTop->addWidget(close);
    panelColumn->addLayout(panelTop);
    auto *resultsGrid =
        new CardGrid(8, [](int width) { return StyleConstants::calculateMoreItemsCount(width, false); }, _panel);
    resultsGrid->setObjectName(QStringLiteral("searchResults"));
    _resultsView = new TitleTilesView(
        resultsGrid,
        [this](const Result &r, QWidget *) {
            QWidget *holder =
                CollectionParts::tileAction(QStringLiteral("addTitle"), QStringLiteral("+"), QStringLiteral("#FF437E"));
            auto *plus = holder->findChild<QPushButton *>();
            // r is captured by value: the click comes long after the builder has returned, and
            // addTitle() needs the whole Result, not just its id.
            connect(plus, &QPushButton::clicked, this, [this, r, plus] {
                if (IntentGuard::accept())
                    addTitle(r, plus);
            });
            return holder;
        },
        _panel);
    panelColumn->addWidget(_resultsView, 1);
    _panel->hide();
}

// Reads the search back from the results view, so there is no second copy that could fall out of
// step with what is shown.
QueryParams EditMyArchiveListPage::searchParams() const {
    return _resultsView->params() ? *_resultsView->params() : QueryParams{};
}

// Runs for the button and for Enter in the field. The text is taken as typed: isEmpty() does not
// trim, so a single space counts as text and starts a search.
void EditMyArchiveListPage::search() {
    const QString text = _field->text();
    if (text.isEmpty()) {
        // Clearing leaves the visibility of the panel alone: an open panel stays open, following
        // no search, until closePanel().
        _resultsView->follow(nullptr);
        return;
    }
    _resultsView->follow(makeParamsKey(
        QueryParams{{QStringLiteral("text"), text}, {QStringLiteral("sort"), QStringLiteral("user_rate")}}));
    // The geometry is set before show(), so the panel does not appear at an old place first;
    // raise() then puts it above its siblings, the list view among them.
    _placePanel();
    _panel->show();
    _panel->raise();
}

// Only hides the panel. The results view goes on following its search, so searchParams() still
// reports it afterwards.
void EditMyArchiveListPage::closePanel() {
    _panel->hide();
}

void EditMyArchiveListPage::addTitle(const Result &title, QPushButton *button) {
    SearchList *list = _listView->list();
    if (!list)
        return;
    // The tile may go away while the request runs and take its button with it. The QPointer then
    // reads as null and the answer leaves the button alone; a null button given by the caller is
    // covered by the same tests.
    QPointer<QPushButton> guard = button;
    if (guard)
        guard->setEnabled(false); // one request per press
    // The page is the context of the callback, so if the page is destroyed before the answer
    // arrives, the callback does not run.
    QCoro::connect(ComplexSearchNotifier::addItem(*list, title, _listId), this, [guard](bool added) {
        if (guard)
            guard->setEnabled(true);
        if (added) // counts and images of the lists change
            myArchiveNotifierProvider().invalidate();
    });
}

// Takes the same course as addTitle(): nothing happens while the view has no list, and the button
// rests during the request. It is enabled again whatever the answer, so a delete that failed can
// be tried once more.
void EditMyArchiveListPage::removeTitle(const QString &titleId, QPushButton *button) {
    SearchList *list = _listView->list();
    if (!list)
        return;
    QPointer<QPushButton> guard = button;
    if (guard)
        guard->setEnabled(false);
    QCoro::connect(ComplexSearchNotifier::deleteItem(*list, titleId, _listId), this, [guard](bool) {
        if (guard) // a removed tile is already on its way out
            guard->setEnabled(true);
    });
}

void EditMyArchiveListPage::_placePanel() {
    // Over the list, below the search row.
    const int top = _listView->y();
    const int w = std::min(panelWidth, width() - 32);
    // Example with top = 150: a page 1000 × 800 gives w = 758, x = 121 and h = 500. At 600 × 500
    // the width becomes 568 with x = 16, and the height 500 - 150 - 16 = 334. The floor of 200
    // wins on very low pages: a height of 300 would leave 134, and h is still 200.
    const int h = std::min(panelHeight, std::max(200, height() - top - 16));
    _panel->setGeometry((width() - w) / 2, top, w, h);
}

// No layout manages the panel, so without this call it would keep its old size and position. It is
// also placed while hidden, which does no harm because search() places it again.
void EditMyArchiveListPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    _placePanel();
}

#include "moc_edit_my_archive_list_page.cpp"
