// The engine's envelopes and the STEP source: the envelope's keys, ids and hash, an import's source and
// consent, and the names and sizes a STEP source takes.
#include "src/tools/sheet_metal/sheet_requests.h"

#include <gtest/gtest.h>

#include "kit/crypto/sha256.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;

// Checks the envelopes key by key, the limits on a STEP source's name and size, and the failure
// when there is no dialog. The expected hashes are computed with the same functions the requests
// use, so they prove that the right payload or bytes were hashed, not that the hash itself is
// correct. The base64 text, in contrast, is compared with a literal.
TEST(SheetRequests, EnvelopesCarryTheRevisionTheHashAndANewIdEach) {
  const SheetSpecification spec = SheetSpecification::fromJson(testing::sheetPart(4));
  const Json first = sheetRequest("preview", spec);
  const Json second = sheetRequest("preview", spec);
  ASSERT_EQ(first.size(), 1u);
  const Json& request = first["request"];
  // Pins the set of keys: one more key in the envelope fails here even if the checks below still
  // hold.
  EXPECT_EQ(request.size(), 6u);
  EXPECT_EQ(request["apiVersion"], Json(1));
  EXPECT_EQ(request["operation"], Json("preview"));
  // The revision comes from the fixture part itself; the 4 passed to sheetPart is not the
  // revision.
  EXPECT_EQ(request["expectedRevision"], Json(3));
  EXPECT_EQ(request["payload"], (Json{{"specification", spec.toJson()}}));
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(request["payload"])));
  EXPECT_EQ(request["requestId"].asString().size(), 36u);
  EXPECT_NE(request["requestId"], second["request"]["requestId"]);
  // Two envelopes of one part differ only in their id.
  EXPECT_EQ(kit::JsonObjectBuilder(request).remove("requestId").build(),
            kit::JsonObjectBuilder(second["request"]).remove("requestId").build());
}

TEST(SheetRequests, ImportCarriesTheSourceAndTheConsent) {
  const SheetSpecification spec = SheetSpecification::fromJson(testing::sheetPart(4));
  // The upper-case ending is accepted and kept as given; the check ignores case but does not
  // rewrite the name.
  const Json request = sheetImportRequest(spec, SheetStepSource("ISO-10303-21;", "plate.STP"))["request"];
  EXPECT_EQ(request["operation"], Json("import_step"));
  const Json& payload = request["payload"];
  EXPECT_EQ(payload.size(), 3u);
  EXPECT_EQ(payload["consent"], (Json{{"accepted", true}, {"purpose", "sheet.step_import"}, {"version", 1}}));
  // The 13 bytes are four groups of three and one byte over, hence 20 base64 characters ending in
  // two "=" signs.
  EXPECT_EQ(payload["source"], (Json{{"safeFileName", "plate.STP"},
                                     {"mimeType", "model/step"},
                                     {"byteLength", 13},
                                     {"sha256", kit::sha256Hex(std::string_view("ISO-10303-21;"))},
                                     {"bytesBase64", "SVNPLTEwMzAzLTIxOw=="}}));
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(payload)));
}

TEST(SheetRequests, StepSourceNamesAndSizes) {
  struct Case {
    std::string name;
    std::size_t bytes;
    bool accepted;
  };
  // Pairs of cases stand on both sides of a limit: 2097152 bytes pass and 2097153 fail, a stem of
  // 115 letters passes and one of 116 fails. The ending must close the name, which rules out
  // "plate.step.txt" and "plate.stepx".
  const std::vector<Case> cases{{"plate.step", 1, true},
                                {"PLATE.STP", 1, true},
                                {"a.b_c-d.stp", 1, true},
                                {"plate.step", 2097152, true},
                                {"plate.step", 2097153, false},
                                {"plate.step", 0, false},
                                {"pla..te.step", 1, false},
                                {"-plate.step", 1, false},
                                {"plate.step.txt", 1, false},
                                {"plate.stepx", 1, false},
                                {"dir/plate.step", 1, false},
                                {".step", 1, false},
                                {std::string(115, 'a') + ".step", 1, true},
                                {std::string(116, 'a') + ".step", 1, false}};
  for (const Case& c : cases) {
    // Stays empty when nothing is thrown, so one comparison below serves accepted and refused
    // cases alike.
    std::string code;
    try {
      (void)SheetStepSource(std::string(c.bytes, 'x'), c.name);
    } catch (const kit::FormatError& error) {
      code = error.what();
    }
    EXPECT_EQ(code, c.accepted ? "" : "sheet.invalid_step_source") << c.name << " " << c.bytes;
  }
}

TEST(SheetRequests, WithoutADialogPickingFailsAtOnce) {
  const kit::Future<std::optional<SheetStepSource>> picked = pickSheetStep(nullptr);
  // The future must have failed already on return, and error() is read only after that is certain.
  ASSERT_TRUE(picked.hasError());
  // Rethrowing tests the type as well as the text: an error of another type passes the catch and
  // fails the test.
  try {
    std::rethrow_exception(picked.error());
  } catch (const SheetUnsupportedError& error) {
    EXPECT_STREQ(error.what(), "sheet.import_unavailable");
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
