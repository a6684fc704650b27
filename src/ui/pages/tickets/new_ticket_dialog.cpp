/*
 * Collects a department, a subject and a description in an overlay panel and sends them as a new
 * ticket. The chosen department is kept in selectedTicketDepartmentProvider() rather than in the
 * dialog, and _showDepartment() copies it onto the buttons. _addTicket() sends the fields, then
 * either refreshes the ticket list and closes the panel, or leaves it open for another try.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/tickets/new_ticket_dialog.h"

#include "core/repositories/tickets/ticket_actions.h"
#include "core/repositories/tickets/ticket_state.h"
#include "core/repositories/tickets/tickets_notifier.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Everything visible is parented to box(), the panel's content widget, while the dialog itself
// stays the context of the signal connections.
NewTicketDialog::NewTicketDialog(QWidget *window) : OverlayPanel(window, 0.5) {
    setObjectName(QStringLiteral("NewTicketDialog"));
    auto *column = new QVBoxLayout(box());
    column->setContentsMargins(24, 18, 24, 20);
    column->setSpacing(12);

    auto *header = new QHBoxLayout();
    auto *title = new QLabel(QStringLiteral("تیکت جدید"), box());
    StyleConstants::textTitle().applyTo(title);
    auto *close = new QToolButton(box());
    close->setObjectName(QStringLiteral("newTicketClose"));
    close->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/close.svg"), QSize(22, 22), 2.0)));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(close);
    column->addLayout(header);

    auto *prompt = new QLabel(QStringLiteral("دپارتمان تیکت را انتخاب کنید:"), box());
    StyleConstants::textSubTitle().applyTo(prompt);
    column->addWidget(prompt);
    auto *choice = new QHBoxLayout();
    choice->setSpacing(8);
    const QStringList names{QStringLiteral("  مالی و فروش  "), QStringLiteral("  پشتیبانی و فنی  ")};
    // The position in names is also the department value that is stored and sent, so reordering
    // the names would change what each button submits.
    for (int i = 0; i < names.size(); ++i) {
        auto *side = new QPushButton(names[i], box());
        side->setCheckable(true);
        side->setFont(StyleConstants::textSubTitleBold().font);
        side->setCursor(Qt::PointingHandCursor);
        side->setMinimumHeight(42);
        side->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: #1B2129; border: 1px solid #303032; border-radius: 12px; }"
            "QPushButton:checked { background: #33FF437E; border: 1px solid #FF437E; }"));
        // A click toggles a checkable button by itself, so a second click on the chosen one would
        // uncheck it. Setting all buttons from the stored value undoes that: clicking button 1
        // twice leaves 1 checked and 0 unchecked.
        connect(side, &QPushButton::clicked, this, [this, i] {
            selectedTicketDepartmentProvider().set(i);
            _showDepartment();
        });
        choice->addWidget(side, 1);
        _departments.append(side);
    }
    column->addLayout(choice);
    // Shows the value the provider already holds, so the dialog opens with that department marked.
    // It has to follow the loop that fills _departments.
    _showDepartment();

    // Captures by reference, which holds because the lambda is called only within this
    // constructor.
    auto fieldLabel = [&](const QString &text) {
        auto *label = new QLabel(text, box());
        StyleConstants::textSubTitle().applyTo(label);
        column->addWidget(label);
    };
    fieldLabel(QStringLiteral("موضوع تیکت"));
    _subject = new TarnTextField(QStringLiteral("موضوع تیکت را بنویسید"), QString(), box());
    _subject->setObjectName(QStringLiteral("ticketSubject"));
    _subject->setWidthFraction(0);
    column->addWidget(_subject);
    fieldLabel(QStringLiteral("توضیحات"));
    TarnTextField::Options multi;
    multi.inputKind = TarnTextField::InputKind::Multiline;
    // Equal minimum and maximum line counts ask for a field that stays four lines high.
    multi.minLines = 4;
    multi.maxLines = 4;
    _description = new TarnTextField(QStringLiteral("توضیحات را اینجا بنویسید"), QString(), multi, box());
    _description->setObjectName(QStringLiteral("ticketDescription"));
    _description->setWidthFraction(0);
    column->addWidget(_description);

    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    _cancel = new QPushButton(QStringLiteral("انصراف"), box());
    _cancel->setFont(StyleConstants::textSubTitleBold().font);
    _cancel->setCursor(Qt::PointingHandCursor);
    _cancel->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                                          "padding: 6px 14px; } QPushButton:hover { color: #FF437E; }"));
    connect(_cancel, &QPushButton::clicked, this, &QWidget::close);
    _submit = new TarnActionButton(QStringLiteral("ثبت تیکت"), QString(), StyleConstants::pink(), 140,
                                   [this] { _addTicket(); }, box());
    actions->addWidget(_cancel);
    actions->addWidget(_submit);
    column->addLayout(actions);
    FormKeys::submitOnEnter(box(), _submit);
}

// Takes the top-level window of context, so the caller can pass whichever widget is at hand. The
// subject gets the focus, ready for typing.
NewTicketDialog *NewTicketDialog::open(QWidget *context) {
    auto *dialog = new NewTicketDialog(context->window());
    dialog->present();
    dialog->_subject->editor()->setFocus();
    return dialog;
}

// QList::value() returns a null pointer for an index outside the list, so callers must expect one.
QPushButton *NewTicketDialog::departmentButton(int department) const { return _departments.value(department); }

// Checks the button whose index equals the stored value and unchecks the others. setChecked() does
// not emit clicked, so this does not call back into the click handler.
void NewTicketDialog::_showDepartment() {
    const int chosen = selectedTicketDepartmentProvider().value();
    for (int i = 0; i < _departments.size(); ++i)
        _departments[i]->setChecked(i == chosen);
}

// Sends the ticket once and handles a dialog that is closed before the reply comes. The three
// inputs are read before the wait, so later edits do not affect the request.
QCoro::Task<void> NewTicketDialog::_addTicket() {
    if (_busy)
        co_return;
    _busy = true;
    QPointer<NewTicketDialog> self = this;
    // Held apart from the dialog because the success message is shown on the window, which can
    // still be there when the dialog is not.
    QPointer<QWidget> window = parentWidget();
    const ActionOutcome outcome = co_await TicketActions::addTicket(_subject->text(), _description->text(),
                                                                    selectedTicketDepartmentProvider().value());
    // Checked before self, because the ticket now exists whether or not the dialog does: the
    // message and the list refresh must happen either way.
    if (outcome.done()) {
        if (window)
            SnackMixin::showSuccess(window, QStringLiteral("با موفقیت ثبت شد"));
        ticketsNotifierProvider().invalidate(QString());
        ticketsNotifierProvider().obtain(QString());
        // _busy is left set on this path, so the dialog cannot send the same ticket again while it
        // closes.
        if (self)
            close();
        co_return;
    }
    if (!self)
        co_return;
    // After a failure the dialog stays open with its fields untouched, and a new attempt is
    // allowed.
    _busy = false;
    if (outcome.kind == ActionOutcome::Kind::Refused)
        SnackMixin::showError(this, outcome.message);
}

#include "moc_new_ticket_dialog.cpp"
