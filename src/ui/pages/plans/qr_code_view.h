#pragma once

#include <QString>
#include <QWidget>

#include <vector>

// A QR code of a text, drawn as square modules with a quiet zone on a
// white square of a fixed size.
class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(const QString &content, QWidget *parent = nullptr);

    QString content() const { return _content; }
    void setContent(const QString &content);
    // Modules per side (0 when the text cannot be encoded).
    int moduleCount() const { return _size; }
    bool isDark(int x, int y) const;
    // The rectangle the modules are painted in (quiet zone excluded).
    QRect symbolRect() const;


protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _content;
    int _size = 0;
    std::vector<bool> _modules;
};
