/*
 * Lets the user sign in with a single code typed into an overlay. Pressing the button starts a
 * coroutine that sends the code and waits for the outcome. Success closes the overlay, while a
 * refusal shows its message and leaves the overlay open for another try. The coroutine can outlive
 * the page, so it holds a guarded pointer and checks it before touching any member again.
 */
#include "ui/feedback/form_keys.h"
#include "ui/pages/signin/easy_login_page.h"

#include "core/account/sign_in_requests.h"
#include "core/account/sign_in_service.h"
#include "core/api/end_points.h"
#include "ui/controls/svg_icon.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/controls/tarn_text_field.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

EasyLoginPage::EasyLoginPage(QWidget *window) : OverlayPanel(window, 420) {
    setObjectName(QStringLiteral("EasyLoginPage"));
    QWidget *_box = box();
    auto *column = new QVBoxLayout(_box);
    column->setContentsMargins(24, 18, 24, 24);
    column->setSpacing(14);

    auto *header = new QHBoxLayout();
    auto *title = new QLabel(QStringLiteral("ورود آسان"), _box);
    StyleConstants::textTitle().applyTo(title);
    _close = new QToolButton(_box);
    _close->setObjectName(QStringLiteral("easyLoginClose"));
    _close->setIcon(QIcon(SvgIcon::pixmap(QStringLiteral("assets/images/close.svg"), QSize(22, 22), 2.0)));
    _close->setIconSize(QSize(22, 22));
    _close->setAutoRaise(true);
    _close->setCursor(Qt::PointingHandCursor);
    _close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(_close, &QToolButton::clicked, this, &QWidget::close);
    header->addWidget(title);
    // The stretch keeps the title and the close icon at opposite ends of the header.
    header->addStretch(1);
    header->addWidget(_close);
    column->addLayout(header);

    // No input kind is set, so the field keeps its default, unlike the number field of the captcha
    // dialog.
    TarnTextField::Options options;
    options.leftIcon = QStringLiteral("assets/images/qr-dialog.svg");
    _code = new TarnTextField(QStringLiteral("کد ورود را وارد کنید"), QStringLiteral("کد ورود"), options, _box);
    _code->setObjectName(QStringLiteral("easyLoginCode"));
    _code->setWidthFraction(0);
    column->addWidget(_code);

    auto *explanation = new QLabel(QStringLiteral("از طریق دسکتاپ وارد سایت شوید، سپس بخش داشبورد، ورود آسان را بزنید "
                                                  "و کد روبرو را در این قسمت وارد نمایید."),
                                   _box);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    StyleConstants::textCaption().applyTo(explanation);
    column->addWidget(explanation);

    // The returned task is dropped: the coroutine carries on by itself, and its result shows only
    // through the page.
    _activate = new TarnActionButton(QStringLiteral("فعال سازی"), QString(), StyleConstants::pink(), 364,
                                     [this] { _activateCode(); }, _box);
    _activate->setObjectName(QStringLiteral("easyLoginActivate"));
    column->addWidget(_activate);
    FormKeys::submitOnEnter(_box, _activate);
}

// The context must not be null. The user can close the page at any time, so a caller that keeps
// the pointer should guard it.
EasyLoginPage *EasyLoginPage::open(QWidget *context) {
    auto *page = new EasyLoginPage(context->window());
    page->present();
    // Focus is set after presenting, so the user can type the code at once.
    page->_code->editor()->setFocus();
    return page;
}

QCoro::Task<void> EasyLoginPage::_activateCode() {
    // A press while a request is running is dropped, so one code is not sent twice in parallel.
    if (_busy)
        co_return;
    _busy = true;
    QPointer<EasyLoginPage> self = this;
    // Read before the wait; later edits in the field do not change the request.
    const QString code = _code->text();
    // Plain locals as arguments: GCC 12 miscompiles temporaries in a co_await's arguments.
    QString endPoint = QString::fromLatin1(EndPoints::qrLogin);
    nlohmann::ordered_json body = SignInRequests::easyLoginBody(code);
    // A dialog closed while its request runs signs nobody in.
    std::function<bool()> stillWanted = [self] { return self && self->isVisible(); };
    const SignInOutcome outcome =
        co_await SignInService::submit(std::move(endPoint), std::move(body), std::move(stillWanted));
    // Must come before _busy is written, since the page may have been deleted during the request.
    if (!self)
        co_return;
    _busy = false;
    // Any outcome other than these two is passed over in silence, with the page left open and
    // ready for a new press.
    if (outcome.kind == SignInOutcome::Kind::SignedIn)
        close();
    else if (outcome.kind == SignInOutcome::Kind::Refused)
        SnackMixin::showError(this, outcome.message);
}

#include "moc_easy_login_page.cpp"
