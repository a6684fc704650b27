#pragma once

#include <QTextBrowser>

// The service's HTML help, shown as rich text: it never loads a file or an
// image the markup names, and its links open (web addresses only) in the
// system's browser. It grows to the height of its text.
class ServiceHtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ServiceHtmlView(QWidget *parent = nullptr);

    void setServiceHtml(const QString &html);
    QVariant loadResource(int type, const QUrl &name) override;
    // Resources the markup asked for (none of them is loaded).
    int refusedResources() const { return _refused; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int _refused = 0;
};
