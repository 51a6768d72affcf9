// The run's checks: envelopes refused for a second key, an upper-case id, an off revision, a stale hash, an
// unknown or doubled export format, an unfit source or consent; outputs refused for a document of another
// part, a wrong file count, an unexpected, doubled, mistyped or altered file, or a stored specification or
// document that differs.
#include "src/tools/sheet_metal/sheet_tool_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/sheet_requests.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using testing::deliveryOutput;
using testing::sheetFiles;
using testing::sheetPart;
using testing::SheetTestFile;
using testing::with;
using testing::without;

// Checks the two validators and the export by starting from a good envelope or delivery and
// changing one thing at a time. The helpers decide what stays consistent: withPayload renews the
// input hash, so a row fails for its own reason, while withRequest leaves the old one in place.
// For outputs, pdfDelivery edits the files before the descriptors are made, and withEntry replaces
// an entry afterwards, so that descriptor and bytes can disagree. Each table row names itself in
// the failure message.
Json sent(const std::string& operation, int version = 4, std::vector<std::string> formats = {"dxf_2d"}) {
  return sheetRequest(operation, SheetSpecification::fromJson(sheetPart(version, std::move(formats))));
}

// Changes one field and nothing else; a new payload set this way keeps the old inputHash.
Json withRequest(const Json& input, std::string_view key, Json value) {
  return with(input, "request", with(input["request"], key, std::move(value)));
}

// The envelope with a new payload and the hash the payload has.
Json withPayload(const Json& input, const Json& payload) {
  // The inner call sets the payload and the outer one its hash, so the hash check passes and the
  // case reaches the rule it is about.
  return withRequest(withRequest(input, "payload", payload), "inputHash", Json(toolInputHash(payload)));
}

// The source text has 13 bytes, which makes the length 12 in the table wrong by one.
Json imported() {
  return sheetImportRequest(SheetSpecification::fromJson(sheetPart(4)),
                            SheetStepSource("ISO-10303-21;", "a.step"));
}

// Only the named key changes. The envelope's hash is renewed, but the source's own length and
// digest stay as they were.
Json withSource(std::string_view key, Json value) {
  const Json input = imported();
  const Json& payload = input["request"]["payload"];
  return withPayload(input, with(payload, "source", with(payload["source"], key, std::move(value))));
}

TEST(SheetInputCheck, EnvelopesTable) {
  const Json preview = sent("preview");
  std::string upper(preview["request"]["requestId"].asString());
  // The lambda takes unsigned char because std::toupper is undefined for negative values.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  const Json& payload = preview["request"]["payload"];
  struct Case {
    const char* what;
    Json input;
    bool valid;
  };
  // The same unknown format "dwg" is refused for a delivery and accepted for a preview, as
  // checkInput reads the list only for "deliver". A changed specification goes through
  // withPayload, so its row does not fail on the hash.
  const std::vector<Case> cases{
      {"preview", preview, true},
      {"deliver", sent("deliver"), true},
      {"import", imported(), true},
      {"second top-level key", with(preview, "extra", 1), false},
      {"upper-case request id", withRequest(preview, "requestId", Json(upper)), false},
      {"revision one off", withRequest(preview, "expectedRevision", Json(4)), false},
      {"stale hash", withRequest(preview, "inputHash", Json(std::string(64, 'a'))), false},
      {"unknown operation", withRequest(preview, "operation", Json("export")), false},
      {"api version 2", withRequest(preview, "apiVersion", Json(2)), false},
      {"preview payload with a second key", withPayload(preview, with(payload, "source", 1)), false},
      {"unreadable specification",
       withPayload(preview, Json{{"specification", with(payload["specification"], "quantity", 0)}}), false},
      {"deliver with stl", sent("deliver", 4, {"dxf_2d", "stl"}), true},
      {"deliver without dxf_2d", sent("deliver", 4, {"pdf"}), false},
      {"deliver with a format twice", sent("deliver", 4, {"dxf_2d", "pdf", "pdf"}), false},
      {"deliver with an unknown format", sent("deliver", 3, {"dxf_2d", "dwg"}), false},
      {"preview with an unknown format", sent("preview", 4, {"dxf_2d", "dwg"}), true},
      {"deliver of version 1", sent("deliver", 1), true},
      {"import without consent",
       withPayload(imported(), without(imported()["request"]["payload"], "consent")), false},
      {"import with upper-case digest", withSource("sha256", Json(std::string(64, 'A'))), false},
      {"import with a wrong length", withSource("byteLength", Json(12)), false},
      {"import typed otherwise", withSource("mimeType", Json("application/step")), false},
      {"import with a path", withSource("safeFileName", Json("dir/a.step")), false},
      {"import of an empty file", withSource("bytesBase64", Json("")), false},
  };
  for (const Case& c : cases) EXPECT_EQ(validateSheetInput(c.input), c.valid) << c.what;
}

TEST(SheetInputCheck, TheHashDoesNotDependOnKeyOrder) {
  const Json input = sent("preview");
  const Json& spec = input["request"]["payload"]["specification"];
  kit::JsonObjectBuilder reversed;
  // Walks the members backwards to build an equal object with the opposite key order.
  for (auto it = spec.members().rbegin(); it != spec.members().rend(); ++it) reversed.set(it->key, it->value);
  // withRequest is chosen on purpose: the hash made from the original order stays, so the input is
  // valid only if the reversed payload hashes to the same value.
  const Json moved = withRequest(input, "payload", Json{{"specification", reversed.build()}});
  EXPECT_TRUE(validateSheetInput(moved));
}

// The files of a v4 delivery of ["dxf_2d", "pdf"], changed by `edit`.
Json pdfDelivery(const std::function<void(std::vector<SheetTestFile>&)>& edit = {}) {
  const Json part = sheetPart(4, {"dxf_2d", "pdf"});
  // The edits below count on this order: 0 is part.dxf, 1 part.pdf, 2 specification.json and 3
  // geometry.json.
  std::vector<SheetTestFile> files = sheetFiles(part);
  // A default-constructed function is empty and calling it would throw, so the unedited delivery
  // skips it.
  if (edit) edit(files);
  return deliveryOutput(part, files);
}

TEST(SheetOutputCheck, DeliveriesTable) {
  // The same part as in pdfDelivery, so the stored copies made from it differ only by the edit.
  const Json part = sheetPart(4, {"dxf_2d", "pdf"});
  struct Case {
    const char* what;
    Json output;
    bool valid;
  };
  const std::vector<Case> cases{
      {"the four files", pdfDelivery(), true},
      {"in another order", pdfDelivery([](auto& files) { std::reverse(files.begin(), files.end()); }), true},
      {"a part.step besides", pdfDelivery([](auto& files) {
         // Takes the place of the PDF, so the count stays 4 and the refusal comes from "step" not
         // being among the formats.
         files[1] = {"part.step", "model/step", "ISO"};
       }),
       false},
      {"part.dxf twice", pdfDelivery([](auto& files) { files[1] = files[0]; }), false},
      {"a PDF typed octet-stream",
       pdfDelivery([](auto& files) { files[1].mime = "application/octet-stream"; }), false},
      {"a fifth file", pdfDelivery([](auto& files) {
         // Five files against the expected 2 + 2 = 4 fail on the count, before any entry is read.
         files.push_back({"part.svg", "image/svg+xml", "<svg/>"});
       }),
       false},
      {"three files", pdfDelivery([](auto& files) { files.erase(files.begin() + 1); }), false},
      {"specification.json in another key order", pdfDelivery([&](auto& files) {
         kit::JsonObjectBuilder reversed;
         for (auto it = part.members().rbegin(); it != part.members().rend(); ++it)
           reversed.set(it->key, it->value);
         // The bytes differ from the original file, yet the row is valid because checkEntry
         // compares the hash of the parsed value.
         files[2].bytes = kit::json::compact(reversed.build());
       }),
       true},
      {"specification.json of another revision",
       pdfDelivery([&](auto& files) { files[2].bytes = kit::json::compact(with(part, "revision", 4)); }),
       false},
      {"geometry.json of another document", pdfDelivery([&](auto& files) {
         // A well-formed document, but made for revision 9, so its hash is not that of the
         // output's document.
         files[3].bytes = kit::json::compact(testing::sheetDocument(with(part, "revision", 9)));
       }),
       false},
      {"the preview form (no artifacts)", without(pdfDelivery(), "artifacts"), true},
      {"a document of another part",
       with(without(pdfDelivery(), "artifacts"), "document",
            testing::sheetDocument(with(part, "partId", "00000000-0000-4000-8000-000000000000"))),
       false},
      {"a document of another tool",
       with(without(pdfDelivery(), "artifacts"), "document",
            geometry::testing::sealed(geometry::testing::edited(testing::sheetDocument(part),
                                                                "producer.toolKey", Json("drawing_to_dxf")))),
       false},
      {"no result id", without(pdfDelivery(), "resultId"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(validateSheetOutput(c.output), c.valid) << c.what;
}

TEST(SheetOutputCheck, EntriesMustMatchTheirDescriptors) {
  const Json good = pdfDelivery();
  // Rebuilds the artifacts with one entry replaced and leaves the other entries and the rest of
  // the output alone.
  const auto withEntry = [&](std::size_t index, const Json& entry) {
    kit::JsonArrayBuilder artifacts;
    for (std::size_t i = 0; i < good["artifacts"].size(); ++i)
      artifacts.push(i == index ? entry : good["artifacts"][i]);
    return with(good, "artifacts", std::move(artifacts).build());
  };
  const Json& first = good["artifacts"][0];
  // "1\nEOF\n" has 6 bytes like the original "0\nEOF\n", so the length still fits and only the
  // digest can catch the change.
  EXPECT_FALSE(validateSheetOutput(
      withEntry(0, with(first, "bytesBase64", Json(kit::base64Encode(std::string_view("1\nEOF\n")))))));
  // The decoder's own error has to come out as false and not leave the validator.
  EXPECT_FALSE(validateSheetOutput(withEntry(0, with(first, "bytesBase64", Json("*not base64*")))));
  // 5 is one less than the 6 bytes that the entry decodes to.
  EXPECT_FALSE(validateSheetOutput(
      withEntry(0, with(first, "descriptor", with(first["descriptor"], "byteLength", 5)))));
  // The right number as text: intIfWithin finds no integer in it, so the entry is refused.
  EXPECT_FALSE(validateSheetOutput(
      withEntry(0, with(first, "descriptor", with(first["descriptor"], "byteLength", Json("6"))))));
  // The second file keeps its own name and bytes and takes the first one's id, so only the set of
  // ids can refuse it.
  EXPECT_FALSE(validateSheetOutput(withEntry(
      1, with(good["artifacts"][1], "descriptor",
              with(good["artifacts"][1]["descriptor"], "artifactId", first["descriptor"]["artifactId"])))));
}

TEST(SheetOutputCheck, OldVersionsCountTheirFiles) {
  const auto count = [](int version, std::vector<std::string> formats, std::size_t files) {
    const Json part = sheetPart(version, std::move(formats));
    std::vector<SheetTestFile> all = sheetFiles(part);
    // resize alone would add blank files when asked for more than there are; the minimum lets it
    // only cut.
    all.resize(std::min(all.size(), files));
    return validateSheetOutput(deliveryOutput(part, all));
  };
  // Version 1 without formats: part.dxf and the two JSON files.
  EXPECT_TRUE(count(1, {}, 3));
  EXPECT_TRUE(count(2, {"dxf_2d", "step"}, 4));
  // The same part as above with its last file cut off, so 3 files stand against an expected 4.
  EXPECT_FALSE(count(2, {"dxf_2d", "step"}, 3));
}

TEST(SheetExportFiles, OnePerEntryInOrder) {
  const std::vector<ToolExportFile> files = sheetExportFiles(pdfDelivery());
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].safeFileName(), "part.dxf");
  EXPECT_EQ(files[1].mimeType(), "application/pdf");
  // Compares the decoded content, which shows that base64 is undone and no byte is added or lost.
  EXPECT_EQ(std::string(files[0].bytes().begin(), files[0].bytes().end()), "0\nEOF\n");
  EXPECT_THROW(sheetExportFiles(pdfDelivery([](auto& files) { files[0].name = "../part.dxf"; })),
               std::exception);
  // An object without "artifacts" is refused before the loop, with the error type that the header
  // promises.
  EXPECT_THROW(sheetExportFiles(Json::object()), kit::FormatError);
}

}  // namespace
}  // namespace talvaris::sheet_metal
