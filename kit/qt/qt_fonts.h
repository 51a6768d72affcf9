// The application's fonts: Inter and the Material icon font loaded from the system's font packages, and the
// one mapping of kit text styles to QFont that the measurer, the text views and the canvas share.
//
//   kit::qt::startReadingFonts();                                   // optional, before the QApplication
//   kit::qt::LoadedFonts fonts = kit::qt::loadApplicationFonts();   // once, after the QApplication
//   QFont font = kit::qt::toQFont(style);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/paint/text_style.h"

class QFont;

namespace kit::qt {

struct LoadedFonts {
  bool inter = false;                // the "Inter" family is available
  bool materialIcons = false;        // the "Material Icons" family is available
  std::vector<std::string> files;    // the font files found, added to the application when first needed
  std::vector<std::string> missing;  // the families that were not found
};

inline constexpr const char* kInterFamily = "Inter";
inline constexpr const char* kMaterialIconsFamily = "Material Icons";
// The pixel size of the icon font's one engine (kit/qt/qt_icon_glyphs.h); the other sizes are copies of it.
inline constexpr double kIconEngineSize = 24;

// Finds the font files of the Inter and Material icon packages under `fontDirectory` (searched recursively,
// or named by fontconfig's list where fontconfig reads that folder) and makes Inter's regular face
// available; toQFont makes each other face available the first time a style needs it. An Inter face is
// available from the system's font configuration where that lists its file, and is added to the
// application's fonts otherwise; the icon font is always added. Needs a QGuiApplication. Loading twice adds
// nothing new.
inline constexpr const char* kSystemFontDirectory = "/usr/share/fonts";
LoadedFonts loadApplicationFonts(const std::string& fontDirectory = kSystemFontDirectory);

// Starts reading what loadApplicationFonts reads first (the system's font configuration and caches, a few
// milliseconds, and the font files under `fontDirectory`) on a thread of its own, so that it overlaps the
// application's construction; the next loadApplicationFonts takes it. The same thread then substitutes
// ahead the font patterns of `firstFrameStyles` (Inter at a weight it has a face of) and of the icon font's
// engine, which Qt substitutes as it sets up their engines (kit/qt/qt_font_match.h; the executable answers
// those from memory). It is joined at exit. Needs no QGuiApplication; call it from the thread that loads the
// fonts. A second call before that load starts nothing.
void startReadingFonts(const std::string& fontDirectory = kSystemFontDirectory,
                       std::vector<ui::TextStyle> firstFrameStyles = {});

// Whether a read started by startReadingFonts waits for the first load.
bool applicationFontsPending();

// The first load's fonts: loads them now where no load has happened yet (from the folder a started read
// names, else the system's). The functions below that need the fonts, toQFont first, call it.
LoadedFonts ensureApplicationFonts();

// Calls `then` with what the first load found, once it has happened (at once where it has); answers an id
// for cancelWhenApplicationFontsLoad, 0 where it called at once.
int whenApplicationFontsLoad(std::function<void(const LoadedFonts&)> then);
void cancelWhenApplicationFontsLoad(int callback);

// The icon font's file found by loadApplicationFonts; empty when none was.
std::string iconFontFile();

// The file names (without folders) of the font files added to the application so far, in order.
std::vector<std::string> addedApplicationFontFiles();

// The file names of the font files made available so far (added, or listed by the system), in order.
std::vector<std::string> availableFontFiles();

// The family of styles that name none: Inter when it is available, else the application's font.
std::string defaultFontFamily();

// Styles naming `alias` get the faces of `family` (an alias of an alias is not followed).
void addFontFamilyAlias(const std::string& alias, const std::string& family);

// Adds now the faces that `styles` need, as toQFont does on a style's first use (before the first load: as
// that load ends). Called before the first frame with the styles it shows, no face is added while that
// frame is laid out or painted: each face added makes Qt drop every font it has built and build them anew.
void addFontFaces(const std::vector<ui::TextStyle>& styles);

// The font of `style` for a device of `dpi` logical dots per inch (0: the primary screen's). Sizes are in
// logical pixels whatever the device.
QFont toQFont(const ui::TextStyle& style, int dpi = 0);
// The primary screen's logical dots per inch (96 without a screen): the resolution of toQFont's dpi 0.
int screenDpi();

// Appends to a cache key what of `style` decides the shapes of its texts (all but the colour).
void appendTextStyleKey(std::string& key, const ui::TextStyle& style);

}  // namespace kit::qt
