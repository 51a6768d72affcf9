// fontconfig's match for a pattern that names its font file, without scoring every font: Qt asks for one
// such match (the rendering options: hinting, antialiasing, subpixel order) each time it sets up a font
// engine, and a first frame sets up about ten.
//
//   if (FcPattern* prepared = kit::qt::matchNamedFontFile(config, pattern)) return prepared;
//   return FcFontMatch(config, pattern, &result);   // the pattern names no single listed file
//
// And fontconfig's substitution of a pattern for a match, remembered: the configuration's rules take about
// 0.2 ms a pattern, and the patterns of a first frame's engines can be substituted ahead on a thread of
// their own while the application starts. The rules read only the pattern, so a remembered one stays true
// while the configuration lives (fonts added to it change matches, not substitutions).
//
//   kit::qt::rememberSubstitution(pattern);                      // ahead, on any thread
//   if (!kit::qt::substituteRemembered(config, pattern)) FcConfigSubstitute(config, pattern, FcMatchPattern);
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

// Substitutes a copy of `pattern` for a match (FcConfigSubstitute, FcMatchPattern) in the current
// configuration and remembers the result for patterns equal to it. Any thread.
void rememberSubstitution(const FcPattern* pattern);

// Where the substitution for a match of a pattern equal to `pattern` is remembered for `config` (null: the
// current one), makes `pattern` that substituted pattern (its values and their bindings) and answers true;
// else leaves it as it is and answers false. Any thread.
bool substituteRemembered(FcConfig* config, FcPattern* pattern);

}  // namespace kit::qt
