/*
 * Runs the request screen as two independent stacks of pages, one for the form and one for the
 * table, each switched by its own state. A permission answer decides which form page shows, while
 * the followed list signals its changes and _syncTable() rebuilds the rows from it. The chosen
 * category lives in a provider outside the page, so a press travels through that provider before
 * it is shown. A successful submission restarts both halves: the list is dropped and followed
 * again, and permission is asked anew.
 */
#include "ui/pages/requests/requests_page.h"

#include "ui/controls/line_start.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/feedback/form_keys.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/home/home_links.h"
#include "ui/pages/profile/edit_profile_text_field.h"
#include "ui/pages/profile/profile_widgets.h"
#include "ui/pages/profile/side_choice.h"
#include "ui/pages/tickets/status_chip.h"
#include "ui/style/style_constants.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kDone = QStringLiteral("با موفقیت انجام شد");

// Puts a caption over a field and moves the field into the new box, which then owns it whatever
// parent it was built with. The stretch at the end keeps both at the top when a neighbour in the
// row is taller.
QWidget *labelled(const QString &text, QWidget *content, QWidget *parent) {
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainLabel(text, StyleConstants::textSubTitle(), box));
    content->setParent(box);
    column->addWidget(content);
    column->addStretch(1);
    return box;
}
} // namespace

// Builds every widget before following anything, because _showCategory(), _syncTable() and
// _checkFormAvailability() use the stacks and fields without null checks. The last calls fill in
// the starting state: the stored category, the list as it stands, and the first permission
// question.
RequestsPage::RequestsPage(QWidget *parent) : QWidget(parent), _key(makeParamsKey({})) {
    setObjectName(QStringLiteral("RequestsPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 16);
    outer->setSpacing(16);
    auto *bar = new QHBoxLayout();
    bar->setSpacing(10);
    bar->addWidget(plainLabel(QStringLiteral("درخواست ها"), StyleConstants::textSemiHeader(), this));
    bar->addWidget(plainLabel(QStringLiteral("(فیلم و سریال مورد علاقه خود را درخواست کنید)"),
                                              StyleConstants::textSubTitleSemiWhite(), this));
    bar->addStretch(1);
    outer->addLayout(bar);

    QScrollArea *scroll = makeSlimScrollArea(this);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(20);

    // The form area.
    _formStack = new QStackedWidget(content);
    // A blank page, shown until the first permission answer arrives.
    _waiting = new QWidget(_formStack);
    _formStack->addWidget(_waiting);
    _formMessage = plainLabel(QString(), StyleConstants::textTitle(), _formStack);
    _formMessage->setObjectName(QStringLiteral("formMessage"));
    _formMessage->setAlignment(Qt::AlignCenter);
    _formMessage->setWordWrap(true);
    _formStack->addWidget(_formMessage);
    _formRow = new QWidget(_formStack);
    _formRow->setObjectName(QStringLiteral("requestForm"));
    _formRow->setAttribute(Qt::WA_StyledBackground);
    _formRow->setStyleSheet(QStringLiteral("#requestForm { background: #0D1116; border: 1px solid #232A33; border-radius: 20px; }"));
    auto *row = new QHBoxLayout(_formRow);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(16);
    _title = new EditProfileTextField(nullptr, QStringLiteral("assets/images/video.svg"),
                                      QStringLiteral("نام فیلم یا سریال مورد نظر را وارد کنید"), QString(), true,
                                      QString(), _formRow);
    _title->setObjectName(QStringLiteral("requestTitle"));
    _year = new EditProfileTextField(nullptr, QStringLiteral("assets/images/calendar.svg"),
                                     QStringLiteral("سال انتشار فیلم/ سریال را وارد کنید"), QString(), true, QString(),
                                     _formRow, TarnTextField::InputKind::Number);
    _year->setObjectName(QStringLiteral("requestYear"));
    _category = new SideChoice({QStringLiteral("  فیلم  "), QStringLiteral("  سریال  ")}, {}, _formRow);
    _category->setObjectName(QStringLiteral("requestCategory"));
    // Only the provider is written here. Its change signal leads back to _showCategory() and a new
    // permission question, so a change made elsewhere takes the same path as a press.
    connect(_category, &SideChoice::pressed, this, [](int i) { selectedRequestDepartmentProvider().set(i); });
    _submit = new TarnActionButton(QStringLiteral("ثبت درخواست"), QString(), StyleConstants::pink(), 150,
                                   [this] { submitRequest(); }, _formRow);
    _submit->setObjectName(QStringLiteral("submitRequest"));
    row->addWidget(labelled(QStringLiteral("نام فیلم یا سریال"), _title, _formRow), 3);
    row->addWidget(labelled(QStringLiteral("سال انتشار"), _year, _formRow), 2);
    row->addWidget(labelled(QStringLiteral("انتخاب دسته بندی"), _category, _formRow), 2);
    auto *buttonBox = new QWidget(_formRow);
    auto *buttonColumn = new QVBoxLayout(buttonBox);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the button to the bottom of the row, as it has no caption of its own like
    // the three fields beside it.
    buttonColumn->addStretch(1);
    buttonColumn->addWidget(_submit);
    buttonColumn->addSpacing(6);
    row->addWidget(buttonBox, 0);
    _formStack->addWidget(_formRow);
    _formStack->setMinimumHeight(120);
    FormKeys::submitOnEnter(_formRow, _submit);
    column->addWidget(_formStack);

    // Heading and table.
    auto *heading = new QHBoxLayout();
    heading->setSpacing(8);
    heading->addWidget(ProfileWidgets::iconLabel(QStringLiteral("assets/images/plus.svg"), 22, StyleConstants::pink(), content));
    heading->addWidget(plainLabel(QStringLiteral("درخواست های قبلی"), StyleConstants::textTitle(), content));
    heading->addStretch(1);
    column->addLayout(heading);
    _tableStack = new QStackedWidget(content);
    _tableLoading = new QWidget(_tableStack);
    _tableStack->addWidget(_tableLoading);
    _tableFailed = LoadingMixin::entryEmpty(QStringLiteral("چیزی پیدا نشد!"), _tableStack);
    _tableStack->addWidget(_tableFailed);
    _tableBox = new QWidget(_tableStack);
    _tableBox->setObjectName(QStringLiteral("requestsTable"));
    _tableBox->setAttribute(Qt::WA_StyledBackground);
    _tableBox->setStyleSheet(QStringLiteral("#requestsTable { background: #0D1116; border-radius: 16px; }"));
    auto *tableColumn = new QVBoxLayout(_tableBox);
    tableColumn->setContentsMargins(20, 12, 20, 12);
    _grid = new QGridLayout();
    _grid->setHorizontalSpacing(24);
    _grid->setVerticalSpacing(14);
    const QStringList headers{QStringLiteral("نام فیلم یا سریال"), QStringLiteral("وضعیت"), QStringLiteral("جزئیات")};
    // The headings take grid row 0 and stay out of _cellWidgets, so a rebuild of the table leaves
    // them alone.
    for (int c = 0; c < headers.size(); ++c)
        _grid->addWidget(plainLabel(headers[c], StyleConstants::textSubTitleSemiWhite(), _tableBox), 0, c);
    _grid->setColumnStretch(0, 3);
    _grid->setColumnStretch(1, 2);
    _grid->setColumnStretch(2, 3);
    tableColumn->addLayout(_grid);
    tableColumn->addStretch(1);
    _tableStack->addWidget(_tableBox);
    column->addWidget(_tableStack);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // The notifier is kept so that the destructor can disconnect from it before the page's members
    // go.
    _categoryFollowed = selectedRequestDepartmentProvider().notifier();
    connect(_categoryFollowed, &StateNotifier::changed, this, [this] {
        _showCategory();
        _checkFormAvailability();
    });
    _showCategory();
    _followList();
    _checkFormAvailability();
}

// Disconnecting comes first, so that a change signalled while the list is released and invalidated
// cannot call _syncTable() or _showCategory() on a page that is being destroyed.
RequestsPage::~RequestsPage() {
    if (_listFollowed)
        disconnect(_listFollowed, nullptr, this, nullptr);
    if (_categoryFollowed)
        disconnect(_categoryFollowed, nullptr, this, nullptr);
    _listWatch.release();
    // The list belongs to this opening of the screen.
    requestsNotifierProvider().invalidate(_key);
}

void RequestsPage::_showCategory() {
    _category->setChosen(selectedRequestDepartmentProvider().value());
}

// Asks whether a request may be made and shows the form or the reason against it. Questions can
// overlap, so each takes a serial: if the category changes twice, serials 2 and 3 are out, and the
// answer to 2 finds _permissionSerial at 3 and changes nothing. The counter of asks goes up even
// for answers that are dropped.
QCoro::Task<void> RequestsPage::_checkFormAvailability() {
    const quint64 serial = ++_permissionSerial;
    ++_permissionAsks;
    // _form never returns to Waiting after an answer, so later questions leave the current form or
    // message on screen until their own answer comes.
    if (_form == Form::Waiting)
        _formStack->setCurrentWidget(_waiting);
    // The page can be destroyed during the wait, so `self` has to be tested before any member is
    // read, the serial included.
    QPointer<RequestsPage> self = this;
    const RequestPermission permission = co_await RequestActions::checkFormAvailability();
    // An older answer than the last question is dropped.
    if (!self || serial != _permissionSerial)
        co_return;
    if (permission.form) {
        _form = Form::Open;
        _formStack->setCurrentWidget(_formRow);
    } else {
        // The two failures differ only in their text: the general server error text means
        // NoAnswer, and any other text is a refusal to be shown as given.
        _form = permission.formError == SnackMixin::serverErrorText() ? Form::NoAnswer : Form::Refused;
        _formMessage->setText(permission.formError);
        _formStack->setCurrentWidget(_formMessage);
    }
}

// Obtains the list for _key and moves the change connection over to it. It runs again after a
// submission, so the old connection is cut first; otherwise one change could run _syncTable()
// twice. The direct call at the end shows the state the list already has, for which no signal may
// come.
void RequestsPage::_followList() {
    if (_listFollowed)
        disconnect(_listFollowed, nullptr, this, nullptr);
    _list = &requestsNotifierProvider().obtain(_key);
    _listWatch = _list->watch();
    _listFollowed = _list->notifier();
    connect(_listFollowed, &StateNotifier::changed, this, &RequestsPage::_syncTable);
    _syncTable();
}

// Brings the table in line with the list's state: failure first, then loading, then the rows. Rows
// are rebuilt from scratch, and an empty list ends as Table::Rows with just the headings.
void RequestsPage::_syncTable() {
    if (!_list)
        return;
    if (_list->state() == LoadState::Failed) {
        _table = Table::Failed;
        _tableStack->setCurrentWidget(_tableFailed);
        return;
    }
    if (_list->busy() || _list->state() == LoadState::Loading) {
        // The rows shown stay until the new ones arrive.
        if (_rowWidgets.isEmpty()) {
            _table = Table::Loading;
            _tableStack->setCurrentWidget(_tableLoading);
        }
        return;
    }
    // Deletes through _cellWidgets alone. The titles are also in _rowWidgets, so deleting from
    // both would free them twice. Deleting a cell takes it out of the grid along with its
    // children, such as the chip or the link.
    for (QWidget *cell : std::as_const(_cellWidgets))
        delete cell;
    _cellWidgets.clear();
    _rowWidgets.clear();
    _rowTexts.clear();
    const auto &items = _list->items();
    for (int i = 0; i < int(items.size()); ++i) {
        const RequestEntry &entry = items[size_t(i)];
        // Row 0 holds the headings, so the first item goes to grid row 1.
        const int r = i + 1;
        auto *title = plainLabel(entry.title.value_or(QString()), StyleConstants::textSubTitleBold(), _tableBox);
        title->setObjectName(QStringLiteral("requestRowTitle"));
        title->setWordWrap(true);
        alignToLineStart(title); // an English title starts under its heading too
        _grid->addWidget(title, r, 0);
        auto *chipBox = new QWidget(_tableBox);
        auto *chipRow = new QHBoxLayout(chipBox);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->addWidget(new StatusChip(entry.statusText.value_or(QString()), QColor::fromRgba(entry.chipColor()), chipBox));
        chipRow->addStretch(1);
        _grid->addWidget(chipBox, r, 1);
        QString details;
        QWidget *detailWidget = nullptr;
        if (entry.accepted()) {
            details = QStringLiteral("مشاهده");
            auto *link = new QPushButton(details, _tableBox);
            link->setObjectName(QStringLiteral("requestOpenTitle"));
            link->setCursor(Qt::PointingHandCursor);
            link->setFont(StyleConstants::textSubTitleBold().font);
            link->setStyleSheet(QStringLiteral("QPushButton { color: #FF437E; background: transparent; border: none; "
                                               "text-align: right; }"));
            // Captured as text by value, so the click does not depend on the list entry, which may
            // be replaced while the row is visible. Without a post id the text is empty and the
            // click does nothing.
            const QString postId = entry.postId ? QString::number(*entry.postId) : QString();
            connect(link, &QPushButton::clicked, this, [postId] {
                if (!postId.isEmpty())
                    HomeLinks::openTitle(postId);
            });
            detailWidget = link;
        } else {
            details = entry.message.value_or(QString());
            auto *note = plainLabel(details, StyleConstants::textSubTitle(), _tableBox);
            note->setWordWrap(true);
            detailWidget = note;
        }
        auto *detailBox = new QWidget(_tableBox);
        auto *detailRow = new QHBoxLayout(detailBox);
        detailRow->setContentsMargins(0, 0, 0, 0);
        detailWidget->setParent(detailBox);
        // A note takes the column's width; the link keeps its own.
        detailRow->addWidget(detailWidget, entry.accepted() ? 0 : 1);
        if (entry.accepted())
            detailRow->addStretch(1);
        _grid->addWidget(detailBox, r, 2);
        // These three lists are filled together: _cellWidgets gets three widgets per item for the
        // next cleanup, while _rowWidgets and _rowTexts get one entry each, so an index means the
        // same row in both.
        _cellWidgets << title << chipBox << detailBox;
        _rowWidgets.append(title);
        _rowTexts.append({entry.title.value_or(QString()), entry.statusText.value_or(QString()), details});
    }
    _table = Table::Rows;
    _tableStack->setCurrentWidget(_tableBox);
}

QList<QStringList> RequestsPage::rows() const {
    return _rowTexts;
}

// Checks the fields, sends the request and shows the outcome. A call made while another is under
// way returns at once, which also covers callers other than the button. Input that fails the check
// is reported before anything is locked, so the user can correct it and try again.
QCoro::Task<void> RequestsPage::submitRequest() {
    if (_submitting)
        co_return;
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QString problem;
    const auto checked = RequestActions::checkRequest(_title->text(), _year->text(), &problem);
    if (!checked) {
        SnackMixin::showError(window(), problem);
        co_return;
    }
    // Set before the wait, since control returns to the event loop at co_await and a second call
    // could then come in.
    _submitting = true;
    _submit->setEnabled(false);
    // Both pointers are taken before the wait: `self` tells whether the page survived it, and
    // `window` is where the message will appear.
    QPointer<RequestsPage> self = this;
    QPointer<QWidget> window = this->window();
    const ActionOutcome outcome =
        co_await RequestActions::submitRequest(checked->title, checked->year, selectedRequestDepartmentProvider().value());
    if (!self)
        co_return;
    _submitting = false;
    _submit->setEnabled(true);
    // The fields are emptied only on success, so a refused request keeps its text for another try.
    // The old list is invalidated before _followList() obtains it again, so the table follows the
    // list as it is after the request.
    if (outcome.done()) {
        _title->setText(QString());
        _year->setText(QString());
        requestsNotifierProvider().invalidate(_key);
        _followList();
        _checkFormAvailability();
        SnackMixin::showSuccess(window, kDone);
    } else if (outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(window, outcome.message.isEmpty() ? SnackMixin::serverErrorText() : outcome.message);
    }
}

#include "moc_requests_page.cpp"
