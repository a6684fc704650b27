#pragma once

#include <QString>

// The program's bundled assets: pictures under "assets/images/", animations
// under "assets/anims/" and the typefaces, all compiled in as resources.
namespace Assets {

// Resource path of an asset given by its program name, e.g. "assets/images/home.svg".
QString path(const QString &assetName);

// Registers the bundled typefaces once; later calls do nothing.
void loadFonts();

// Family names of the registered typefaces (valid after loadFonts()).
QString persianFamily();
QString titleBarFamily();

} // namespace Assets
