// The match of a pattern that names its font file.
#include "kit/qt/qt_font_match.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <initializer_list>

namespace kit::qt {

namespace {

bool hasFile(FcPattern* font, const FcChar8* file) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FILE, i, &value) == FcResultMatch; ++i) {
    if (std::strcmp(reinterpret_cast<const char*>(value), reinterpret_cast<const char*>(file)) == 0)
      return true;
  }
  return false;
}

int faceIndex(FcPattern* pattern) {
  int index = 0;
  return FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
}

// The one font of the system and application sets that has `file`; null where none or several have it.
FcPattern* onlyFontWithFile(FcConfig* config, const FcChar8* file) {
  FcPattern* named = nullptr;
  for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(config, set);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
      if (!hasFile(fonts->fonts[i], file)) continue;
      if (named != nullptr) return nullptr;
      named = fonts->fonts[i];
    }
  }
  return named;
}

}  // namespace

FcPattern* matchNamedFontFile(FcConfig* config, FcPattern* pattern) {
  FcChar8* file = nullptr;
  FcChar8* another = nullptr;
  if (pattern == nullptr || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(pattern, FC_FILE, 1, &another) == FcResultMatch) {
    return nullptr;
  }
  // Held for the call, as fontconfig's match holds it: the current one may be replaced meanwhile.
  config = FcConfigReference(config);
  if (config == nullptr) return nullptr;
  FcPattern* prepared = nullptr;
  if (FcPattern* named = onlyFontWithFile(config, file);
      named != nullptr && faceIndex(named) == faceIndex(pattern)) {
    prepared = FcFontRenderPrepare(config, pattern, named);
  }
  FcConfigDestroy(config);
  return prepared;
}

}  // namespace kit::qt
