// A pattern that names its font file gets fontconfig's own match from that font alone.
#include "kit/qt/qt_font_match.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit::qt {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

std::string text(FcPattern* pattern) {
  if (pattern == nullptr) return "(none)";
  FcChar8* unparsed = FcNameUnparse(pattern);
  std::string result(reinterpret_cast<const char*>(unparsed));
  FcStrFree(unparsed);
  return result;
}

// The Inter faces the system's configuration lists (the application's text faces come from there).
std::vector<std::string> listedInterFiles() {
  std::vector<std::string> files;
  const FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
  for (int i = 0; system != nullptr && i < system->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(system->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    const std::string path(reinterpret_cast<const char*>(file));
    if (path.find("/Inter") != std::string::npos) files.push_back(path);
  }
  return files;
}

// The pattern Qt asks with when it sets up a font engine for a face: family, file, index and pixel size,
// substituted as for a match.
Pattern enginePattern(const std::string& file, int index, double pixelSize,
                      std::optional<bool> variable = {}) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("Inter"));
  FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
  FcPatternAddInteger(pattern.get(), FC_INDEX, index);
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
  if (variable) FcPatternAddBool(pattern.get(), FC_VARIABLE, *variable ? FcTrue : FcFalse);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The pattern Qt substitutes as it sets up a font engine for a face, before the substitution.
Pattern askedPattern(const std::string& file, double pixelSize) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("Inter"));
  FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
  FcPatternAddInteger(pattern.get(), FC_INDEX, 0);
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
  return pattern;
}

// A family at a size, naming no file.
Pattern familyPattern(const char* family, double pixelSize) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
  return pattern;
}

Pattern copyOf(const Pattern& pattern) {
  return Pattern(FcPatternDuplicate(pattern.get()));
}

// Each object's values with their bindings, in order: what a later match weighs.
std::string valuesAndBindings(FcPattern* pattern) {
  std::string out;
  FcPatternIter it;
  FcPatternIterStart(pattern, &it);
  if (!FcPatternIterIsValid(pattern, &it)) return out;
  std::vector<std::string> objects;
  do {
    std::string line = std::string(FcPatternIterGetObject(pattern, &it)) + ":";
    for (int i = 0; i < FcPatternIterValueCount(pattern, &it); ++i) {
      FcValue value;
      FcValueBinding binding = FcValueBindingStrong;
      FcPatternIterGetValue(pattern, &it, i, &value, &binding);
      Pattern one(FcPatternCreate());
      FcPatternAdd(one.get(), "v", value, FcTrue);
      line += " " + text(one.get()) +
              (binding == FcValueBindingWeak   ? "(w)"
               : binding == FcValueBindingSame ? "(s)"
                                               : "");
    }
    objects.push_back(line);
  } while (FcPatternIterNext(pattern, &it));
  std::sort(objects.begin(), objects.end());
  for (const std::string& line : objects) out += line + "\n";
  return out;
}

// A substitution remembered ahead answers an equal pattern with what fontconfig's own makes of it: the same
// values with the same bindings, and so the same match.
TEST(RememberedSubstitution, AnswersAnEqualPatternAsFontconfigWould) {
  ASSERT_TRUE(FcInit());
  const std::vector<std::string> files = listedInterFiles();
  ASSERT_FALSE(files.empty()) << "fonts-inter is installed where fontconfig looks";
  for (const std::string& file : files) {
    for (const double size : {12.0, 16.0, 22.0}) {
      SCOPED_TRACE(file + " at " + std::to_string(size));
      rememberSubstitution(askedPattern(file, size).get());
      Pattern remembered = askedPattern(file, size);
      ASSERT_TRUE(substituteRemembered(nullptr, remembered.get()));
      Pattern own = askedPattern(file, size);
      ASSERT_TRUE(FcConfigSubstitute(nullptr, own.get(), FcMatchPattern));
      EXPECT_EQ(valuesAndBindings(remembered.get()), valuesAndBindings(own.get()));
      FcDefaultSubstitute(remembered.get());
      FcDefaultSubstitute(own.get());
      FcResult result = FcResultNoMatch;
      Pattern matchedRemembered(FcFontMatch(nullptr, remembered.get(), &result));
      Pattern matchedOwn(FcFontMatch(nullptr, own.get(), &result));
      ASSERT_NE(matchedOwn, nullptr);
      EXPECT_TRUE(FcPatternEqual(matchedRemembered.get(), matchedOwn.get()))
          << "remembered: " << text(matchedRemembered.get()) << "\nown:        " << text(matchedOwn.get());
    }
  }
  // A pattern naming only a family and a size, as Qt asks for an engine loaded from a font's bytes.
  for (const char* family : {"Material Icons", "Inter", "No Such Family"}) {
    SCOPED_TRACE(family);
    rememberSubstitution(familyPattern(family, 24).get());
    Pattern remembered = familyPattern(family, 24);
    ASSERT_TRUE(substituteRemembered(nullptr, remembered.get()));
    Pattern own = familyPattern(family, 24);
    ASSERT_TRUE(FcConfigSubstitute(nullptr, own.get(), FcMatchPattern));
    EXPECT_EQ(valuesAndBindings(remembered.get()), valuesAndBindings(own.get()));
  }
}

// Only a pattern equal to one remembered, in the configuration it was remembered in, is answered; any other
// is left as it is for fontconfig.
TEST(RememberedSubstitution, LeavesWhatItDoesNotRememberAsItIs) {
  ASSERT_TRUE(FcInit());
  const std::vector<std::string> files = listedInterFiles();
  ASSERT_FALSE(files.empty());
  const std::string& file = files.front();
  rememberSubstitution(askedPattern(file, 13).get());
  rememberSubstitution(familyPattern("Inter", 13).get());
  FcConfig* another = FcInitLoadConfigAndFonts();
  ASSERT_NE(another, nullptr);

  struct Case {
    const char* name;
    FcConfig* config;
    Pattern pattern;
  };
  Case cases[] = {
      {"another size", nullptr, askedPattern(file, 13.5)},
      {"another file", nullptr, askedPattern("/nowhere/Inter-Regular.otf", 13)},
      {"the family alone, at another size", nullptr, familyPattern("Inter", 14)},
      {"another family", nullptr, familyPattern("Inter Display", 13)},
      {"another configuration", another, askedPattern(file, 13)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pattern before = copyOf(c.pattern);
    EXPECT_FALSE(substituteRemembered(c.config, c.pattern.get()));
    EXPECT_TRUE(FcPatternEqual(c.pattern.get(), before.get()));
  }
  Pattern same = askedPattern(file, 13);
  EXPECT_TRUE(substituteRemembered(nullptr, same.get()));
  FcConfigDestroy(another);
}

// Whatever is asked of the prepared font (hinting and its style, antialiasing, subpixel order, the LCD
// filter, emboldening, the matrix, and the rest) is what fontconfig's full match answers.
TEST(NamedFontFileMatch, GivesFontconfigsOwnMatchForEveryListedFace) {
  ASSERT_TRUE(FcInit());
  const std::vector<std::string> files = listedInterFiles();
  ASSERT_FALSE(files.empty()) << "fonts-inter is installed where fontconfig looks";
  for (const std::string& file : files) {
    for (const double size : {9.0, 12.0, 13.0, 14.0, 16.0, 20.5, 28.0, 48.0}) {
      for (const std::optional<bool> variable : {std::optional<bool>{}, std::optional<bool>{false}}) {
        SCOPED_TRACE(file + " at " + std::to_string(size) + (variable ? " not variable" : ""));
        Pattern pattern = enginePattern(file, 0, size, variable);
        FcResult result = FcResultNoMatch;
        Pattern full(FcFontMatch(nullptr, pattern.get(), &result));
        Pattern named(matchNamedFontFile(nullptr, pattern.get()));
        ASSERT_NE(named, nullptr);
        ASSERT_EQ(result, FcResultMatch);
        EXPECT_TRUE(FcPatternEqual(named.get(), full.get()))
            << "named: " << text(named.get()) << "\nfull:  " << text(full.get());
      }
    }
  }
}

// Where the file alone does not decide the match, the full match is asked.
TEST(NamedFontFileMatch, LeavesToTheFullMatchWhatTheFileDoesNotDecide) {
  ASSERT_TRUE(FcInit());
  const std::vector<std::string> files = listedInterFiles();
  ASSERT_FALSE(files.empty());
  const std::string& file = files.front();

  struct Case {
    const char* name;
    std::function<Pattern()> pattern;
  };
  const std::vector<Case> cases = {
      {"no file",
       [] {
         Pattern p(FcPatternCreate());
         FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("Inter"));
         return p;
       }},
      {"a file no font has", [] { return enginePattern("/nowhere/Inter-Regular.otf", 0, 14); }},
      {"another face of the file", [&file] { return enginePattern(file, 1, 14); }},
      {"two files",
       [&file] {
         Pattern p = enginePattern(file, 0, 14);
         FcPatternAddString(p.get(), FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
         return p;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern pattern = c.pattern();
    EXPECT_EQ(Pattern(matchNamedFontFile(nullptr, pattern.get())), nullptr);
  }
}

// A file two fonts share (here listed by the system and added by the application) leaves the choice
// between them to the full match.
TEST(NamedFontFileMatch, LeavesAFileTwoFontsShareToTheFullMatch) {
  ASSERT_TRUE(FcInit());
  const std::vector<std::string> files = listedInterFiles();
  ASSERT_FALSE(files.empty());
  FcConfig* config = FcInitLoadConfigAndFonts();
  ASSERT_NE(config, nullptr);
  Pattern pattern = enginePattern(files.front(), 0, 14);
  EXPECT_NE(Pattern(matchNamedFontFile(config, pattern.get())), nullptr);
  ASSERT_TRUE(FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(files.front().c_str())));
  EXPECT_EQ(Pattern(matchNamedFontFile(config, pattern.get())), nullptr);
  FcConfigDestroy(config);
}

}  // namespace
}  // namespace kit::qt
