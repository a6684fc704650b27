// The baseline: the smallest Qt Widgets program that shows a Persian label in
// a window of the program's size.
#include "platform/os/first_paint_probe.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("اتصال اینترنت خود را بررسی نمایید")), 0, Qt::AlignCenter);
    window.resize(1366, 768);
    installFirstPaintProbe(&window);
    window.show();
    return app.exec();
}
