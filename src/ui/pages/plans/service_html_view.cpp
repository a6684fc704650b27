/*
 * Shows markup as rich text that takes its height from its content instead of scrolling. The width
 * comes in through resizeEvent, which wraps the document anew; the resulting height goes out to
 * the parent layout through sizeHint. Clicked links and requested resources are handled here
 * instead of by QTextBrowser.
 */
#include "ui/pages/plans/service_html_view.h"

#include "ui/shell/external_links.h"
#include "ui/style/style_constants.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

ServiceHtmlView::ServiceHtmlView(QWidget *parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("ServiceHtmlView"));
    setFrameShape(QFrame::NoFrame);
    // With opening turned off a click only emits anchorClicked, so the view does not navigate away
    // from its text.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; color: white; }"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, StyleConstants::white());
    setPalette(palette);
    // A default style sheet applies only to HTML set afterwards, so it has to be in place before
    // setServiceHtml.
    document()->setDefaultStyleSheet(
        QStringLiteral("body { color: #FFFFFF; font-family: '%1'; font-size: 14px; line-height: 170%; margin: 0; }"
                       "p { margin-top: 4px; margin-bottom: 4px; margin-left: 0px; margin-right: 0px; }"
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

// The base class is not called, so the URL is not read at all; the request is only counted.
QVariant ServiceHtmlView::loadResource(int type, const QUrl &) {
    ++_refused;
    if (type == QTextDocument::ImageResource) {
        // An empty picture in its place (no broken-image sign either).
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return {};
}

QSize ServiceHtmlView::sizeHint() const {
    // The height is cut to whole pixels and 4 are added: 90.6 gives 94, and a nearly empty
    // document still gets 20.
    return {200, qMax(20, int(document()->size().height()) + 4)};
}

void ServiceHtmlView::resizeEvent(QResizeEvent *event) {
    QTextBrowser::resizeEvent(event);
    document()->setTextWidth(viewport()->width());
    updateGeometry();
}
