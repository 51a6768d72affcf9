// Loading the application's fonts and mapping text styles to QFont.
#include "kit/qt/qt_fonts.h"

#include <map>

#include <fontconfig/fontconfig.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "kit/os/helper_thread.h"
#include "kit/paint/text_style.h"
#include "kit/qt/qt_font_match.h"

namespace kit::qt {

namespace {

// Inter's text faces by slant and weight (100 to 900), a variable or collection file that holds them all,
// and the icon font. Each file is added to the application's fonts when a style first needs it: adding
// one costs FreeType and fontconfig a few milliseconds, and a first frame needs two or three of them.
// A text face the system's font configuration lists is in Qt's font database already and is not added.
struct FontFile {
  QString path;
  bool added = false;  // made available: added, or found listed
  bool textFace = false;
};

struct ApplicationFontFiles {
  std::vector<std::string> added;                     // file names, in the order they were added
  std::vector<std::string> available;                 // file names, added or listed, in that order
  std::set<QString> listed;                           // the font files fontconfig lists
  std::array<std::array<FontFile, 9>, 2> interFaces;  // [italic][weight / 100 - 1]
  std::vector<FontFile> interAllFaces;
  FontFile icons;
  // The first load: whether it happened, what it found, the faces asked for before it and what waits for it.
  bool loaded = false;
  LoadedFonts first;
  std::vector<ui::TextStyle> facesAskedEarly;
  std::vector<std::pair<int, std::function<void(const LoadedFonts&)>>> whenLoaded;
  int lastCallback = 0;
};

ApplicationFontFiles& fontFiles() {
  static ApplicationFontFiles files;
  return files;
}

// A font file by its name's suffix (OpenType, TrueType or a collection).
bool isFontFile(const QString& name) {
  return name.endsWith(".otf", Qt::CaseInsensitive) || name.endsWith(".ttf", Qt::CaseInsensitive) ||
         name.endsWith(".ttc", Qt::CaseInsensitive);
}

// The weight of an Inter text face's file name ("Inter-SemiBoldItalic.otf": 600), 0 for a variable or
// collection file (or an Inter file of a style not named here) and -1 for any other file (the display cut
// included).
int interFaceWeight(const QString& name, bool& italic) {
  italic = false;
  if (!isFontFile(name)) return -1;
  if (name.startsWith("Inter[") || name.startsWith("InterVariable") || name == "Inter.ttc") return 0;
  if (!name.startsWith("Inter-")) return -1;
  QString style = name.mid(6).section('.', 0, 0);
  if (style.endsWith("Italic")) {
    italic = true;
    style.chop(6);
  }
  static const std::pair<const char*, int> kWeights[] = {
      {"Thin", 100},   {"ExtraLight", 200}, {"Light", 300}, {"", 400},          {"Regular", 400},
      {"Medium", 500}, {"SemiBold", 600},   {"Bold", 700},  {"ExtraBold", 800}, {"Black", 900}};
  for (const auto& [label, weight] : kWeights) {
    if (style == QLatin1String(label)) return weight;
  }
  return 0;
}

void add(FontFile& file) {
  if (file.added || file.path.isEmpty()) return;
  file.added = true;  // tried once: a file Qt refuses is not read again
  ApplicationFontFiles& files = fontFiles();
  const std::string name = QFileInfo(file.path).fileName().toStdString();
  // The icon font is added even when listed: the system may list other encodings of it (WOFF2), which Qt
  // could pick and which are slow to open.
  if (file.textFace && files.listed.count(file.path) > 0) {
    files.available.push_back(name);
    return;
  }
  if (QFontDatabase::addApplicationFont(file.path) >= 0) {
    files.added.push_back(name);
    files.available.push_back(name);
  }
}

// The files of the fonts fontconfig lists: Qt's font database holds their faces (it reads the same list).
std::set<QString> fontconfigFiles() {
  std::set<QString> out;
  FcFontSet* set = FcConfigGetFonts(nullptr, FcSetSystem);
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
      out.insert(QString::fromUtf8(reinterpret_cast<const char*>(file)));
  }
  return out;
}

// Adds the files a style of `family` at `weight` needs: the faces of the hundreds around the weight, so
// that Qt's nearest-weight match finds the face it would among all of them.
void addFacesFor(const std::string& family, int weight, bool italic) {
  ApplicationFontFiles& files = fontFiles();
  if (family == kMaterialIconsFamily) {
    add(files.icons);
    return;
  }
  if (family != kInterFamily) return;
  for (FontFile& file : files.interAllFaces) add(file);
  auto& faces = files.interFaces[italic ? 1 : 0];
  const int clamped = std::clamp(weight, 100, 900);
  add(faces[static_cast<std::size_t>(clamped / 100 - 1)]);
  if (clamped % 100 != 0) add(faces[static_cast<std::size_t>(clamped / 100)]);
}

std::map<std::string, std::string>& familyAliases() {
  static std::map<std::string, std::string> aliases;
  return aliases;
}

// Cleared when fonts are loaded, so that a family found later is used.
std::string& cachedDefaultFamily() {
  static std::string family;
  return family;
}

bool hasFamily(const char* family) {
  return QFontDatabase::families().contains(QString::fromUtf8(family));
}

// What reading the fonts finds: fontconfig's list (reading it loads fontconfig's configuration and font
// caches, the larger part) and the font files under a folder.
struct FontScan {
  std::set<QString> listed;
  std::vector<QString> paths;
};

// Whether fontconfig reads `folder` (cleaned) as one of its font folders: then it has read every font file
// under it, and its list names them.
bool fontconfigReads(const QString& folder) {
  FcStrList* folders = FcConfigGetFontDirs(nullptr);
  bool reads = false;
  while (const FcChar8* each = folders != nullptr ? FcStrListNext(folders) : nullptr) {
    if (QDir::cleanPath(QString::fromUtf8(reinterpret_cast<const char*>(each))) == folder) {
      reads = true;
      break;
    }
  }
  if (folders != nullptr) FcStrListDone(folders);
  return reads;
}

FontScan scanFonts(const std::string& directory) {
  FontScan scan{.listed = fontconfigFiles(), .paths = {}};
  const QString folder = QDir::cleanPath(QString::fromStdString(directory));
  if (fontconfigReads(folder)) {
    // Taken from fontconfig's list: walking the folder would cost a system call or two per file.
    const QString under = folder + '/';
    for (const QString& file : scan.listed) {
      if (file.startsWith(under) && isFontFile(file)) scan.paths.push_back(file);
    }
  } else {
    // The suffixes are compared here: name filters would compile a pattern matcher for the folder walk.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      if (isFontFile(it.fileName())) scan.paths.push_back(it.filePath());
    }
  }
  std::sort(scan.paths.begin(), scan.paths.end());
  return scan;
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// An Inter text face of a scan: its file, weight and slant.
struct InterFace {
  QString path;
  int weight = 0;
  bool italic = false;
};

// The scan's Inter text faces, in its order: each file name read once, not once for every style.
std::vector<InterFace> interTextFaces(const FontScan& scan) {
  std::vector<InterFace> faces;
  for (const QString& path : scan.paths) {
    InterFace face{.path = path};
    face.weight = interFaceWeight(QFileInfo(path).fileName(), face.italic);
    if (face.weight > 0) faces.push_back(std::move(face));
  }
  return faces;
}

// The pattern Qt's font database substitutes as it sets up the engine of an Inter `style` that one of
// `faces` has (the family, the face's file and index, the pixel size as Qt rounds it); null for others.
PatternPtr enginePattern(const std::vector<InterFace>& faces, const ui::TextStyle& style) {
  if (!style.fontFamily.empty() && style.fontFamily != kInterFamily) return nullptr;
  for (const InterFace& face : faces) {
    if (face.weight != style.fontWeight || face.italic != style.italic) continue;
    const QByteArray file = face.path.toUtf8();
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kInterFamily));
    FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file.constData()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, 0);
    // toQFont asks in points; Qt sets the engine up at the pixel size, to hundredths, rounded to whole ones.
    const double pixels = std::floor(style.fontSize * 100 + 0.5) / 100;
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, static_cast<double>(std::lround(pixels)));
    return pattern;
  }
  return nullptr;
}

// The pattern Qt substitutes as it sets up the icon font's one engine (QtIconGlyphs loads it from the file's
// bytes: no file in the pattern).
PatternPtr iconEnginePattern() {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kMaterialIconsFamily));
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, kIconEngineSize);
  return pattern;
}

// The thread startReadingFonts starts: it hands its scan to the next loadApplicationFonts as soon as it has
// it, then substitutes the first frame's patterns ahead. It is joined at exit.
struct FontReader {
  std::string directory;
  std::future<FontScan> scan;
  std::thread thread;
};

struct FontReaders {
  std::optional<FontReader> pending;
  std::vector<std::thread> taken;  // whose scan a load took
  FontReaders() = default;
  FontReaders(const FontReaders&) = delete;
  FontReaders& operator=(const FontReaders&) = delete;
  ~FontReaders() {
    if (pending && pending->thread.joinable()) pending->thread.join();
    for (std::thread& thread : taken) thread.join();
  }
};

FontReaders& fontReaders() {
  static FontReaders readers;
  return readers;
}

void readFonts(const std::string& directory, const std::vector<ui::TextStyle>& firstFrameStyles,
               std::promise<FontScan>& scanned) {
  std::vector<PatternPtr> patterns;
  try {
    FontScan scan = scanFonts(directory);
    const std::vector<InterFace> faces = interTextFaces(scan);
    for (const ui::TextStyle& style : firstFrameStyles) {
      if (PatternPtr pattern = enginePattern(faces, style)) patterns.push_back(std::move(pattern));
    }
    patterns.push_back(iconEnginePattern());
    scanned.set_value(std::move(scan));
  } catch (...) {
    scanned.set_exception(std::current_exception());
    return;
  }
  for (const PatternPtr& pattern : patterns) rememberSubstitution(pattern.get());
}

// The started scan where it read `directory`, else a scan now. A scan of another folder is waited for
// all the same: fontconfig is not read twice at once.
FontScan takeScan(const std::string& directory) {
  FontReaders& readers = fontReaders();
  std::optional<FontReader> pending = std::exchange(readers.pending, std::nullopt);
  if (!pending) return scanFonts(directory);
  readers.taken.push_back(std::move(pending->thread));
  FontScan started = pending->scan.get();
  if (pending->directory == directory) return started;
  return scanFonts(directory);
}

}  // namespace

void startReadingFonts(const std::string& fontDirectory, std::vector<ui::TextStyle> firstFrameStyles) {
  FontReaders& readers = fontReaders();
  if (readers.pending) return;
  std::promise<FontScan> scanned;
  std::future<FontScan> scan = scanned.get_future();
  std::thread thread = startHelperThread(
      [fontDirectory, styles = std::move(firstFrameStyles), scanned = std::move(scanned)]() mutable {
        readFonts(fontDirectory, styles, scanned);
      });
  readers.pending =
      FontReader{.directory = fontDirectory, .scan = std::move(scan), .thread = std::move(thread)};
}

LoadedFonts loadApplicationFonts(const std::string& fontDirectory) {
  LoadedFonts out;
  ApplicationFontFiles& files = fontFiles();
  FontScan scan = takeScan(fontDirectory);
  if (files.listed.empty()) files.listed = std::move(scan.listed);
  for (const QString& path : scan.paths) {
    const QString name = QFileInfo(path).fileName();
    bool italic = false;
    const int weight = interFaceWeight(name, italic);
    FontFile* file = nullptr;
    if (weight > 0) {
      file = &files.interFaces[italic ? 1 : 0][static_cast<std::size_t>(weight / 100 - 1)];
      file->textFace = true;
    } else if (weight == 0) {
      const bool known = std::any_of(files.interAllFaces.begin(), files.interAllFaces.end(),
                                     [&](const FontFile& f) { return f.path == path; });
      if (!known) files.interAllFaces.push_back({.path = path, .textFace = true});
      out.files.push_back(path.toStdString());
      continue;
    } else if (name.startsWith("MaterialIcons-Regular.")) {
      file = &files.icons;
    }
    if (file == nullptr) continue;
    if (file->path.isEmpty()) file->path = path;
    out.files.push_back(path.toStdString());
  }
  // The family needs one face to be known; the regular one is in every first frame.
  addFacesFor(kInterFamily, 400, false);
  cachedDefaultFamily().clear();
  out.inter = hasFamily(kInterFamily);
  out.materialIcons = !files.icons.path.isEmpty() || hasFamily(kMaterialIconsFamily);
  if (!out.inter) out.missing.emplace_back(kInterFamily);
  if (!out.materialIcons) out.missing.emplace_back(kMaterialIconsFamily);
  if (!files.loaded) {
    files.loaded = true;
    files.first = out;
    addFontFaces(std::exchange(files.facesAskedEarly, {}));
    for (auto& [id, then] : std::exchange(files.whenLoaded, {})) then(out);
  }
  return out;
}

bool applicationFontsPending() {
  return !fontFiles().loaded && fontReaders().pending.has_value();
}

LoadedFonts ensureApplicationFonts() {
  ApplicationFontFiles& files = fontFiles();
  if (files.loaded) return files.first;
  const std::optional<FontReader>& pending = fontReaders().pending;
  return loadApplicationFonts(pending ? pending->directory : std::string(kSystemFontDirectory));
}

int whenApplicationFontsLoad(std::function<void(const LoadedFonts&)> then) {
  ApplicationFontFiles& files = fontFiles();
  if (files.loaded) {
    then(files.first);
    return 0;
  }
  files.whenLoaded.emplace_back(++files.lastCallback, std::move(then));
  return files.lastCallback;
}

void cancelWhenApplicationFontsLoad(int callback) {
  std::erase_if(fontFiles().whenLoaded, [callback](const auto& entry) { return entry.first == callback; });
}

std::string iconFontFile() {
  ensureApplicationFonts();
  return fontFiles().icons.path.toStdString();
}

std::vector<std::string> addedApplicationFontFiles() {
  return fontFiles().added;
}

std::vector<std::string> availableFontFiles() {
  return fontFiles().available;
}

std::string defaultFontFamily() {
  ensureApplicationFonts();
  std::string& family = cachedDefaultFamily();
  if (family.empty())
    family =
        hasFamily(kInterFamily) ? std::string(kInterFamily) : QGuiApplication::font().family().toStdString();
  return family;
}

void addFontFamilyAlias(const std::string& alias, const std::string& family) {
  familyAliases()[alias] = family;
}

namespace {

std::string familyOf(const ui::TextStyle& style) {
  std::string family = style.fontFamily.empty() ? defaultFontFamily() : style.fontFamily;
  if (auto alias = familyAliases().find(family); alias != familyAliases().end()) family = alias->second;
  return family;
}

}  // namespace

void addFontFaces(const std::vector<ui::TextStyle>& styles) {
  ApplicationFontFiles& files = fontFiles();
  if (!files.loaded) {
    files.facesAskedEarly.insert(files.facesAskedEarly.end(), styles.begin(), styles.end());
    return;
  }
  for (const ui::TextStyle& style : styles)
    addFacesFor(familyOf(style), std::clamp(style.fontWeight, 1, 1000), style.italic);
}

int screenDpi() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchY()) : 96;
  return dpi > 0 ? dpi : 96;
}

QFont toQFont(const ui::TextStyle& style, int dpi) {
  ensureApplicationFonts();
  if (dpi <= 0) dpi = screenDpi();
  const std::string family = familyOf(style);
  const int weight = std::clamp(style.fontWeight, 1, 1000);
  addFacesFor(family, weight, style.italic);
  QFont font(QString::fromStdString(family));
  font.setPointSizeF(std::max(0.1, style.fontSize * 72.0 / dpi));
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(style.italic);
  if (style.letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
  return font;
}

void appendTextStyleKey(std::string& key, const ui::TextStyle& style) {
  const double numbers[] = {style.fontSize, style.height.value_or(-1), style.letterSpacing};
  const int flags[] = {style.fontWeight, style.italic ? 1 : 0};
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  key.append(reinterpret_cast<const char*>(flags), sizeof flags);
  key.append(style.fontFamily);
  key.push_back('\0');
}

}  // namespace kit::qt
