/*
 * Encodes a text into a grid of dark and light modules and paints it at a whole-pixel scale.
 * setContent fills _size and _modules and fixes the widget's side from them; symbolRect derives
 * the module size from the widget's current size, and paintEvent draws inside that rectangle.
 * _size and _modules belong together: a size of 0 goes with an empty grid and an empty rectangle.
 */
#include "ui/pages/plans/qr_code_view.h"

#include <QPainter>
#include <qrcodegen.hpp>

namespace {
constexpr int kQuietModules = 4;
constexpr int kSide = 300;      // what a phone camera reads at arm's length
constexpr int kLargest = 420; // wider screens do not make a larger code
// A phone's camera loses modules drawn smaller than this; a long text makes
// the code larger instead.
constexpr int kSmallestModule = 3;
} // namespace

const QString QrCodeView::tooLongText = QStringLiteral("این متن برای کد QR بیش از حد بلند است");

QrCodeView::QrCodeView(const QString &content, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QrCodeView"));
    setContent(content);
}

// Up to 92 modules fit into the minimum, as 3 * (92 + 8) = 300; a code of 177 modules needs 3 *
// (177 + 8) = 555.
int QrCodeView::neededSide() const {
    return qMax(kSide, kSmallestModule * (_size + 2 * kQuietModules));
}

void QrCodeView::setContent(const QString &content) {
    _content = content;
    _modules.clear();
    _size = 0;
    try {
        const QByteArray utf8 = content.toUtf8();
        const qrcodegen::QrCode code = qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
        _size = code.getSize();
        _modules.resize(std::size_t(_size) * std::size_t(_size));
        // Stored row by row, so module (x, y) sits at y * _size + x, the index isDark uses too.
        for (int y = 0; y < _size; ++y)
            for (int x = 0; x < _size; ++x)
                _modules[std::size_t(y) * std::size_t(_size) + std::size_t(x)] = code.getModule(x, y);
    } catch (const std::exception &) {
        _size = 0; // too long for a QR code: the view says so instead
        _modules.clear();
    }
    _tooLong = _size == 0 && !content.isEmpty();
    // neededSide() reads _size, so this has to come after the encoding.
    setFixedSize(neededSide(), neededSide());
    update();
}

bool QrCodeView::isDark(int x, int y) const {
    if (x < 0 || y < 0 || x >= _size || y >= _size)
        return false;
    return _modules[std::size_t(y) * std::size_t(_size) + std::size_t(x)];
}

QRect QrCodeView::symbolRect() const {
    if (_size == 0)
        return {};
    const int side = qMin(qMin(width(), height()), qMax(kLargest, neededSide()));
    // Rounding down keeps modules at whole pixels. With 21 modules in 300 pixels, 300 / 29 = 10,
    // so the symbol is 210 wide, 290 with its quiet zone, and starts at 5 + 40 = 45.
    const int module = side / (_size + 2 * kQuietModules);
    if (module < kSmallestModule)
        return {};
    const int inner = module * _size;
    const int outer = module * (_size + 2 * kQuietModules);
    const QPoint origin((width() - outer) / 2 + module * kQuietModules, (height() - outer) / 2 + module * kQuietModules);
    return QRect(origin, QSize(inner, inner));
}

void QrCodeView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (_tooLong) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, tooLongText);
        return;
    }
    const QRect symbol = symbolRect();
    if (symbol.isEmpty())
        return;
    // Divides without a remainder, as the width is module * _size; the empty check above also
    // rules out a _size of 0.
    const int module = symbol.width() / _size;
    const int quiet = module * kQuietModules;
    painter.fillRect(symbol.adjusted(-quiet, -quiet, quiet, quiet), Qt::white);
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x)
            if (isDark(x, y))
                painter.fillRect(symbol.x() + x * module, symbol.y() + y * module, module, module, Qt::black);
}

#include "moc_qr_code_view.cpp"
