// The safe file name rule.
#include "kit/text/safe_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SafeFileName, AcceptsBareNamesAndRefusesEverythingAPathOrDeviceCouldHide) {
  struct Case {
    // A std::string because one name holds a NUL byte. As a const char* it would end at "nul" and
    // be refused as a device name, without testing the control character.
    std::string name;
    bool safe;
  };
  // Several rows sit on either side of a limit: "com1" is refused but "COM0.txt" and "com10" pass,
  // "console.log" only begins like CON, and 120 bytes pass where 121 do not.
  const Case cases[] = {
      {"talvaris-account.json", true},
      {"Umowa serwisowa 2026.pdf", true},
      {"zdjęcie_łożyska.jpg", true},
      {"a", true},
      {"console.log", true},
      {"COM0.txt", true},
      {"com10", true},
      {"", false},
      {".", false},
      {"..", false},
      {".bashrc", false},
      {"-rf", false},
      {"name.", false},
      {"name ", false},
      {"a/b.txt", false},
      {"a\\b.txt", false},
      {"C:evil", false},
      {"tab\there", false},
      {"line\nbreak", false},
      {std::string("nul\0byte", 8), false},
      {"del\x7f", false},
      {"c1\xc2\x85", false},
      {"bad\xff", false},
      {"what?.txt", false},
      {"star*", false},
      {"pipe|", false},
      {"quote\"", false},
      {"<tag>", false},
      {"CON", false},
      {"nul.txt", false},
      {"Aux.tar.gz", false},
      {"com1", false},
      {"LPT9.log", false},
      {"prn .txt", false},
      {std::string(120, 'x'), true},
      {std::string(121, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kit::isSafeFileName(c.name), c.safe);
  }
}

TEST(SafeFileName, KeepsTheBaseNameOrFallsBack) {
  struct Case {
    const char* suggested;
    const char* expected;
  };
  // The colon in the "C:\\" row does no harm because the path is cut off before the check. The
  // fallback rows fail for different reasons: "folder/" leaves an empty base, "a/.." leaves "..",
  // and "x/CON" leaves a device name.
  const Case cases[] = {
      {"report.pdf", "report.pdf"},
      {"../../etc/passwd", "passwd"},
      {"C:\\Windows\\system.ini", "system.ini"},
      {"folder/", "fallback.bin"},
      {"..", "fallback.bin"},
      {"a/..", "fallback.bin"},
      {"dir/.hidden", "fallback.bin"},
      {"", "fallback.bin"},
      {"x/CON", "fallback.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggested);
    EXPECT_EQ(kit::safeFileName(c.suggested, "fallback.bin"), c.expected);
  }
}

}  // namespace
