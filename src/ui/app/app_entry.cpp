#include "app_entry.h"
#include "ui/resources/assets.h"
#include <QApplication>
#include <QLabel>
int runTarnix(int argc, char **argv) {
    QApplication app(argc, argv);
    Assets::loadFonts();
    QLabel l(QStringLiteral("تارنیکس"));
    l.show();
    return app.exec();
}
