// The executable's FcFontMatch and FcConfigSubstitute: Qt's calls to them come here first (the executable
// exports them, and its definitions precede the libraries'). A match of a pattern naming one listed font
// file is answered from that font, a substitution remembered ahead from memory (kit/qt/qt_font_match.h);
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

extern "C" FcBool FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind) {
  using Substitute = FcBool (*)(FcConfig*, FcPattern*, FcMatchKind);
  static const Substitute fontconfigSubstitute =
      reinterpret_cast<Substitute>(dlsym(RTLD_NEXT, "FcConfigSubstitute"));
  if (kind == FcMatchPattern && kit::qt::substituteRemembered(config, pattern)) return FcTrue;
  return fontconfigSubstitute != nullptr && fontconfigSubstitute(config, pattern, kind) ? FcTrue : FcFalse;
}

// Fontconfig keeps a pattern's elements behind an offset the leak checker cannot follow, so the patterns
// remembered for the life of the process read as leaks in sanitized builds; its own allocations are not
// ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
