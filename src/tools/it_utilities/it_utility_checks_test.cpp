// The IT utilities' input check (groups against slots, options against their values, names, sizes,
// Base64, the checksum manifest's slot), the output file, the preview and the message texts.
#include "src/tools/it_utilities/it_utility_checks.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"

namespace talvaris::it_utilities {
namespace {

using kit::Json;

// Runs the checks on JSON built in memory and compares the code of each refusal. file and input
// build valid parts, and tables pair an altered input with its expected code, where std::nullopt
// stands for acceptance. The utilities are chosen for their shape: env has three slots, the last
// one optional, and no options; encoding has one slot and two options; checksums has a slot for
// the files and one for the manifest. Later tests cover the output file, the preview and the
// texts.
Json file(const std::string& name, std::size_t size = 3) {
  return Json{{"name", name}, {"bytes", kit::base64Encode(std::string(size, 'x'))}};
}

// The default options fit a utility that defines none, such as env; encoding would be refused with
// them, as it needs both of its members.
Json input(std::vector<Json> groups, Json options = Json::parse("{}")) {
  return Json{{"groups", Json::array(std::move(groups))}, {"options", std::move(options)}};
}

const UtilityDefinition& env() {
  return *findUtilityDefinition("env_compare");
}
const UtilityDefinition& encoding() {
  return *findUtilityDefinition("text_encoding");
}
const UtilityDefinition& checksums() {
  return *findUtilityDefinition("file_checksums");
}

Json encodingOptions(const char* encoding = "utf-8") {
  return Json{{"encoding", encoding}, {"bom", "no"}};
}

TEST(ItUtilityChecks, TheInputHasOneGroupPerSlotAndEveryOption) {
  const Json one = Json::array({file("a.env")});
  // A wrong number of groups or options is "invalidInput", while a wrong number of files inside a
  // group is "fileCount". The close cases show the border: {one, one} has two groups for three
  // slots, whereas a bare file object in place of the second group counts as a wrong number of
  // files. Twelve files sharing one name pass, so names need not be distinct.
  const struct {
    const char* name;
    const UtilityDefinition& definition;
    Json input;
    std::optional<std::string> failure;
  } cases[] = {
      {".env with the optional slot empty", env(), input({one, one, Json::array({})}), std::nullopt},
      {".env with all three", env(), input({one, one, one}), std::nullopt},
      {"a group fewer", env(), input({one, one}), "invalidInput"},
      {"an option missing", encoding(), input({one}, Json{{"encoding", "utf-8"}}), "invalidInput"},
      {"an extra option member", encoding(),
       input({one}, Json{{"encoding", "utf-8"}, {"bom", "no"}, {"eol", "lf"}}), "invalidInput"},
      {"options for a utility without", env(), input({one, one, one}, Json{{"x", "y"}}), "invalidInput"},
      {"utf-32", encoding(), input({one}, encodingOptions("utf-32")), "invalidInput"},
      {"an option value not a text", encoding(), input({one}, Json{{"encoding", 1}, {"bom", "no"}}),
       "invalidInput"},
      {"each first value", encoding(), input({one}, encodingOptions()), std::nullopt},
      {"the last values", encoding(), input({one}, Json{{"encoding", "utf-16be"}, {"bom", "yes"}}),
       std::nullopt},
      {"no groups", env(), Json{{"options", Json::parse("{}")}}, "invalidInput"},
      {"not an object", env(), Json::array({}), "invalidInput"},
      {"a required slot empty", env(), input({one, Json::array({}), one}), "fileCount"},
      {"too many files", env(), input({Json::array({file("a"), file("b")}), one, one}), "fileCount"},
      {"a group that is no list", env(), input({one, file("b"), one}), "fileCount"},
      {"twelve files to verify", checksums(),
       input({Json::array(std::vector<Json>(12, file("f.txt"))), Json::array({})}), std::nullopt},
      {"thirteen files to verify", checksums(),
       input({Json::array(std::vector<Json>(13, file("f.txt"))), Json::array({})}), "fileCount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utilityInputFailure(c.definition, c.input), c.failure);
  }
}

TEST(ItUtilityChecks, FileNamesAndBytes) {
  const Json one = Json::array({file("a.env")});
  // Puts the entry under test into the first slot of an otherwise valid env input, so a refusal
  // can only come from that entry.
  const auto first = [&one](Json entry) {
    return input({Json::array({std::move(entry)}), one, Json::array({})});
  };
  // Bad names, wrong types and undecodable text share the code "invalidInput". "abc" fails for its
  // length, as padded Base64 comes in groups of four, and "YWJj ZA==" for the blank. An empty file
  // is accepted: the name has a lower bound, the content has none.
  const struct {
    const char* name;
    Json input;
    std::optional<std::string> failure;
  } cases[] = {
      {"a slash", first(file("dir/a.env")), "invalidInput"},
      {"a backslash", first(file("dir\\a.env")), "invalidInput"},
      {"empty", first(file("")), "invalidInput"},
      {"a control character", first(file("a\tb")), "invalidInput"},
      {"255 characters", first(file(std::string(255, 'n'))), std::nullopt},
      {"256 characters", first(file(std::string(256, 'n'))), "invalidInput"},
      // Characters, not bytes: 255 two-byte letters pass.
      {"255 Polish letters", first(file([] {
         std::string s;
         for (int i = 0; i < 255; ++i) s += "ż";
         return s;
       }())),
       std::nullopt},
      {"a name that is no text", first(Json{{"name", 1}, {"bytes", ""}}), "invalidInput"},
      {"bytes that are no text", first(Json{{"name", "a"}, {"bytes", 1}}), "invalidInput"},
      {"an entry that is no object", first(Json("a.env")), "invalidInput"},
      {"bad Base64", first(Json{{"name", "a"}, {"bytes", "abc"}}), "invalidInput"},
      {"Base64 with a blank", first(Json{{"name", "a"}, {"bytes", "YWJj ZA=="}}), "invalidInput"},
      {"an empty file", first(file("a", 0)), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utilityInputFailure(env(), c.input), c.failure);
  }
}

TEST(ItUtilityChecks, SizesPerFileAndInTotal) {
  const std::size_t mib4 = kUtilityFileLimit;
  const Json big = file("big.bin", mib4);
  // One byte more than 4 MiB encodes to the same 5,592,408 characters as 4 MiB itself, so that
  // case passes the length test and is refused after decoding. The text of '!' is one character
  // longer and is stopped before it. Three files of 4,194,304 bytes make exactly the total limit
  // of 12,582,912, so a further byte exceeds it in either slot.
  const struct {
    const char* name;
    const UtilityDefinition& definition;
    Json input;
    std::optional<std::string> failure;
  } cases[] = {
      {"exactly 4 MiB", encoding(), input({Json::array({big})}, encodingOptions()), std::nullopt},
      {"one byte more", encoding(), input({Json::array({file("big.bin", mib4 + 1)})}, encodingOptions()),
       "fileLimit"},
      // A text longer than any 4 MiB file's Base64 is refused before decoding, even when it is no Base64.
      {"a text too long to decode", encoding(),
       input({Json::array({Json{{"name", "a"}, {"bytes", std::string(5592409, '!')}}})}, encodingOptions()),
       "fileLimit"},
      {"three files of 4 MiB", checksums(), input({Json::array({big, big, big}), Json::array({})}),
       std::nullopt},
      {"and a fourth of one byte", checksums(),
       input({Json::array({big, big, big, file("one.bin", 1)}), Json::array({})}), "fileLimit"},
      {"the total counts every slot", checksums(),
       input({Json::array({big, big, big}), Json::array({file("list.sha256", 1)})}), "fileLimit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utilityInputFailure(c.definition, c.input), c.failure);
  }
  EXPECT_EQ(decodeUtilityBytes(kit::base64Encode(std::string(7, 'a')), 7), std::string(7, 'a'));
  try {
    // Eight bytes encode to 12 characters just as seven do, so this reaches the check on the
    // decoded size.
    decodeUtilityBytes(kit::base64Encode(std::string(8, 'a')), 7);
    // Reached only when nothing was thrown; without it the test would pass in silence.
    ADD_FAILURE() << "no refusal";
  } catch (const kit::FormatError& error) {
    EXPECT_STREQ(error.what(), "fileLimit");
  }
}

TEST(ItUtilityChecks, TheChecksumManifestHasItsOwnSlot) {
  const Json files = Json::array({file("a.txt"), file("b.bin")});
  // The ending is compared without regard to ASCII case, so SUMS.SHA256 counts as a manifest both
  // in the slot that requires one and among the files, where it is refused.
  const struct {
    const char* name;
    Json input;
    std::optional<std::string> failure;
  } cases[] = {
      {"no manifest", input({files, Json::array({})}), std::nullopt},
      {"a manifest", input({files, Json::array({file("SUMS.sha256")})}), std::nullopt},
      {"a manifest in capitals", input({files, Json::array({file("SUMS.SHA256")})}), std::nullopt},
      {"a manifest among the files",
       input({Json::array({file("a.txt"), file("SUMS.SHA256")}), Json::array({})}), "manifestSlot"},
      {"another file as the manifest", input({files, Json::array({file("list.txt")})}), "manifestSlot"},
      // The slot's count comes first.
      {"two manifests", input({files, Json::array({file("a.sha256"), file("b.sha256")})}), "fileCount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utilityInputFailure(checksums(), c.input), c.failure);
  }
  // Another utility takes a file of that name anywhere.
  EXPECT_EQ(utilityInputFailure(
                env(), input({Json::array({file("x.sha256")}), Json::array({file("y")}), Json::array({})})),
            std::nullopt);
}

TEST(ItUtilityChecks, TheOutputIsOneFileOfTheUtility) {
  const auto output = [](Json name, Json mime, Json bytes) {
    return Json{{"name", std::move(name)}, {"mime", std::move(mime)}, {"bytes", std::move(bytes)}};
  };
  const std::string report = kit::base64Encode(std::string_view(R"({"missing":[]})"));
  const ToolExportFile file =
      utilityOutputFile(env(), output("env-comparison.json", "application/json", report));
  EXPECT_EQ(file.safeFileName(), "env-comparison.json");
  EXPECT_EQ(file.mimeType(), "application/json");
  EXPECT_EQ(std::string(file.bytes().begin(), file.bytes().end()), R"({"missing":[]})");
  // The type is checked against one list for all utilities and not against the file name, so a
  // .json name with text/csv is accepted.
  for (const char* mime : {"application/x-ndjson", "text/plain", "text/csv", "text/tab-separated-values"}) {
    EXPECT_NO_THROW(utilityOutputFile(env(), output("env-comparison.json", mime, report))) << mime;
  }
  // Different causes end in one code: the decoder refuses "%%%" as "invalidInput" and the
  // oversized file as "fileLimit", and utilityOutputFile turns both into "invalidOutput".
  // patched.json is refused because it is not among the output names of env.
  const struct {
    const char* name;
    Json output;
  } refused[] = {
      {"another utility's name", output("patched.json", "application/json", report)},
      {"application/xml", output("env-comparison.json", "application/xml", report)},
      {"bad Base64", output("env-comparison.json", "application/json", "%%%")},
      {"over 8 MiB", output("env-comparison.json", "application/json",
                            kit::base64Encode(std::string(kUtilityOutputLimit + 1, 'x')))},
      {"a name that is no text", output(1, "application/json", report)},
      {"no object", Json::array({})},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    try {
      utilityOutputFile(env(), c.output);
      ADD_FAILURE() << "accepted";
    } catch (const kit::FormatError& error) {
      EXPECT_STREQ(error.what(), "invalidOutput");
    }
  }
  EXPECT_NO_THROW(utilityOutputFile(env(), output("env-comparison.json", "application/json",
                                                  kit::base64Encode(std::string(kUtilityOutputLimit, 'x')))));
}

TEST(ItUtilityChecks, ThePreviewShowsTheFirst1600Bytes) {
  // Parentheses are needed here: braces would be read as a list of two elements instead of n
  // copies.
  const auto bytes = [](std::size_t n) { return std::vector<std::uint8_t>(n, 'a'); };
  EXPECT_EQ(utilityPreview(bytes(1600)), std::string(1600, 'a'));
  EXPECT_EQ(utilityPreview(bytes(1601)), std::string(1600, 'a') + "…");
  EXPECT_EQ(utilityPreview({}), "");
  // A letter cut at the end, and an ill-formed byte, show as U+FFFD.
  std::vector<std::uint8_t> cut(1599, 'a');
  // These two bytes encode "ż" and sit at positions 1600 and 1601, so the cut falls between them.
  // The result is 1599 letters, one U+FFFD for the stray first byte, then the ellipsis.
  cut.push_back(0xC5);
  cut.push_back(0xBC);
  EXPECT_EQ(utilityPreview(cut), std::string(1599, 'a') + "\xEF\xBF\xBD…");
  // The expected text is split into two literals because a hex escape takes every hex digit that
  // follows it, and the letter b would be read as part of the escape.
  EXPECT_EQ(utilityPreview({'a', 0xFF, 'b'}),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(ItUtilityChecks, MessagesInEveryLanguage) {
  EXPECT_EQ(utilityMessage(env(), "name", "de"), ".env-Dateien vergleichen");
  EXPECT_EQ(utilityMessage(env(), "description", "en"),
            "Find missing, extra and blank keys. The report omits values.");
  // "en-GB" must give the English text, and "fr" further down, a language outside pl, en and de,
  // gives English as well.
  EXPECT_EQ(utilityMessage(env(), "browserUnavailable", "en-GB"), "Reload the running workshop.");
  EXPECT_EQ(utilityMessage(env(), "browserUnavailable", "pl"), "Odśwież stronę uruchomionego warsztatu.");
  EXPECT_EQ(utilityMessage(env(), "fileLimit", "de"),
            "Das Limit beträgt 4 MiB je Datei und 12 MiB insgesamt.");
  EXPECT_EQ(utilityMessage(env(), "manifestSlot", "fr"), "Select the .sha256 file in the manifest field.");
  EXPECT_EQ(utilityMessage(env(), "utilityTimeout", "pl"), "Minął limit czasu. Spróbuj z mniejszym plikiem.");
  EXPECT_EQ(utilityMessage(env(), "invalidOutput", "de"), "Die Ergebnisdatei konnte nicht erstellt werden.");
  EXPECT_EQ(utilityMessage(env(), "fileCount", "en"), "Check the number of files in each field.");
  // The first is a failure code of the input check, the other two have no text of their own. All
  // three get the general text, so an unexpected key still shows a message.
  for (const char* other : {"invalidInput", "tool.input.too_large", "nothing"}) {
    EXPECT_EQ(utilityMessage(env(), other, "en"), "Check the selected files and settings.") << other;
  }
  for (const char* language : {"pl", "en", "de", "fr"}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(utilityMessage(env(), "diagnostic:Line 3: KEY= is blank", language), "Line 3: KEY= is blank");
    // An empty diagnostic stays empty and does not fall back to the general text.
    EXPECT_EQ(utilityMessage(env(), "diagnostic:", language), "");
  }
}

}  // namespace
}  // namespace talvaris::it_utilities
