#pragma once

#include <QString>
#include <QWidget>

#include <vector>

// A QR code of a text, drawn as square modules with a quiet zone on a
// white square: 300 wide, larger where a long text needs it so that no module
// is smaller than a camera reads. A text too long for any QR code is said so.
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
    // The text could not be encoded; the view shows `tooLongText`.
    bool tooLong() const { return _tooLong; }
    static const QString tooLongText;


protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _content;
    int neededSide() const;

    int _size = 0;
    bool _tooLong = false;
    std::vector<bool> _modules;
};
