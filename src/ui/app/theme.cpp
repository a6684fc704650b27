/*
 * Builds the dark palette and applies it to the whole application with the text direction and
 * default font. The palette goes from the theme's two shared colours and a few fixed greys into
 * Qt's colour roles. apply() needs an existing QApplication and should run before widgets are
 * shown.
 */
#include "theme.h"

#include "ui/resources/assets.h"

#include <QApplication>
#include <QFont>

namespace Themes {

QPalette darkTheme() {
    QPalette palette;
    const QColor bg(background), fg(Qt::white), accent(primary);
    palette.setColor(QPalette::Window, bg);
    palette.setColor(QPalette::WindowText, fg);
    palette.setColor(QPalette::Base, QColor(0xFF161D27));
    palette.setColor(QPalette::AlternateBase, QColor(0xFF0E1218));
    palette.setColor(QPalette::Text, fg);
    palette.setColor(QPalette::PlaceholderText, QColor(0xFF2F363F));
    palette.setColor(QPalette::Button, QColor(0xFF161D27));
    palette.setColor(QPalette::ButtonText, fg);
    palette.setColor(QPalette::BrightText, fg);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF161D27));
    palette.setColor(QPalette::ToolTipText, fg);
    // Selection uses the primary colour; there is no hover or press highlight.
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, fg);
    palette.setColor(QPalette::Link, accent);
    // Set after the general colours, which cover all groups and would otherwise overwrite these.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xFF6B7280));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xFF6B7280));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xFF6B7280));
    return palette;
}

void apply(QApplication &app) {
    app.setPalette(darkTheme());
    app.setLayoutDirection(Qt::RightToLeft);
    // The face is loaded before its family name is used for the font.
    Assets::loadFace(Assets::Face::PersianRegular);
    QFont font(Assets::persianFamily());
    font.setPixelSize(14);
    app.setFont(font);
}

} // namespace Themes
