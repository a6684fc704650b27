/*
 * Builds a centred column with a title, a reason and a button that opens the plans screen through
 * ScreenRegistry. It holds no state beyond the button, and whoever shows the panel decides when it
 * applies.
 */
#include "ui/pages/seasons/access_limit_panel.h"

#include "ui/controls/tarn_action_button.h"
#include "ui/shell/screen_registry.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel *centred(const QString &text, const TextStyle &style, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    // Wrapping lets a long text grow downwards in a narrow window instead of forcing the panel
    // wider.
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}
} // namespace

AccessLimitPanel::AccessLimitPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accessLimitPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto *title = centred(QStringLiteral("محدودیت دسترسی"), StyleConstants::textSemiHeader(), this);
    title->setObjectName(QStringLiteral("accessLimitTitle"));
    column->addWidget(title);
    auto *reason = centred(QStringLiteral("برای استفاده از این بخش نیاز به اشتراک دارید"),
                           StyleConstants::textSubTitleSemiWhite(), this);
    reason->setObjectName(QStringLiteral("accessLimitReason"));
    column->addWidget(reason);
    column->addSpacing(12);
    // The action captures nothing, so it does not depend on the panel's state.
    _buy = new TarnActionButton(
        QStringLiteral("خرید اشتراک"), QStringLiteral("crown"), StyleConstants::pink(), 200,
        [] { ScreenRegistry::open(QStringLiteral("PlansHomePage")); }, this);
    _buy->setObjectName(QStringLiteral("buySubscription"));
    column->addWidget(_buy, 0, Qt::AlignHCenter);
    // Twice the stretch above: of 300 spare pixels, 100 go over the content and 200 under it,
    // which places it a little above the middle.
    column->addStretch(2);
}

#include "moc_access_limit_panel.cpp"
