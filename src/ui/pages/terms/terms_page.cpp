/*
 * Shows a text loaded asynchronously, or a message in its place. The constructor builds both
 * widgets hidden and starts _load(), which stores the result in _html and _message. _show() then
 * picks the visible widget from those two fields and emits contentChanged().
 */
#include "ui/pages/terms/terms_page.h"

#include "core/account/terms_content.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/custom_scroll_behavior.h"
#include "ui/shell/service_html_view.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TermsPage::TermsPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TermsPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 16);
    column->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("قوانین"), this);
    StyleConstants::textSubTitleBold().applyTo(title);
    column->addWidget(title);

    _messageLabel = new QLabel(this);
    _messageLabel->setObjectName(QStringLiteral("termsMessage"));
    _messageLabel->setAlignment(Qt::AlignCenter);
    StyleConstants::textSubTitle().applyTo(_messageLabel);
    _messageLabel->hide();
    column->addWidget(_messageLabel, 1);

    _view = new ServiceHtmlView(ServiceHtmlView::Height::Fills, this);
    _view->setObjectName(QStringLiteral("termsView"));
    MyCustomScrollBehavior::apply(_view);
    _view->hide();
    column->addWidget(_view, 1);

    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped.
    _load();
}

QCoro::Task<void> TermsPage::_load() {
    QPointer<TermsPage> self = this;
    BusyIndicator::instance().show();
    const TermsContent content = co_await TermsContent::load();
    // Dismissed before the page is checked, so the busy indicator goes away even if the page was
    // destroyed during the load.
    BusyIndicator::instance().dismiss();
    if (!self)
        co_return;
    _html = content.html;
    _message = content.message;
    _show();
}

// A message wins over HTML, and when both are empty both widgets stay hidden.
void TermsPage::_show() {
    _messageLabel->setText(_message);
    _messageLabel->setVisible(!_message.isEmpty());
    if (_message.isEmpty() && !_html.isEmpty())
        _view->setServiceHtml(QStringLiteral("<body>%1</body>").arg(_html));
    _view->setVisible(_message.isEmpty() && !_html.isEmpty());
    emit contentChanged();
}

#include "moc_terms_page.cpp"
