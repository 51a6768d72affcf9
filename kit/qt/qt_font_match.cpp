// The match of a pattern that names its font file.
#include "kit/qt/qt_font_match.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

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

// A substitution remembered: the pattern asked, and what the configuration (held) made of it.
struct Substitution {
  FcConfig* config;
  FcPattern* asked;
  FcPattern* substituted;
};

struct Substitutions {
  std::mutex mutex;
  std::vector<Substitution> remembered;
};

Substitutions& substitutions() {
  static Substitutions* all = new Substitutions;  // kept to the end: other threads may still ask
  return *all;
}

// `target` made a copy of `source`, value by value with each value's binding.
void copyInto(FcPattern* target, const FcPattern* source) {
  std::vector<std::string> objects;
  FcPatternIter it;
  FcPatternIterStart(target, &it);
  if (FcPatternIterIsValid(target, &it)) {
    do {
      objects.emplace_back(FcPatternIterGetObject(target, &it));
    } while (FcPatternIterNext(target, &it));
  }
  for (const std::string& object : objects) FcPatternDel(target, object.c_str());
  FcPatternIterStart(source, &it);
  if (!FcPatternIterIsValid(source, &it)) return;
  do {
    const char* object = FcPatternIterGetObject(source, &it);
    const int count = FcPatternIterValueCount(source, &it);
    for (int i = 0; i < count; ++i) {
      FcValue value;
      FcValueBinding binding = FcValueBindingStrong;
      if (FcPatternIterGetValue(source, &it, i, &value, &binding) != FcResultMatch) continue;
      // Fontconfig's substitution leaves no value bound "same": each took the binding of its neighbour.
      if (binding == FcValueBindingWeak) {
        FcPatternAddWeak(target, object, value, FcTrue);
      } else {
        FcPatternAdd(target, object, value, FcTrue);
      }
    }
  } while (FcPatternIterNext(source, &it));
}

}  // namespace

void rememberSubstitution(const FcPattern* pattern) {
  if (pattern == nullptr) return;
  FcConfig* config = FcConfigReference(nullptr);
  if (config == nullptr) return;
  FcPattern* asked = FcPatternDuplicate(pattern);
  FcPattern* substituted = FcPatternDuplicate(pattern);
  if (asked == nullptr || substituted == nullptr ||
      !FcConfigSubstitute(config, substituted, FcMatchPattern)) {
    if (asked != nullptr) FcPatternDestroy(asked);
    if (substituted != nullptr) FcPatternDestroy(substituted);
    FcConfigDestroy(config);
    return;
  }
  Substitutions& all = substitutions();
  std::lock_guard lock(all.mutex);
  all.remembered.push_back({config, asked, substituted});
}

bool substituteRemembered(FcConfig* config, FcPattern* pattern) {
  if (pattern == nullptr) return false;
  Substitutions& all = substitutions();
  std::lock_guard lock(all.mutex);
  if (all.remembered.empty()) return false;
  if (config == nullptr) config = FcConfigGetCurrent();
  for (const Substitution& s : all.remembered) {
    if (s.config != config || !FcPatternEqual(s.asked, pattern)) continue;
    copyInto(pattern, s.substituted);
    return true;
  }
  return false;
}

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
