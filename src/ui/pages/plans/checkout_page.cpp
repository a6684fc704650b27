/*
 * Builds the invoice screen for a chosen plan and runs its three requests: checking a discount
 * code, paying online and paying from the wallet. The plan, code, discount and gateway live in
 * _state; handlers change it first and then copy its texts into the widgets, and the payments read
 * from it too. The requests are coroutines on the same pattern: a busy flag turns away a second
 * start, a guarded pointer tells after the wait whether the page still exists, and actionFinished
 * marks the end. If the page is gone, they stop without touching it or emitting the signal.
 */
#include "ui/pages/plans/checkout_page.h"
#include "ui/controls/button_text.h"

#include "core/repositories/plans/gateway_address.h"
#include "core/repositories/plans/plan_actions.h"
#include "ui/controls/overlay_panel.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/form_keys.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/pages/plans/plan_card.h"
#include "ui/controls/toman_amount.h"
#include "ui/shell/external_links.h"
#include "ui/style/style_constants.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QColor walletGreen() { return QColor::fromRgba(0xFF34C36D); }

} // namespace

// The plan and gateways are moved into _state, so the parameters are no longer usable in the body;
// everything below reads them back through _state.
CheckoutPage::CheckoutPage(PlansDataModel::Plan plan, QList<PlansDataModel::Gateway> gateways,
                           QString domainAppGateway, QString vipPageMessageAfterSelectPlan, QWidget *parent)
    : QWidget(parent), _state(std::move(plan), std::move(gateways)), _domainAppGateway(std::move(domainAppGateway)) {
    setObjectName(QStringLiteral("CheckoutPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 16);
    outer->setSpacing(12);
    auto *title = plainLabel(QStringLiteral("صورت حساب"), StyleConstants::textHeader(), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    outer->addWidget(title, 0, Qt::AlignLeading);
    QScrollArea *scroll = makeSlimScrollArea(this);
    outer->addWidget(scroll, 1);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(16);
    scroll->setWidget(content);

    _banner = plainLabel(vipPageMessageAfterSelectPlan, StyleConstants::textSubTitle(), content);
    _banner->setObjectName(QStringLiteral("checkoutBanner"));
    _banner->setWordWrap(true);
    _banner->setAttribute(Qt::WA_StyledBackground);
    _banner->setStyleSheet(
        QStringLiteral("QLabel#checkoutBanner { background: #1A2330; border-radius: 12px; padding: 12px 16px; }"));
    // Without a message the banner is hidden, since its padding and background would otherwise
    // show as an empty box.
    _banner->setVisible(!vipPageMessageAfterSelectPlan.isEmpty());
    column->addWidget(_banner);

    // The invoice.
    auto *invoice = new QWidget(content);
    invoice->setObjectName(QStringLiteral("invoice"));
    invoice->setAttribute(Qt::WA_StyledBackground);
    invoice->setStyleSheet(QStringLiteral("QWidget#invoice { background: #0D1117; border-radius: 16px; }"));
    // The same width as the gateway chooser further down; change both together to keep their edges
    // in line.
    invoice->setFixedWidth(640);
    auto *box = new QVBoxLayout(invoice);
    box->setContentsMargins(24, 20, 24, 20);
    box->setSpacing(14);
    auto *head = new QHBoxLayout();
    head->setSpacing(12);
    auto *icon = new QLabel(invoice);
    icon->setFixedSize(44, 44);
    // Drawn for the screen's pixel ratio at construction time, so that the icon is sharp on a
    // dense display.
    icon->setPixmap(PlanCard::icon(_state.plan(), 44, devicePixelRatioF()));
    head->addWidget(icon);
    head->addWidget(plainLabel(_state.plan().title.value_or(QString()), StyleConstants::textTitle(), invoice), 1);
    // The plan's price is set once here. _showAmounts leaves it alone, so a discount shows up in
    // the reduction and payable rows and not in this figure.
    _price = new TomanAmount(_state.priceText(), StyleConstants::textSemiHeader(), invoice);
    _price->setObjectName(QStringLiteral("invoicePrice"));
    head->addWidget(_price);
    box->addLayout(head);
    auto *rule = new QWidget(invoice);
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: #303032;"));
    box->addWidget(rule);
    box->addWidget(plainLabel(QStringLiteral("جزئیات پرداخت"), StyleConstants::textSubTitleBold(), invoice), 0,
                   Qt::AlignLeading);

    auto *codeRow = new QHBoxLayout();
    codeRow->setSpacing(12);
    _code = new TarnTextField(QStringLiteral("کد تخفیف دارید ؟"), QString(), invoice);
    _code->setObjectName(QStringLiteral("discountCode"));
    _code->setWidthFraction(0);
    codeRow->addWidget(_code, 1);
    // The task that checkDiscount returns is dropped on purpose: a QCoro task starts at once and
    // runs on without an owner. The two payment buttons below work the same way.
    _apply = new TarnActionButton(QStringLiteral("اعمال"), QString(), StyleConstants::pink(), 110,
                                  [this] { checkDiscount(); }, invoice);
    _apply->setObjectName(QStringLiteral("applyDiscount"));
    codeRow->addWidget(_apply, 0, Qt::AlignVCenter);
    box->addLayout(codeRow);
    // Each edit goes into _state straight away, and the amounts are read again so that the rows
    // match the new code. Both payments take the code from _state, so they do not depend on the
    // apply button having been pressed.
    connect(_code, &TarnTextField::textChanged, this, [this](const QString &code) {
        _state.setCode(code);
        _showAmounts();
    });

    // Builds one caption and amount row in the invoice. The amount is a reference to a pointer, so
    // the call fills the member passed in, _reduction or _payable. It starts with an empty text
    // that _showAmounts replaces.
    auto line = [&](const QString &caption, TomanAmount *&amount, const QString &name) {
        auto *rowWidget = new QWidget(invoice);
        rowWidget->setObjectName(name);
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(plainLabel(caption, StyleConstants::textSubTitle(), rowWidget));
        row->addStretch(1);
        amount = new TomanAmount(QString(), StyleConstants::textTitle(), rowWidget);
        row->addWidget(amount);
        box->addWidget(rowWidget);
        return rowWidget;
    };
    // This row is kept because _showAmounts shows and hides it; the payable row is always visible,
    // so its widget is not stored.
    _reductionRow = line(QStringLiteral("تخفیف:"), _reduction, QStringLiteral("reductionRow"));
    line(QStringLiteral("قابل پرداخت:"), _payable, QStringLiteral("payableRow"));
    column->addWidget(invoice, 0, Qt::AlignLeading);

    // The gateway chooser, unless there is exactly one gateway.
    _gatewayChooser = new QWidget(content);
    _gatewayChooser->setObjectName(QStringLiteral("gatewayChooser"));
    _gatewayChooser->setFixedWidth(640);
    auto *chooser = new QVBoxLayout(_gatewayChooser);
    chooser->setContentsMargins(0, 0, 0, 0);
    chooser->setSpacing(8);
    chooser->addWidget(plainLabel(QStringLiteral("انتخاب درگاه"), StyleConstants::textSubTitleBold(), _gatewayChooser), 0,
                       Qt::AlignLeading);
    // Created even when the chooser is hidden, so that chooseGateway can set its text without a
    // null test.
    _gatewayBox = new QPushButton(buttonText(_state.selectedGatewayName()), _gatewayChooser);
    _gatewayBox->setObjectName(QStringLiteral("gatewayBox"));
    _gatewayBox->setCursor(Qt::PointingHandCursor);
    _gatewayBox->setMinimumHeight(48);
    StyleConstants::textSubTitle().applyTo(_gatewayBox);
    _gatewayBox->setStyleSheet(QStringLiteral("QPushButton#gatewayBox { background: #0D1117; border: 1px solid #303032;"
                                              " border-radius: 12px; padding: 8px 16px; text-align: right; color: white; }"
                                              "QPushButton#gatewayBox:focus { border-color: #FF437E; }"));
    connect(_gatewayBox, &QPushButton::clicked, this, &CheckoutPage::openGatewaySheet);
    chooser->addWidget(_gatewayBox);
    _gatewayChooser->setVisible(_state.showsGatewayChooser());
    column->addWidget(_gatewayChooser, 0, Qt::AlignLeading);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(16);
    _online = new TarnActionButton(QStringLiteral("پرداخت آنلاین"), QString(), StyleConstants::pink(), 220,
                                   [this] { payOnline(); }, content);
    _online->setObjectName(QStringLiteral("payOnline"));
    _wallet = new TarnActionButton(QStringLiteral("پرداخت از طریق کیف پول"), QString(), walletGreen(), 220,
                                   [this] { walletSubscriptionRequest(); }, content);
    _wallet->setObjectName(QStringLiteral("payFromWallet"));
    buttons->addWidget(_online);
    buttons->addWidget(_wallet);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    // Tied to the invoice card with the apply button as its target; the payment buttons lie
    // outside this card.
    FormKeys::submitOnEnter(invoice, _apply);
    // Must follow the two line calls above, because it uses the row and both amount widgets they
    // create.
    _showAmounts();
}

// Copies the amounts from _state to the widgets and computes nothing itself, so a caller has to
// update _state before calling it.
void CheckoutPage::_showAmounts() {
    _reductionRow->setVisible(_state.showsReduction());
    _reduction->setText(_state.reductionText());
    _payable->setText(_state.payableText());
}

QCoro::Task<void> CheckoutPage::checkDiscount() {
    if (_discountBusy)
        co_return;
    QPointer<CheckoutPage> self = this;
    // Set before the first co_await, so a second call that arrives during the wait already sees
    // it. The disabled button makes the same state visible to the user.
    _discountBusy = true;
    _apply->setEnabled(false);
    // Remembers which code was sent, because the field stays editable while the request is under
    // way.
    const QString code = _state.code();
    const ActionOutcome outcome =
        co_await PlanActions::checkDiscount(_state.plan().id.value_or(QString()), code);
    // Has to come before any member is used: the page may have been deleted during the wait, and
    // resetting the flag would then write to freed memory.
    if (!self)
        co_return;
    _discountBusy = false;
    _apply->setEnabled(true);
    // If "A" was sent and the field now holds "AB", the answer is dropped without a message. The
    // button is enabled again by then, so the new code can be checked.
    if (outcome.done()) {
        // An answer for a code that was edited meanwhile does not apply to the new one.
        if (_state.code() == code) {
            // The outcome is turned into an amount and a percentage, and _state is given both; the
            // rows are refreshed after that, so the success message appears next to the new
            // figures.
            const PlanActions::DiscountTerms terms = PlanActions::discountTerms(outcome);
            _state.applyDiscount(terms.amount, terms.percent);
            _showAmounts();
            SnackMixin::showSuccess(this, QStringLiteral("عملیات موفقیت امیز بود"));
        }
    } else if (outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(this, outcome.message);
    }
    emit actionFinished();
}

// Hands the payment over to the gateway's web address. The payment itself happens there, and no
// result of it comes back to this method.
QCoro::Task<void> CheckoutPage::payOnline() {
    if (_onlineBusy)
        co_return;
    QPointer<CheckoutPage> self = this;
    // Covers the lookup of the stored user id, the one point where this method waits. The rest
    // runs without a pause, so the flag can be cleared before the address is built.
    _onlineBusy = true;
    const QString userId = co_await PlanActions::storedUserId();
    if (!self)
        co_return;
    _onlineBusy = false;
    // Built after the wait, so it uses the gateway and code as they are now, including a change
    // made while the user id was being read.
    const std::optional<QUrl> address =
        GatewayAddress::build(_domainAppGateway, userId, _state.plan().id.value_or(QString()),
                              _state.selectedGatewayKey(), _state.code());
    // With no address the right-hand side is not evaluated, so nothing is opened; a missing
    // address and a failed opening give the same message. The fully encoded form keeps special
    // characters in the parameters escaped.
    if (!address || !ExternalLinks::openWebAddress(address->toString(QUrl::FullyEncoded)))
        SnackMixin::showError(this, QStringLiteral("آدرس درگاه پرداخت معتبر نیست"));
    // Sent after success and failure alike: it says that the attempt is over, not that anything
    // was paid.
    emit actionFinished();
}

QCoro::Task<void> CheckoutPage::walletSubscriptionRequest() {
    if (_walletBusy)
        co_return;
    QPointer<CheckoutPage> self = this;
    // Takes the focus away from a field on this page before the request starts. Focus elsewhere in
    // the application is left alone, and the pointer is tested first because there may be no
    // focused widget.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The flag and the disabled button hold for the whole request, so that an impatient second
    // click does not send a second wallet payment.
    _walletBusy = true;
    _wallet->setEnabled(false);
    const ActionOutcome outcome =
        co_await PlanActions::walletSubscription(_state.plan().id.value_or(QString()), _state.code());
    if (!self)
        co_return;
    _walletBusy = false;
    _wallet->setEnabled(true);
    if (outcome.done()) {
        SnackMixin::showSuccess(this, outcome.message);
    } else if (outcome.kind == ActionOutcome::Kind::Refused) {
        QStringList reasons = PlanActions::refusalMessages(outcome);
        if (reasons.isEmpty()) // refused without a word: still say that it failed
            reasons << SnackMixin::serverErrorText();
        // One message per reason: two reasons give two messages, and an empty list has just been
        // filled with the general text, so a refusal is never silent.
        for (const QString &reason : reasons)
            SnackMixin::showError(this, reason);
    }
    emit actionFinished();
}

void CheckoutPage::openGatewaySheet() {
    // A further click on the gateway box while a sheet is still held does not stack a second one
    // on top.
    if (_sheet)
        return;
    // The panel is laid over the whole window rather than just this page.
    QWidget *host = window();
    auto *sheet = new OverlayPanel(host, 1.0);
    sheet->setObjectName(QStringLiteral("gatewaySheet"));
    auto *list = new QVBoxLayout(sheet->box()); // first: the sheet is as high as its content
    sheet->setBottomSheet(true);
    list->setContentsMargins(24, 20, 24, 20);
    list->setSpacing(8);
    for (int i = 0; i < _state.gateways().size(); ++i) {
        // A gateway without a name still gets a readable entry, under a default label.
        const QString name = _state.gateways().at(i).name.value_or(QStringLiteral("درگاه پیشفرض"));
        auto *entry = new QPushButton(buttonText(name), sheet->box());
        entry->setObjectName(QStringLiteral("gatewayOption"));
        entry->setCursor(Qt::PointingHandCursor);
        entry->setMinimumHeight(44);
        StyleConstants::textSubTitle().applyTo(entry);
        entry->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: white;"
                                            " text-align: right; padding: 8px; }"
                                            "QPushButton:hover, QPushButton:focus { background: #1A2330;"
                                            " border-radius: 8px; }"));
        // The index is captured by value, since the loop variable is gone when the click comes. It
        // is a position in _state.gateways(), so the entries must keep that order. Naming this
        // page as the context drops the connection if the page is destroyed before the sheet.
        connect(entry, &QPushButton::clicked, this, [this, i] { chooseGateway(i); });
        list->addWidget(entry);
    }
    _sheet = sheet;
    sheet->present();
}

void CheckoutPage::chooseGateway(int index) {
    _state.selectGateway(index);
    // Read back from _state instead of from the clicked entry, so the box names the gateway that
    // payOnline will use.
    _gatewayBox->setText(buttonText(_state.selectedGatewayName()));
    if (_sheet) {
        _sheet->close();
        // Deferred because this runs inside the click of a button that belongs to the sheet;
        // deleting the sheet directly would destroy that button while its signal is still being
        // delivered.
        _sheet->deleteLater();
    }
}

#include "moc_checkout_page.cpp"
