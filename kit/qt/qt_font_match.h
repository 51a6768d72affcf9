// fontconfig's match for a pattern that names its font file, without scoring every font: Qt asks for one
// such match (the rendering options: hinting, antialiasing, subpixel order) each time it sets up a font
// engine, and a first frame sets up about ten.
//
//   if (FcPattern* prepared = kit::qt::matchNamedFontFile(config, pattern)) return prepared;
//   return FcFontMatch(config, pattern, &result);   // the pattern names no single listed file
#pragma once

typedef struct _FcPattern FcPattern;
typedef struct _FcConfig FcConfig;

namespace kit::qt {

// What FcFontMatch(config, pattern) gives when `pattern` names by FC_FILE (and FC_INDEX) a file that
// exactly one font of the configuration's system and application sets has: that font prepared for the
// pattern (the file is the match's first criterion, so that font is its best match). Null where the pattern
// names no file, several, one no font has, or one two fonts share (a collection, a variable font's
// instances, a file listed twice): the full match decides those. `config` null is the current one. The
// caller owns the result.
FcPattern* matchNamedFontFile(FcConfig* config, FcPattern* pattern);

}  // namespace kit::qt
