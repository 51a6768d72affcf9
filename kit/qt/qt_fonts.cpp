// Loading the application's fonts and mapping text styles to QFont.
#include "kit/qt/qt_fonts.h"

#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <set>

#include "kit/paint/text_style.h"

namespace kit::qt {

namespace {

// The files of the two packages: Inter's text faces (not the display cut) and the icon font.
bool isApplicationFontFile(const QString& name) {
  if (name.startsWith("Inter-") || name.startsWith("Inter[") || name.startsWith("InterVariable") ||
      name == "Inter.ttc")
    return name.endsWith(".otf") || name.endsWith(".ttf") || name.endsWith(".ttc");
  return name.startsWith("MaterialIcons-Regular.");
}

std::set<QString>& addedFiles() {
  static std::set<QString> files;
  return files;
}

// Cleared when fonts are loaded, so that a family found later is used.
std::string& cachedDefaultFamily() {
  static std::string family;
  return family;
}

bool hasFamily(const char* family) {
  return QFontDatabase::families().contains(QString::fromUtf8(family));
}

}  // namespace

LoadedFonts loadApplicationFonts(const std::string& fontDirectory) {
  LoadedFonts out;
  QDirIterator it(QString::fromStdString(fontDirectory), {"*.otf", "*.ttf", "*.ttc"}, QDir::Files,
                  QDirIterator::Subdirectories);
  std::vector<QString> paths;
  while (it.hasNext()) {
    it.next();
    if (isApplicationFontFile(it.fileName())) paths.push_back(it.filePath());
  }
  std::sort(paths.begin(), paths.end());
  for (const QString& path : paths) {
    if (!addedFiles().count(path)) {
      if (QFontDatabase::addApplicationFont(path) < 0) continue;
      addedFiles().insert(path);
    }
    out.files.push_back(path.toStdString());
  }
  cachedDefaultFamily().clear();
  out.inter = hasFamily(kInterFamily);
  out.materialIcons = hasFamily(kMaterialIconsFamily);
  if (!out.inter) out.missing.emplace_back(kInterFamily);
  if (!out.materialIcons) out.missing.emplace_back(kMaterialIconsFamily);
  return out;
}

std::string defaultFontFamily() {
  std::string& family = cachedDefaultFamily();
  if (family.empty())
    family =
        hasFamily(kInterFamily) ? std::string(kInterFamily) : QGuiApplication::font().family().toStdString();
  return family;
}

QFont toQFont(const ui::TextStyle& style, int dpi) {
  if (dpi <= 0) {
    QScreen* screen = QGuiApplication::primaryScreen();
    dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
    if (dpi <= 0) dpi = 96;
  }
  QFont font(QString::fromStdString(style.fontFamily.empty() ? defaultFontFamily() : style.fontFamily));
  font.setPointSizeF(std::max(0.1, style.fontSize * 72.0 / dpi));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(style.fontWeight, 1, 1000)));
  font.setItalic(style.italic);
  if (style.letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
  return font;
}

}  // namespace kit::qt
