/*
 * Shows one ticket's conversation and lets the user reply to it or close it. The messages are not
 * kept here: the page reads them from messagesProvider() and redraws whenever the watched notifier
 * emits changed. _follow() binds the page to the current notifier and calls _refresh(), which
 * switches between the open and closed layouts and has _fillMessages() rebuild the list. Sending
 * and closing are coroutines that can outlast the page, so they check a QPointer to it before
 * touching its members after the awaited action.
 */
#include "ui/pages/tickets/chat_page.h"

#include "core/repositories/tickets/chat_timeline.h"
#include "core/repositories/tickets/messages_notifier.h"
#include "core/repositories/tickets/ticket_actions.h"
#include "core/repositories/tickets/tickets_notifier.h"
#include "ui/controls/slim_scroll_area.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/shell/screens_notifier.h"
#include "ui/style/style_constants.h"

#include <QDebug>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Upper limit, in pixels, for the text inside a bubble; the box margins of 14 on each side come on
// top.
constexpr int kBubbleTextWidth = 480;

// A message bubble: the text wraps inside a rounded box (the label itself
// carries no padding, so its wrapped height is measured right).
QWidget *bubble(const ChatTimelineEntry &entry, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(entry.own ? QStringLiteral("ownBubble") : QStringLiteral("supportBubble"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The object name in the selector keeps the background and radius on the box. The label inside
    // has another name, so the rule does not match it.
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 14px; }")
                           .arg(box->objectName(), entry.own ? QStringLiteral("#FF437E") : QStringLiteral("#1B2129")));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 10, 14, 10);
    auto *label = new QLabel(entry.message.text, box);
    label->setObjectName(entry.own ? QStringLiteral("ownMessage") : QStringLiteral("supportMessage"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The style has to go on before the measuring below, which reads label->font().
    StyleConstants::textSubTitle().applyTo(label);
    layout->addWidget(label);
    // As wide as the longest line needs, up to a readable measure; the
    // height then follows the wrapped text.
    const QFontMetrics metrics(label->font());
    // Only explicit line breaks split the text here, so a long paragraph counts as one line and
    // its full unwrapped width is measured.
    int widest = 0;
    for (const QString &line : entry.message.text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // The 2 extra pixels leave a little slack so that a line that just fits is not wrapped. A
    // widest line of 100 gives 102, while one of 900 is cut to 480 and wraps.
    const int textWidth = qMin(kBubbleTextWidth, widest + 2);
    label->setFixedWidth(textWidth);
    // The height is worked out for exactly the width fixed above, so a later change to the width,
    // font or text would need both values computed again.
    label->setFixedHeight(label->heightForWidth(textWidth));
    return box;
}

} // namespace

// Builds every widget once, including both the reply bar and the closed notice; which of them
// shows is decided later by _refresh(). The ids are fixed for the life of the page.
ChatPage::ChatPage(QString ticketId, QString userId, QWidget *parent)
    : QWidget(parent), _ticketId(std::move(ticketId)), _userId(std::move(userId)) {
    setObjectName(QStringLiteral("ChatPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 8, 24, 16);
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("ChatFrame"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // Limited by object name so that the border is drawn around the frame alone and not around
    // each widget nested in it.
    frame->setStyleSheet(QStringLiteral("QWidget#ChatFrame { background: #0B0F14; border: 1px solid #303032; "
                                        "border-radius: 20px; }"));
    outer->addWidget(frame);
    _frame = new QVBoxLayout(frame);
    _frame->setContentsMargins(20, 16, 20, 16);
    _frame->setSpacing(12);

    // The header.
    auto *header = new QHBoxLayout();
    header->setSpacing(10);
    auto *dot = new QWidget(frame);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(QStringLiteral("background: #FF437E; border-radius: 5px; border: none;"));
    auto *caption = new QLabel(QStringLiteral("آخرین گفت و گو با پشتیبانی"), frame);
    caption->setStyleSheet(QStringLiteral("border: none;"));
    StyleConstants::textTitle().applyTo(caption);
    header->addWidget(dot);
    header->addWidget(caption);
    header->addStretch(1);
    _closeButton = new QPushButton(QStringLiteral("بستن تیکت"), frame);
    _closeButton->setObjectName(QStringLiteral("closeTicket"));
    _closeButton->setFont(StyleConstants::textCaptionBold().font);
    _closeButton->setCursor(Qt::PointingHandCursor);
    _closeButton->setStyleSheet(QStringLiteral("QPushButton { color: #ED6167; background: #33ED6167; border: 1px solid "
                                               "#ED6167; border-radius: 8px; padding: 5px 12px; }"));
    connect(_closeButton, &QPushButton::clicked, this, &ChatPage::closeTicket);
    header->addWidget(_closeButton);
    // Divides the close button from the department, so it is hidden together with that button.
    _separator = new QWidget(frame);
    _separator->setFixedSize(1, 22);
    _separator->setStyleSheet(QStringLiteral("background: #303032; border: none;"));
    header->addWidget(_separator);
    auto *support = new QLabel(frame);
    support->setStyleSheet(QStringLiteral("border: none;"));
    support->setPixmap(SvgIcon::pixmap(QStringLiteral("assets/images/headset.svg"), QSize(20, 20), 2.0));
    header->addWidget(support);
    _department = new QLabel(frame);
    _department->setObjectName(QStringLiteral("chatDepartment"));
    _department->setStyleSheet(QStringLiteral("border: none;"));
    StyleConstants::textSubTitle().applyTo(_department);
    header->addWidget(_department);
    _frame->addLayout(header);

    // The messages.
    _scroll = makeSlimScrollArea(frame);
    // The stretch of 1 gives the message list all the height that the header and the bottom bar
    // leave over.
    _frame->addWidget(_scroll, 1);

    // The bottom bar.
    _inputBar = new QWidget(frame);
    _inputBar->setStyleSheet(QStringLiteral("border: none;"));
    auto *input = new QHBoxLayout(_inputBar);
    input->setContentsMargins(0, 0, 0, 0);
    input->setSpacing(10);
    // The reply field is set up for one line at the least and four at the most.
    TarnTextField::Options multi;
    multi.inputKind = TarnTextField::InputKind::Multiline;
    multi.minLines = 1;
    multi.maxLines = 4;
    _field = new TarnTextField(QStringLiteral("پیام خود را بنویسید ..."), QString(), multi, _inputBar);
    _field->setObjectName(QStringLiteral("chatInput"));
    _field->setWidthFraction(0);
    input->addWidget(_field, 1);
    _send = new QPushButton(_inputBar);
    _send->setObjectName(QStringLiteral("chatSend"));
    _send->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/arrow-left.svg"), QSize(22, 22), 2.0)));
    _send->setIconSize(QSize(22, 22));
    _send->setFixedSize(50, 50);
    _send->setCursor(Qt::PointingHandCursor);
    _send->setStyleSheet(QStringLiteral("QPushButton { background: #FF437E; border: none; border-radius: 14px; }"));
    // The lambda drops the returned task, and the coroutine still runs to its end. Overlapping
    // clicks are stopped by _busy inside addChat().
    connect(_send, &QPushButton::clicked, this, [this] { addChat(); });
    input->addWidget(_send);
    _frame->addWidget(_inputBar);
    _closedLabel = new QLabel(QStringLiteral("تیکت بسته شده است"), frame);
    _closedLabel->setObjectName(QStringLiteral("ticketClosed"));
    _closedLabel->setAlignment(Qt::AlignCenter);
    _closedLabel->setStyleSheet(QStringLiteral("border: none;"));
    StyleConstants::textSubTitleSemiWhite().applyTo(_closedLabel);
    _frame->addWidget(_closedLabel);

    // Must stay last: it leads straight into _refresh(), which uses the labels, buttons and scroll
    // area created above.
    _follow();
}

// Connects to a notifier only when it differs from the one already watched, so repeated calls do
// not stack up connections. The refresh runs in either case.
void ChatPage::_follow() {
    // The conversation state may be replaced (a fresh one from the tickets
    // screen); the page follows whichever is current.
    MessagesNotifier &messages = messagesProvider();
    if (messages.notifier() != _watched) {
        // _watched is a QPointer and becomes null when the notifier dies, so a replacement is
        // recognised as new even if it were allocated at the same address.
        _watched = messages.notifier();
        connect(_watched, &StateNotifier::changed, this, &ChatPage::_refresh);
        // The lookup waits for the next turn of the event loop because destroyed is emitted while
        // the old notifier is still being torn down. With the page as context, the call is dropped
        // if the page goes first.
        connect(_watched, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &ChatPage::_follow); });
    }
    _refresh();
}

// Brings the whole page in line with the current state. The close button, its separator and the
// reply bar show only while the ticket is open, and the closed notice only when it is not, so the
// two bottom widgets are never both visible.
void ChatPage::_refresh() {
    const ChatData &state = messagesProvider().state();
    _department->setText(QStringLiteral("دپارتمان : ") + state.type);
    const bool closed = state.closed();
    _closeButton->setVisible(!closed);
    _separator->setVisible(!closed);
    _inputBar->setVisible(!closed);
    _closedLabel->setVisible(closed);
    _fillMessages();
}

// Rebuilds the list from scratch on each refresh instead of patching it: a new content widget is
// filled completely, then swapped into the scroll area. Pointers to labels from an earlier fill
// must not be kept.
void ChatPage::_fillMessages() {
    auto *content = new QWidget(_scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(4);
    for (const ChatTimelineEntry &entry : ChatTimeline::build(messagesProvider().state().messages, _userId)) {
        // An entry with a non-empty dateHeader gets the date above it. The object name set here is
        // what shownDateHeaders() searches for.
        if (!entry.dateHeader.isEmpty()) {
            auto *date = new QLabel(entry.dateHeader, content);
            date->setObjectName(QStringLiteral("chatDate"));
            date->setAlignment(Qt::AlignCenter);
            StyleConstants::textCaptionSemiWhite().applyTo(date);
            column->addSpacing(10);
            column->addWidget(date);
        }
        // Consecutive messages of a group share one heading. If the first of three support
        // messages has startsGroup set, the author's name appears once, above that first bubble;
        // the user's own groups get the gap but no name.
        if (entry.startsGroup) {
            column->addSpacing(6);
            if (!entry.own) {
                auto *author = new QLabel(entry.message.authorName, content);
                StyleConstants::textCaptionSemiWhite().applyTo(author);
                // AlignAbsolute keeps left meaning left; without it Qt would mirror the alignment
                // in a right-to-left layout.
                column->addWidget(author, 0, Qt::AlignLeft | Qt::AlignAbsolute);
            }
        }
        // The user's own messages on the right, support's on the left.
        column->addWidget(bubble(entry, content), 0,
                          (entry.own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    }
    // Takes up the spare height, so a short conversation stays at the top instead of being spread
    // over the area.
    column->addStretch(1);
    if (_messages)
        _messages->deleteLater();
    // Done only after the layout is filled, as QScrollArea expects the widget to have its layout
    // by then. The scroll area becomes the owner of content and deletes the widget it held before.
    _scroll->setWidget(content);
    _messages = content;
    // Scrolls to the newest message on the next turn of the event loop, when the new content has
    // had a chance to be laid out. The maximum is read inside the lambda for that reason: read
    // now, it could still be the range of the previous content.
    QTimer::singleShot(0, this, [this] { _scroll->verticalScrollBar()->setValue(_scroll->verticalScrollBar()->maximum()); });
}

// Relies on findChildren() returning labels in the order _fillMessages() created them, which is
// top to bottom. Before the first fill the list is empty.
QStringList ChatPage::shownDateHeaders() const {
    QStringList texts;
    if (_messages)
        for (QLabel *label : _messages->findChildren<QLabel *>(QStringLiteral("chatDate")))
            texts << label->text();
    return texts;
}

// The labels sit one level down, inside the bubbles, and findChildren() searches recursively.
// Filtering by object name leaves out the date and author labels.
QStringList ChatPage::shownMessages() const {
    QStringList texts;
    if (_messages)
        for (QLabel *label : _messages->findChildren<QLabel *>())
            if (label->objectName() == QLatin1String("ownMessage") ||
                label->objectName() == QLatin1String("supportMessage"))
                texts << label->text();
    return texts;
}

// Sends the typed text, then reloads the conversation. The field is cleared only when the send is
// done, so after a refusal the text is still there to be sent again.
QCoro::Task<void> ChatPage::addChat() {
    if (_busy)
        co_return;
    // Set before the first suspension, so a second click while the request is under way returns at
    // once.
    _busy = true;
    QPointer<ChatPage> self = this;
    // A copy in the coroutine frame, because the id is needed again for the reload.
    const QString ticketId = _ticketId;
    const ActionOutcome outcome = co_await TicketActions::sendMessage(ticketId, _field->text());
    if (!self)
        co_return;
    // Released before the outcome is examined, so every path below leaves the page ready for
    // another message, even while the reload is still running.
    _busy = false;
    if (outcome.kind == ActionOutcome::Kind::Refused) {
        SnackMixin::showError(this, outcome.message);
        co_return;
    }
    if (!outcome.done())
        co_return;
    _field->setText(QString());
    MessagesNotifier &messages = messagesProvider();
    // The old conversation is reset before the new one is requested. Nothing is drawn here: the
    // page redraws through the changed signal and _refresh().
    messages.resetConversation();
    try {
        // A failed reload is only logged. The message has already been sent and the field cleared,
        // so the failure is not reported as a failed send.
        co_await messages.getMessages(ticketId);
    } catch (const std::exception &e) {
        qDebug().noquote() << "An error occurred: " + QString::fromUtf8(e.what());
    }
}

// Asks for confirmation before closing the ticket. The dialog belongs to the top-level window
// rather than to the page, so it can outlive the page, and the lambdas therefore hold the page
// through a QPointer.
void ChatPage::closeTicket() {
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("closeTicketConfirmation"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setStyleSheet(QStringLiteral("QDialog { background: #1B2129; }"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    auto *text = new QLabel(QStringLiteral("شما در حال بستن تیکت هستید. اطمینان دارید؟"), dialog);
    StyleConstants::textTitleNormal().applyTo(text);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *back = new QPushButton(QStringLiteral("بازگشت"), dialog);
    back->setObjectName(QStringLiteral("cancel"));
    auto *confirm = new QPushButton(QStringLiteral("بستن تیکت"), dialog);
    confirm->setObjectName(QStringLiteral("confirm"));
    for (QPushButton *b : {back, confirm}) {
        b->setFont(StyleConstants::textSubTitleBold().font);
        b->setCursor(Qt::PointingHandCursor);
        // Push buttons in a QDialog are auto-default unless told otherwise; turning this off keeps
        // Enter from triggering either answer.
        b->setAutoDefault(false);
    }
    back->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; border: 1px solid #3F3F3F; "
                                       "border-radius: 8px; padding: 6px 18px; }"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { color: white; background: #FF437E; border: none; "
                                          "border-radius: 8px; padding: 6px 18px; }"));
    buttons->addWidget(back);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(back, &QPushButton::clicked, dialog, &QDialog::reject);
    // Copied so that the confirm handler does not have to read the id from a page that may be
    // gone.
    const QString ticketId = _ticketId;
    QPointer<ChatPage> self = this;
    connect(confirm, &QPushButton::clicked, dialog, [dialog, confirm, ticketId, self] {
        // Blocks a second request while this one runs; it is enabled again only if the ticket was
        // not closed.
        confirm->setEnabled(false);
        QPointer<QDialog> open = dialog;
        // The dialog is the context of the callback. confirm is a raw pointer to a child of the
        // dialog, so it may be used only where open is still set.
        QCoro::connect(TicketActions::closeTicket(ticketId), dialog, [open, confirm, self](const ActionOutcome &outcome) {
            if (outcome.done()) {
                // Invalidation comes before obtain(), so that the ticket list is asked for anew
                // after the change.
                ticketsNotifierProvider().invalidate(QString());
                ticketsNotifierProvider().obtain(QString());
                // Leaves the conversation only if this page still exists; otherwise the call would
                // remove some other screen.
                if (self)
                    screensProvider().removeScreen();
                if (open)
                    open->accept();
                return;
            }
            // On failure the dialog stays open, so the user can try again or go back.
            if (open)
                confirm->setEnabled(true);
            if (outcome.kind == ActionOutcome::Kind::Refused && self)
                SnackMixin::showError(self, outcome.message);
        });
    });
    // Returns at once without a nested event loop, so the answer arrives through the button
    // handlers above.
    dialog->open();
}

#include "moc_chat_page.cpp"
