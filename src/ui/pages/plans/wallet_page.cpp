/*
 * Shows the wallet balance and lets the user pick a payment method, whose details are rebuilt
 * whenever the choice or the method list changes. The shared payment methods query drives it: its
 * notifier runs _sync, which copies the list into _shownMethods, matches the box to _selected and
 * calls _showMethod. _selected holds a method key rather than a position, so a choice outlasts a
 * reload. The two submit coroutines send requests and report back; a created address arrives by
 * invalidating the query, which leads through _sync again.
 */
#include "ui/pages/plans/wallet_page.h"

#include "core/format/number_format.h"
#include "core/repositories/plans/money.h"
#include "core/repositories/plans/plan_actions.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/form_keys.h"
#include "ui/feedback/loading_mixin.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/plans/qr_code_view.h"
#include "ui/shell/service_html_view.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Meant to run before a button is disabled: Qt hands the focus of a disabled widget on to the next
// one in the tab order, here perhaps another input. Focus outside the page is left alone.
void dropFocusWithin(QWidget *page) {
    if (QWidget *focused = QApplication::focusWidget(); focused && page->isAncestorOf(focused))
        focused->clearFocus();
}

} // namespace

// Trimming comes first, so a balance made of blanks counts as absent, and one that Money::parse
// rejects is shown without its outer blanks.
QString WalletPage::balanceText(const QString &wallet) {
    const QString t = wallet.trimmed();
    QString shown;
    if (t.isEmpty())
        shown = QStringLiteral("0");
    else if (const std::optional<qint64> amount = Money::parse(t))
        shown = formatToman(*amount);
    else
        shown = t;
    return shown + QStringLiteral("  تومان");
}

WalletPage::WalletPage(QString wallet, QWidget *parent) : QWidget(parent), _wallet(std::move(wallet)) {
    setObjectName(QStringLiteral("WalletPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 16);
    outer->setSpacing(16);
    auto *head = new QHBoxLayout();
    head->setSpacing(16);
    auto *title = plainLabel(QStringLiteral("کیف پول"), StyleConstants::textHeader(), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    head->addWidget(title);
    _balance = plainLabel(balanceText(_wallet), StyleConstants::textSubTitleBold(), this);
    _balance->setObjectName(QStringLiteral("balanceChip"));
    _balance->setAttribute(Qt::WA_StyledBackground);
    _balance->setStyleSheet(
        QStringLiteral("QLabel#balanceChip { background: #34C36D; border-radius: 14px; padding: 4px 14px; }"));
    head->addWidget(_balance);
    head->addStretch(1);
    outer->addLayout(head);

    _stack = new QStackedWidget(this);
    outer->addWidget(_stack, 1);
    _loading = LoadingMixin::entryLoading(_stack);
    _stack->addWidget(_loading);
    _nothing = new QWidget(_stack); // failure and no methods: an empty area
    _stack->addWidget(_nothing);
    QScrollArea *scroll = makeSlimScrollArea(_stack);
    _methodsArea = new QWidget(scroll);
    auto *column = new QVBoxLayout(_methodsArea);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(16);
    column->addWidget(plainLabel(QStringLiteral("انتخاب روش پرداخت"), StyleConstants::textSubTitleBold(), _methodsArea), 0,
                      Qt::AlignLeading);
    _methods = new QComboBox(_methodsArea);
    _methods->setObjectName(QStringLiteral("methodBox"));
    _methods->setPlaceholderText(QStringLiteral("انتخاب روش پرداخت"));
    _methods->setMinimumHeight(48);
    _methods->setMaximumWidth(480);
    StyleConstants::textSubTitle().applyTo(_methods);
    _methods->setStyleSheet(QStringLiteral("QComboBox { background: #0D1117; border: 1px solid #303032;"
                                           " border-radius: 12px; padding: 6px 14px; color: white; }"
                                           "QComboBox:focus { border-color: #FF437E; }"
                                           "QComboBox QAbstractItemView { background: #0D1117; color: white;"
                                           " selection-background-color: #1A2330; }"));
    // activated comes only from the user's own choice, not from setCurrentIndex, so the index
    // changes made in _sync and selectMethod do not come back through here.
    connect(_methods, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < _shownMethods.size())
            selectMethod(_shownMethods.at(index).method);
    });
    column->addWidget(_methods);
    // A layout of its own keeps the place between the box and the stretch, so a rebuilt detail
    // lands there again without counting items in the column.
    _detailHolder = new QVBoxLayout();
    _detailHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_detailHolder);
    column->addStretch(1);
    scroll->setWidget(_methodsArea);
    // This is the third page, index 2, which _sync selects by number; a page added before it would
    // shift that index.
    _stack->addWidget(scroll);

    Query<PaymentMethodsList> &query = paymentMethodsProvider();
    _followed = query.notifier();
    // Connected before the watch is taken, so a change signalled from then on is not missed. The
    // watch is a member and so lasts as long as the page, and the closing _sync shows the state
    // the query already has.
    connect(_followed, &StateNotifier::changed, this, &WalletPage::_sync);
    _watch = query.watch();
    _sync();
}

// The notifier is not owned here and may outlive the page. Cutting the connection now keeps a
// signal from reaching _sync while the members, _watch among them, are being destroyed.
WalletPage::~WalletPage() {
    if (_followed)
        disconnect(_followed, nullptr, this, nullptr);
}

void WalletPage::_sync() {
    if (!_followed)
        return;
    const Query<PaymentMethodsList> &query = paymentMethodsProvider();
    // Loading and the empty case below only switch the page. _shownMethods and the detail widgets
    // stay untouched, so a reload that brings the same list back finds them, with any text already
    // typed, as they were.
    if (query.state() == LoadState::Loading) {
        _content = Content::Loading;
        _stack->setCurrentWidget(_loading);
        return;
    }
    if (query.state() == LoadState::Failed || !query.value() || query.value()->list.isEmpty()) {
        _content = Content::Nothing;
        _stack->setCurrentWidget(_nothing);
        return;
    }
    _content = Content::Methods;
    const QList<PaymentMethodsDataModel> &methods = query.value()->list;
    // An equal list must not rebuild anything, since _showMethod deletes the input field along
    // with its text.
    if (!(methods == _shownMethods)) {
        _shownMethods = methods;
        QStringList names;
        for (const auto &m : methods)
            names << m.name;
        QStringList present;
        for (int i = 0; i < _methods->count(); ++i)
            present << _methods->itemText(i);
        // The box is refilled only when the names differ. When a method merely gains its address,
        // the names are the same, so the box keeps its items and only the detail below is rebuilt.
        if (names != present) {
            _methods->clear();
            _methods->addItems(names);
        }
        // If the selected key is no longer in the list, -1 makes the box show its placeholder and
        // _chosen() returns null, so the detail goes empty. _selected itself is kept, so the
        // method is chosen again should it return.
        int at = -1;
        for (int i = 0; i < methods.size(); ++i)
            if (methods.at(i).method == _selected)
                at = i;
        _methods->setCurrentIndex(at);
        _showMethod();
    }
    _stack->setCurrentIndex(2);
}

// The result points into _shownMethods and is valid only until _sync assigns a new list, so use it
// at once and do not store it.
const PaymentMethodsDataModel *WalletPage::_chosen() const {
    for (const auto &m : _shownMethods)
        if (m.method == _selected)
            return &m;
    return nullptr;
}

// Choosing the current key again changes nothing, which spares text already typed. A key that is
// not in the list is still remembered: set before the methods have arrived, it matches nothing
// here, and _sync applies it once they are in.
void WalletPage::selectMethod(const QString &key) {
    if (key == _selected)
        return;
    _selected = key;
    for (int i = 0; i < _shownMethods.size(); ++i)
        if (_shownMethods.at(i).method == key)
            _methods->setCurrentIndex(i);
    _showMethod();
}

// Hands the value label and the copy button back through the two reference parameters, because the
// caller keeps them as members. The row belongs to the given parent, but adding it to a layout is
// left to the caller.
QWidget *WalletPage::_copyRow(QWidget *parent, const QString &caption, const QString &value, QLabel *&valueLabel,
                              QWidget *&copy) {
    auto *rowWidget = new QWidget(parent);
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(plainLabel(caption, StyleConstants::textSubTitleBold(), rowWidget));
    valueLabel = plainLabel(value, StyleConstants::textSubTitle(), rowWidget);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(valueLabel);
    auto *button = new QToolButton(rowWidget);
    button->setObjectName(QStringLiteral("copyButton"));
    button->setToolTip(QStringLiteral("کپی"));
    button->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/document.svg"), QSize(20, 20),
                                          devicePixelRatioF())));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    // The lambda holds its own copy of the value, so it needs neither the label nor the method
    // record, which a reload may replace.
    connect(button, &QToolButton::clicked, this, [this, value] {
        QGuiApplication::clipboard()->setText(value);
        SnackMixin::showSuccess(this, QStringLiteral("کپی شد"));
    });
    row->addWidget(button);
    row->addStretch(1);
    copy = button;
    return rowWidget;
}

// Deleting the detail widget deletes all its children, so each pointer to one of them is reset
// before anything else runs; otherwise the accessors would return dangling pointers. Those that
// the chosen branch does not set stay null, which is how callers tell which parts exist.
// methodShown is emitted in either case, also when nothing is chosen.
void WalletPage::_showMethod() {
    delete _detail;
    _detail = nullptr;
    _help = nullptr;
    _payeerNumber = nullptr;
    _payeerCopy = nullptr;
    _payeerField = nullptr;
    _payeerSubmit = nullptr;
    _createAddress = nullptr;
    _address = nullptr;
    _addressCopy = nullptr;
    _comment = nullptr;
    _commentCopy = nullptr;
    _qr = nullptr;
    const PaymentMethodsDataModel *method = _chosen();
    if (!method) {
        emit methodShown();
        return;
    }
    _detail = new QWidget(_methodsArea);
    _detail->setObjectName(QStringLiteral("methodDetail"));
    auto *column = new QVBoxLayout(_detail);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    _help = new ServiceHtmlView(_detail);
    _help->setServiceHtml(method->help);
    column->addWidget(_help);

    // The order decides: a Payeer method gets the tracking code form whatever mustCreateAddress()
    // says, and the address with its QR code is left for methods that match neither test.
    if (method->isPayeer()) {
        column->addWidget(_copyRow(_detail, QStringLiteral("شماره حساب پایر:"), method->payeerNum.value_or(QString()),
                                   _payeerNumber, _payeerCopy));
        TarnTextField::Options options;
        _payeerField = new TarnTextField(QStringLiteral("کد رهگیری تراکنش پایر"), QString(), options, _detail);
        _payeerField->setObjectName(QStringLiteral("payeerField"));
        _payeerField->setWidthFraction(0);
        _payeerField->setMaximumWidth(480);
        column->addWidget(_payeerField);
        _payeerSubmit = new TarnActionButton(QStringLiteral("ثبت و شارژ کیف پول"), QString(), StyleConstants::pink(),
                                             220, [this] { submitPayeerRequest(); }, _detail);
        _payeerSubmit->setObjectName(QStringLiteral("payeerSubmit"));
        column->addWidget(_payeerSubmit, 0, Qt::AlignLeading);
        FormKeys::submitOnEnter(_detail, _payeerSubmit);
    } else if (method->mustCreateAddress()) {
        _createAddress = new TarnActionButton(QStringLiteral("ایجاد آدرس پرداخت"), QString(), StyleConstants::pink(),
                                              220, [this] { submitWalletRequest(); }, _detail);
        _createAddress->setObjectName(QStringLiteral("createAddress"));
        column->addWidget(_createAddress, 0, Qt::AlignLeading);
    } else {
        column->addWidget(plainLabel(QStringLiteral("مبلغ مورد نظر خود را به آدرس زیر ارسال کنید:"),
                               StyleConstants::textSubTitle(), _detail),
                          0, Qt::AlignLeading);
        auto *pair = new QHBoxLayout();
        pair->setSpacing(24);
        QWidget *addressRow = _copyRow(_detail, QString(), method->address.value_or(QString()), _address, _addressCopy);
        _address->setObjectName(QStringLiteral("paymentAddress"));
        pair->addWidget(addressRow);
        const QString comment = method->comment.value_or(QString());
        // A blank comment gets no row, so _comment and _commentCopy stay null. The test trims, but
        // the row shows and copies the comment exactly as it came.
        if (!comment.trimmed().isEmpty()) {
            QWidget *commentRow = _copyRow(_detail, QStringLiteral("کامنت:"), comment, _comment, _commentCopy);
            _comment->setObjectName(QStringLiteral("paymentComment"));
            pair->addWidget(commentRow);
        }
        pair->addStretch(1);
        column->addLayout(pair);
        _qr = new QrCodeView(method->qr.value_or(QString()), _detail);
        column->addWidget(_qr, 0, Qt::AlignHCenter);
    }
    _detailHolder->addWidget(_detail);
    emit methodShown();
}

// Returns without a signal when a request is already under way or the chosen method has no
// tracking code field. Otherwise actionFinished is emitted once the attempt ends, also for an
// empty code, unless the page is deleted during the wait.
QCoro::Task<void> WalletPage::submitPayeerRequest() {
    if (_payeerBusy || !_payeerField)
        co_return;
    const QString transaction = _payeerField->text();
    if (transaction.isEmpty()) {
        SnackMixin::showError(this, QStringLiteral("کد رهگیری تراکنش پایر وارد نشده"));
        emit actionFinished();
        co_return;
    }
    QPointer<WalletPage> self = this;
    dropFocusWithin(this);
    _payeerBusy = true;
    // The field and the button are created together, so the button exists here. It is tracked
    // because choosing another method during the wait deletes it; _payeerBusy belongs to the page
    // and turns away a second request even then.
    QPointer<TarnActionButton> button = _payeerSubmit;
    button->setEnabled(false);
    const ActionOutcome outcome = co_await PlanActions::submitPayeer(transaction);
    // The page may have been closed during the wait, so this check has to come before any member
    // is used.
    if (!self)
        co_return;
    _payeerBusy = false;
    if (button)
        button->setEnabled(true);
    // Only success and refusal are reported from here; an outcome of another kind ends without a
    // message from this page.
    if (outcome.done())
        SnackMixin::showSuccess(this, outcome.message);
    else if (outcome.kind == ActionOutcome::Kind::Refused)
        SnackMixin::showError(this, outcome.message);
    emit actionFinished();
}

// Depends on the selected key and not on the button, so it can also be called while no create
// button is shown; this is why the button is checked for null before it is disabled.
QCoro::Task<void> WalletPage::submitWalletRequest() {
    if (_addressBusy || _selected.isEmpty())
        co_return;
    QPointer<WalletPage> self = this;
    dropFocusWithin(this);
    _addressBusy = true;
    QPointer<TarnActionButton> button = _createAddress;
    if (button)
        button->setEnabled(false);
    const ActionOutcome outcome = co_await PlanActions::createAddress(_selected);
    if (!self)
        co_return;
    _addressBusy = false;
    if (button)
        button->setEnabled(true);
    if (outcome.done()) {
        // The method comes back with its address; the overlay stays until it is in.
        BusyIndicator::instance().show();
        // The overlay is shown first, so it is already up when the reload starts. Once the new
        // list holds the address it differs from _shownMethods, and _sync has _showMethod draw the
        // method again, now with the address and QR code in place of the create button.
        paymentMethodsProvider().invalidate();
    } else if (outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(this, outcome.message);
    }
    emit actionFinished();
}

#include "moc_wallet_page.cpp"
