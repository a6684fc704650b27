#pragma once

#include <QString>

// The program's bundled assets: pictures under "assets/images/", animations
// under "assets/anims/" and the typefaces, all compiled in as resources.
namespace Assets {

// Resource path of an asset given by its program name, e.g. "assets/images/home.svg".
QString path(const QString &assetName);

// The bundled typefaces. Each is registered on first use, so start-up pays
// only for the faces its first screen draws.
enum class Face { PersianLight, PersianRegular, PersianBold, TitleBar };
void loadFace(Face face);
// Registers every bundled typeface; later calls do nothing.
void loadFonts();

// Family names of the bundled typefaces.
QString persianFamily();
QString titleBarFamily();

} // namespace Assets
