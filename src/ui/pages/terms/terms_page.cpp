#include "ui/pages/terms/terms_page.h"

#include "core/account/terms_content.h"
#include "core/state/busy_indicator.h"
#include "ui/controls/custom_scroll_behavior.h"
#include "ui/shell/external_links.h"
#include "ui/style/style_constants.h"

#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Renders the service's fragment as text only: it never reads files or other
// resources the markup names, and links open (web addresses only) in the
// system's browser.
class TermsBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

QString documentStyle() {
    return QStringLiteral("body { color: #FFFFFF; font-family: '%1'; font-size: 14px; line-height: 170%; margin: 0; }"
                          // Vertical margins only: the title, the headings and the paragraphs
                          // share one right edge.
                          "h3 { margin-top: 8px; margin-bottom: 8px; margin-left: 0px; margin-right: 0px; }"
                          "p { margin-top: 4px; margin-bottom: 4px; margin-left: 0px; margin-right: 0px; }"
                          "span { font-family: '%1'; font-size: 14px; }"
                          "a { color: #FF437E; }")
        .arg(StyleConstants::yekan(StyleConstants::Yekan::Regular, 14).family());
}

} // namespace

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

    _view = new TermsBrowser(this);
    _view->setObjectName(QStringLiteral("termsView"));
    _view->setFrameShape(QFrame::NoFrame);
    _view->setOpenLinks(false);
    _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; color: white; }"));
    QPalette palette = _view->palette(); // list markers take the text colour
    palette.setColor(QPalette::Text, StyleConstants::white());
    _view->setPalette(palette);
    _view->document()->setDefaultStyleSheet(documentStyle());
    _view->document()->setDocumentMargin(0);
    connect(_view, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { ExternalLinks::openWebAddress(url.toString()); });
    MyCustomScrollBehavior::apply(_view);
    _view->hide();
    column->addWidget(_view, 1);

    _load();
}

QCoro::Task<void> TermsPage::_load() {
    QPointer<TermsPage> self = this;
    BusyIndicator::instance().show();
    const TermsContent content = co_await TermsContent::load();
    BusyIndicator::instance().dismiss();
    if (!self)
        co_return;
    _html = content.html;
    _message = content.message;
    _show();
}

void TermsPage::_show() {
    _messageLabel->setText(_message);
    _messageLabel->setVisible(!_message.isEmpty());
    if (_message.isEmpty() && !_html.isEmpty())
        _view->setHtml(QStringLiteral("<body>%1</body>").arg(_html));
    _view->setVisible(_message.isEmpty() && !_html.isEmpty());
    emit contentChanged();
}
