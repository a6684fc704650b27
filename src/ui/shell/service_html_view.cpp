#include "ui/shell/service_html_view.h"

#include "ui/shell/external_links.h"
#include "ui/style/style_constants.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

ServiceHtmlView::ServiceHtmlView(Height height, QWidget *parent) : QTextBrowser(parent), _height(height) {
    setObjectName(QStringLiteral("ServiceHtmlView"));
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (_height == Height::FollowsText)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; color: white; }"));
    QPalette palette = this->palette(); // list markers take the text colour
    palette.setColor(QPalette::Text, StyleConstants::white());
    setPalette(palette);
    document()->setDefaultStyleSheet(
        QStringLiteral("body { color: #FFFFFF; font-family: '%1'; font-size: 14px; line-height: 170%; margin: 0; }"
                       // Vertical margins only: headings and paragraphs share one right edge.
                       "h3 { margin-top: 8px; margin-bottom: 8px; margin-left: 0px; margin-right: 0px; }"
                       "p { margin-top: 4px; margin-bottom: 4px; margin-left: 0px; margin-right: 0px; }"
                       "span { font-family: '%1'; font-size: 14px; }"
                       "a { color: #FF437E; }")
            .arg(StyleConstants::yekan(StyleConstants::Yekan::Regular, 14).family()));
    document()->setDocumentMargin(0);
    connect(this, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { ExternalLinks::openWebAddress(url.toString()); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
}

void ServiceHtmlView::setServiceHtml(const QString &html) {
    setHtml(html);
    updateGeometry();
}

// Nothing the service's markup names is ever loaded. The answer is never
// empty: on an empty answer the document reads a local file itself.
QVariant ServiceHtmlView::loadResource(int type, const QUrl &) {
    ++_refused;
    if (type == QTextDocument::ImageResource) {
        // An empty picture in its place (no broken-image sign either).
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return QVariant(QString(QLatin1String(""))); // style sheets, HTML and anything else: an empty text
}

QSize ServiceHtmlView::sizeHint() const {
    if (_height == Height::Fills)
        return QTextBrowser::sizeHint();
    return {200, qMax(20, int(document()->size().height()) + 4)};
}

QSize ServiceHtmlView::minimumSizeHint() const {
    return _height == Height::Fills ? QTextBrowser::minimumSizeHint() : sizeHint();
}

void ServiceHtmlView::resizeEvent(QResizeEvent *event) {
    QTextBrowser::resizeEvent(event);
    if (_height == Height::Fills)
        return;
    document()->setTextWidth(viewport()->width());
    updateGeometry();
}

#include "moc_service_html_view.cpp"
