// The executable's FcFontMatch: Qt's calls to it come here first (the executable exports it, and its
// definitions precede the libraries'). A pattern naming one listed font file is answered from that font;
// any other goes to fontconfig's own.
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include "kit/qt/qt_font_match.h"

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
  using Match = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);
  static const Match fontconfigMatch = reinterpret_cast<Match>(dlsym(RTLD_NEXT, "FcFontMatch"));
  if (result != nullptr) {
    if (FcPattern* prepared = kit::qt::matchNamedFontFile(config, pattern)) {
      *result = FcResultMatch;
      return prepared;
    }
  }
  if (fontconfigMatch == nullptr) {
    if (result != nullptr) *result = FcResultNoMatch;
    return nullptr;
  }
  return fontconfigMatch(config, pattern, result);
}
