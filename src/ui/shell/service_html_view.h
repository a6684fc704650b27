#pragma once

#include <QTextBrowser>

// The service's HTML (the terms, payment help), shown as rich text: it never
// loads a file or an image the markup names, and its links open (web
// addresses only) in the system's browser. Either it grows to the height of
// its text (help inside a page) or it fills its place and scrolls its text
// (a page of its own).
class ServiceHtmlView : public QTextBrowser {
    Q_OBJECT
public:
    enum class Height { FollowsText, Fills };

    explicit ServiceHtmlView(QWidget *parent = nullptr) : ServiceHtmlView(Height::FollowsText, parent) {}
    ServiceHtmlView(Height height, QWidget *parent);

    void setServiceHtml(const QString &html);
    QVariant loadResource(int type, const QUrl &name) override;
    // Resources the markup asked for (none of them is loaded).
    int refusedResources() const { return _refused; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Height _height;
    int _refused = 0;
};
