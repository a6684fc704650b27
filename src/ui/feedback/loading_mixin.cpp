#include "ui/feedback/loading_mixin.h"

#include "ui/controls/lottie_view.h"
#include "ui/controls/tarn_action_button.h"
#include "ui/feedback/logout_dialog.h"
#include "ui/feedback/snack_mixin.h"
#include "ui/style/style_constants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Wrapping lets a long message break inside a narrow view, and Qt::AlignCenter centres it both
// ways within whatever space the layout gives the label.
QLabel *emptyText(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    StyleConstants::style(StyleConstants::Yekan::Bold, 16).applyTo(label);
    return label;
}

// The object name is what findChild() and style sheet selectors can match. With a null parent the
// view starts unowned, so the caller must place or delete it.
QWidget *area(QWidget *parent, const char *name) {
    auto *view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    return view;
}

} // namespace

QWidget *LoadingMixin::entryLoading(QWidget *parent) {
    QWidget *view = area(parent, "entryLoading");
    auto *layout = new QVBoxLayout(view);
    // The alignment keeps the animation at its own size in the middle; without it the layout would
    // stretch the view over the whole cell.
    layout->addWidget(new LottieView(QStringLiteral("assets/anims/loading.json"), 150, view), 0,
                      Qt::AlignCenter);
    return view;
}

QWidget *LoadingMixin::entryEmpty(const QString &text, QWidget *parent) {
    QWidget *view = area(parent, "entryEmpty");
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    // The fixed gap and the stretch below pin the text 160 pixels under the top edge, however tall
    // the view gets.
    layout->addSpacing(160);
    layout->addWidget(emptyText(text, view)); // full width: the label centres (and wraps) its text
    layout->addStretch(1);
    return view;
}

QWidget *LoadingMixin::entryEmptyCustomText(const QString &text, QWidget *parent) {
    QWidget *view = area(parent, "entryEmptyCustomText");
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no spacer around it the label fills the whole view, so the text is centred vertically
    // too, unlike in entryEmpty().
    layout->addWidget(emptyText(text, view));
    return view;
}

QWidget *LoadingMixin::entryEmptyWithLogout(QWidget *parent) {
    QWidget *view = area(parent, "entryEmptyWithLogout");
    auto *layout = new QVBoxLayout(view);
    // This stretch and the equal one at the end share the spare height, which keeps the block in
    // the middle.
    layout->addStretch(1);
    layout->addWidget(new LottieView(QStringLiteral("assets/anims/empty.json"), 200, view), 0,
                      Qt::AlignHCenter);
    layout->addWidget(emptyText(SnackMixin::serverErrorText(), view));
    layout->addSpacing(8);
    auto *logout = new QLabel(QStringLiteral("خروج از حساب کاربری"), view);
    logout->setObjectName(QStringLiteral("logoutLink"));
    logout->setCursor(Qt::PointingHandCursor);
    StyleConstants::style(StyleConstants::Yekan::Bold, 14, StyleConstants::pink()).applyTo(logout);
    // A label has no click signal: a link of the whole text gives one.
    logout->setTextFormat(Qt::RichText);
    // Links are drawn underlined and in the palette's link colour, not the label's text colour, so
    // both are overridden inline.
    logout->setText(QStringLiteral("<a href=\"logout\" style=\"color:#FF437E; text-decoration:none\">%1</a>")
                        .arg(QStringLiteral("خروج از حساب کاربری")));
    logout->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The view is also the connection's context, so the captured pointer cannot outlive it. The
    // dialog looks up the view's window at click time, after the screen has placed the view.
    QObject::connect(logout, &QLabel::linkActivated, view, [view]() { LogoutDialog::confirm(view); });
    layout->addWidget(logout, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return view;
}

QWidget *LoadingMixin::entryEmptyWithLogin(std::function<void()> openSignIn, QWidget *parent) {
    QWidget *view = area(parent, "entryEmptyWithLogin");
    auto *layout = new QVBoxLayout(view);
    layout->addStretch(1);
    layout->addWidget(emptyText(QStringLiteral("برای ثبت نظر نیاز به ورود به حساب کاربری می باشد"), view));
    layout->addSpacing(32);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addStretch(1);
    // Both buttons get the same callback; only their text, colour and object name tell them apart.
    // The stretches on either side of the pair keep it centred.
    auto *signIn = new TarnActionButton(QStringLiteral("ورود"), QString(), StyleConstants::pink(), 120,
                                        openSignIn, view);
    auto *signUp = new TarnActionButton(QStringLiteral("عضویت"), QString(), QColor::fromRgba(0xFF161D27), 120,
                                        openSignIn, view);
    signIn->setObjectName(QStringLiteral("signInButton"));
    signUp->setObjectName(QStringLiteral("signUpButton"));
    buttons->addWidget(signIn);
    buttons->addWidget(signUp);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return view;
}
