/*
 * Checks the preflight's readers and checks against tables of cases, many of them a valid demo
 * value with one member changed. The helpers with, without, withSource and withOption return
 * altered copies, so a single valid value serves as the base for a whole table. codeOf turns a
 * refusal into its code and success into an empty string, which lets accepted and refused cases
 * share a loop. A reader's case passes only when the expected code comes back, and SCOPED_TRACE
 * adds the case name to a failed check's message.
 */
#include "src/tools/dxf_step_preflight/preflight_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "src/tools/dxf_step_preflight/preflight_test_fixtures.h"

namespace talvaris::dxf_step_preflight {
namespace {

using kit::Json;
using namespace testing;

// Runs a reader and returns the code it refused with, or an empty string when it returned
// normally. Only PreflightFailure is caught: another exception type leaves the helper and fails
// the test, so a stray parsing error can't count as a proper refusal.
std::string codeOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const PreflightFailure& failure) {
    return failure.code();
  }
  return "";
}

Json demoInput() {
  return makePreflightInput(demoDxf(), defaultPreflightOptions(), demoStep());
}

// Swaps one source in two steps, because the JSON values are rebuilt and not edited in place: the
// inner call makes a new sources object with this kind replaced, the outer call puts that object
// into a new input. The other source, the options and the consent stay valid.
Json withSource(const Json& input, std::string_view kind, Json source) {
  return with(input, "sources", with(input["sources"], kind, std::move(source)));
}

Json withOption(std::string_view key, Json value) {
  return with(defaultPreflightOptions(), key, std::move(value));
}

Json layers(std::initializer_list<std::string_view> names) {
  kit::JsonArrayBuilder list;
  for (std::string_view name : names) list.push(Json(name));
  return list.build();
}

TEST(PreflightInput, WritesTheFiveKeysInOrderAndReadsBackBothSources) {
  const Json input = demoInput();
  // Collected in the order in which the object lists its members, so the comparison below fails on
  // a changed order as well as on a missing or surplus key.
  std::vector<std::string> keys;
  for (const auto& member : input.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"schemaId", "schemaVersion", "sources", "options", "consent"}));
  const Json& dxf = input["sources"]["dxf"];
  EXPECT_EQ(dxf["byteLength"], Json(static_cast<std::int64_t>(demoDxf().bytes().size())));
  EXPECT_EQ(kit::base64Decode(dxf["bytesBase64"].asString()), demoDxf().bytes());
  // The view points into the temporary string that bytes() returns, which lives until the end of
  // the full expression. Storing the view in a variable first would leave it dangling before the
  // hash is taken.
  EXPECT_EQ(dxf["sha256"], Json(kit::sha256Hex(std::string_view(demoDxf().bytes()))));
  const auto read = readPreflightInput(input);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].first, "dxf");
  EXPECT_EQ(read[1].first, "step");
  EXPECT_EQ(read[1].second["safeFileName"], Json("plate.STP"));
}

TEST(PreflightInput, RefusesWithTheFirstFailingStepsCode) {
  const Json input = demoInput();
  const Json dxf = input["sources"]["dxf"];
  // 8388608 is 8 x 1024 x 1024, the value of kPreflightFileLimit. The sizes are written out as
  // numbers, so a change of the reader's limit makes one of the two big.dxf cases fail.
  const std::string limit(8388608, 'a');
  const std::string over(8388609, 'a');
  // Length, hash and Base64 all come from the same bytes through toJson, so in the two big.dxf
  // cases the size alone decides. toJson must build an oversized source without refusing it, since
  // this lambda runs outside codeOf.
  const auto sourceOf = [](const std::string& name, const std::string& bytes) {
    return PreflightSource(name, bytes).toJson();
  };
  struct Case {
    const char* name;
    Json input;
    std::string expected;
  };
  // Schema, key set and options share the code "options"; the case with both options and consent
  // emptied shows that options are checked first. The Base64 cases claim 3 bytes, which take 4
  // characters: "YWJjZ" has 5, "YWI=" has 4 but decodes to the 2 bytes "ab", and "Y!Jj" has 4 with
  // one outside the alphabet. A real number as byteLength gives "fileLimit", and a surplus source
  // key shares "fileName" with a bad name.
  const Case cases[] = {
      {"valid", input, ""},
      {"schema version 2 is an options fault", with(input, "schemaVersion", 2), "options"},
      {"another schema id", with(input, "schemaId", "dxf_step_preflight.output"), "options"},
      {"a sixth key", with(input, "extra", 1), "options"},
      {"options failing their check", with(input, "options", withOption("tolerance_mm", 2)), "options"},
      {"options before consent", with(with(input, "options", Json::object()), "consent", Json::object()),
       "options"},
      {"consent not accepted", with(input, "consent", with(input["consent"], "accepted", false)), "consent"},
      {"consent of another purpose", with(input, "consent", with(input["consent"], "purpose", "x.y")),
       "consent"},
      {"sources with a third key", with(input, "sources", with(input["sources"], "pdf", dxf)), "files"},
      {"a source that is no object", withSource(input, "dxf", "plate.dxf"), "files"},
      {"8 MiB passes", withSource(input, "dxf", sourceOf("big.dxf", limit)), ""},
      {"8 MiB and one byte", withSource(input, "dxf", sourceOf("big.dxf", over)), "fileLimit"},
      {"a real byte length", withSource(input, "dxf", with(dxf, "byteLength", 46.0)), "fileLimit"},
      {"byteLength 3 with 5 Base64 characters",
       withSource(input, "dxf", with(with(dxf, "byteLength", 3), "bytesBase64", "YWJjZ")), "files"},
      {"byteLength that is not the decoded length",
       withSource(input, "dxf", with(with(dxf, "byteLength", 3), "bytesBase64", "YWI=")), "files"},
      {"malformed Base64 of the right length",
       withSource(input, "dxf", with(with(dxf, "byteLength", 3), "bytesBase64", "Y!Jj")), "files"},
      {"another hash", withSource(input, "dxf", with(dxf, "sha256", std::string(64, '0'))), "files"},
      {"a fifth source key", withSource(input, "dxf", with(dxf, "note", 1)), "fileName"},
      {"a STEP name for the DXF", withSource(input, "dxf", with(dxf, "safeFileName", "plate.stp")),
       "fileName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] { (void)readPreflightInput(c.input); }), c.expected);
  }
}

TEST(PreflightFileName, ChecksTrimLengthCharactersDotsAndTheKindsExtensions) {
  struct Case {
    std::string name;
    const char* kind;
    bool expected;
  };
  // The limit is 120 characters with the extension: 116 letters and ".dxf" pass, 117 do not. The
  // case with \xc5\x82 holds one two-byte letter among 115 others, so it has 120 characters but
  // 121 bytes and passes only when characters are counted. The zero-width space U+200B and the
  // line separator U+2028 are refused inside a name. Their literals are split before the b, since
  // a hex escape takes in each following hex digit and would swallow it.
  const Case cases[] = {
      {"plate.dxf", "dxf", true},
      {"part.DXF", "dxf", true},
      {"plate.STP", "step", true},
      {"part.STEP", "step", true},
      {"płyta 2.stp", "step", true},
      {".dxf", "dxf", false},
      {"x.dxf", "dxf", true},
      {"plate.step ", "step", false},
      {" plate.step", "step", false},
      {"a/b.dxf", "dxf", false},
      {"a\\b.dxf", "dxf", false},
      {"x..dxf", "dxf", false},
      {std::string(116, 'a') + ".dxf", "dxf", true},
      {std::string(117, 'a') + ".dxf", "dxf", false},
      {std::string(58, 'a') + "\xc5\x82" + std::string(57, 'a') + ".dxf", "dxf", true},
      {"a\xe2\x80\x8b"
       "b.dxf",
       "dxf", false},
      {"a\xe2\x80\xa8"
       "b.dxf",
       "dxf", false},
      {"a\tb.dxf", "dxf", false},
      {"plate.dxf", "step", false},
      {"plate.stp", "dxf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(validPreflightFileName(c.name, c.kind), c.expected);
  }
}

TEST(PreflightSourceIssue, NamesTheNameFirstThenTheSize) {
  EXPECT_EQ(PreflightSource("plate.dxf", "0").issue("dxf"), std::nullopt);
  EXPECT_EQ(PreflightSource("plate.dxf", "").issue("dxf"), "fileLimit");
  EXPECT_EQ(PreflightSource("plate.dxf", std::string(8388609, 'a')).issue("dxf"), "fileLimit");
  // Breaks both rules at once, a wrong extension and no bytes, so the answer shows which check
  // comes first. In the cases above the name is good and only the size can be reported.
  EXPECT_EQ(PreflightSource("plate.txt", "").issue("dxf"), "fileName");
}

TEST(PreflightOptions, ChecksEveryKeysSetRangeAndTheLayerNames) {
  std::vector<std::string_view> twenty;
  std::vector<std::string> names;
  // Twenty-one distinct names, L0 to L20; list20 takes the first twenty and list21 all of them. As
  // no name repeats or is blank, the two cases differ in the count alone.
  for (int i = 0; i < 21; ++i) names.push_back("L" + std::to_string(i));
  kit::JsonArrayBuilder list20;
  kit::JsonArrayBuilder list21;
  for (int i = 0; i < 21; ++i) {
    if (i < 20) list20.push(Json(names[i]));
    list21.push(Json(names[i]));
  }
  struct Case {
    const char* name;
    Json options;
    bool expected;
  };
  // Numbers are checked for type as well as value: rotation 90 passes, but 90.0 and 45 fail.
  // Tolerance accepts both ends of its range, 0.01 and 1, and refuses 0.005 and 2. Layer names
  // count as duplicates when they differ only in case, also beyond ASCII, as ŁUK and łuk show. A
  // name may have 255 code points and the list 20 names. Member order is free, while a missing or
  // surplus member fails.
  const Case cases[] = {
      {"defaults", defaultPreflightOptions(), true},
      {"keys in another order",
       Json{{"tolerance_mm", 0.05},
            {"offset_y_mm", 0},
            {"offset_x_mm", 0},
            {"rotation_deg", 0},
            {"alignment", "origin"},
            {"step_plane", "xy"},
            {"dxf_layers", Json::array()},
            {"assumed_dxf_unit", ""}},
       true},
      {"a missing key", without(defaultPreflightOptions(), "alignment"), false},
      {"a ninth key", withOption("extra", 0), false},
      {"unit in", withOption("assumed_dxf_unit", "in"), true},
      {"unit ft", withOption("assumed_dxf_unit", "ft"), false},
      {"plane yz", withOption("step_plane", "yz"), true},
      {"plane zx", withOption("step_plane", "zx"), false},
      {"alignment center", withOption("alignment", "center"), true},
      {"alignment centre", withOption("alignment", "centre"), false},
      {"rotation 90", withOption("rotation_deg", 90), true},
      {"rotation 90.0", withOption("rotation_deg", 90.0), false},
      {"rotation 45", withOption("rotation_deg", 45), false},
      {"rotation 360", withOption("rotation_deg", 360), false},
      {"offset 100000", withOption("offset_x_mm", 100000), true},
      {"offset -100000.5", withOption("offset_y_mm", -100000.5), false},
      {"offset as text", withOption("offset_x_mm", "0"), false},
      {"tolerance 0.01", withOption("tolerance_mm", 0.01), true},
      {"tolerance 1", withOption("tolerance_mm", 1), true},
      {"tolerance 0.005", withOption("tolerance_mm", 0.005), false},
      {"tolerance 2", withOption("tolerance_mm", 2), false},
      {"layers Cut and Marks", withOption("dxf_layers", layers({"Cut", "Marks"})), true},
      {"layers Cut and cut", withOption("dxf_layers", layers({"Cut", "cut"})), false},
      {"layers ŁUK and łuk", withOption("dxf_layers", layers({"ŁUK", "łuk"})), false},
      {"a layer with a tab", withOption("dxf_layers", layers({"Cut\tA"})), false},
      {"an empty layer", withOption("dxf_layers", layers({""})), false},
      {"a blank layer", withOption("dxf_layers", layers({"  "})), false},
      {"a layer of 255 code points", withOption("dxf_layers", Json::array({Json(std::string(255, 'a'))})),
       true},
      {"a layer of 256 code points", withOption("dxf_layers", Json::array({Json(std::string(256, 'a'))})),
       false},
      {"a layer that is no text", withOption("dxf_layers", Json::array({Json(1)})), false},
      {"20 layers", withOption("dxf_layers", list20.build()), true},
      {"21 layers", withOption("dxf_layers", list21.build()), false},
      {"layers as text", withOption("dxf_layers", "Cut"), false},
      {"no object", Json::array(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(validPreflightOptions(c.options), c.expected);
  }
}

// Only the dxf layer varies; the step layer stays the valid plate, whose points count towards the
// preview's point limit as well.
Json previewWith(Json polygons) {
  return Json{{"layers", Json::array({Json{{"id", "dxf"}, {"polygons", std::move(polygons)}},
                                      Json{{"id", "step"}, {"polygons", Json::array({platePolygon()})}}})}};
}

// `count` points in one closed ring.
Json ringOf(std::size_t count) {
  // The loop writes count - 1 points along the x axis and the last push repeats (0, 0) to close
  // the ring: a count of 4 gives (0, 0), (1, 0), (2, 0), (0, 0). With i + 1 < count an unsigned
  // count of 0 can't wrap round, as count - 1 would. All points lie on one line, so the
  // 12,000-point case passes only while the reader makes no demand on a ring's area.
  kit::JsonArrayBuilder ring;
  for (std::size_t i = 0; i + 1 < count; ++i) ring.push(Json::array({static_cast<double>(i), 0.0}));
  ring.push(Json::array({0.0, 0.0}));
  return ring.build();
}

TEST(PreflightReport, AcceptsTheDemoAndRefusesEachViolation) {
  const Json report = demoReport();
  // Four points ending at (0, 1) and not at the starting (0, 0): the ring is long enough, so only
  // the missing closure can refuse it. The next value is the reverse, closed but with three
  // points.
  const Json open =
      Json::array({Json::array({Json::array({Json::array({0.0, 0.0}), Json::array({1.0, 0.0}),
                                             Json::array({1.0, 1.0}), Json::array({0.0, 1.0})})})});
  const Json three = Json::array({Json::array(
      {Json::array({Json::array({0.0, 0.0}), Json::array({1.0, 0.0}), Json::array({0.0, 0.0})})})});
  // The step layer holds 15 points; 11,985 more make 12,000, one more 12,001.
  const Json atLimit = Json::array({Json::array({ringOf(11985)})});
  const Json overLimit = Json::array({Json::array({ringOf(11986)})});
  kit::JsonArrayBuilder issues;
  for (int i = 0; i < 1025; ++i) issues.push(report["issues"][0]);
  struct Case {
    const char* name;
    Json report;
    bool valid;
  };
  // Unknown members are ignored, but a known metric must be present even when its value is null.
  // Preview and status depend on each other: "blocked" or a true previewOmitted rules a preview
  // out, while a missing or null one is fine for "blocked". Coordinates are limited too:
  // squareRing(999999.5, 0, 1) reaches x = 1000000.5. The layers must be one dxf and one step, so
  // a third fails whether its id repeats or is new.
  const Case cases[] = {
      {"demo", report, true},
      {"unknown keys are ignored", with(report, "engine", "x"), true},
      {"schema version 2", with(report, "schemaVersion", 2), false},
      {"status passed", with(report, "status", "passed"), false},
      {"empty summary", with(report, "summary", ""), false},
      {"summary of 1025 characters", with(report, "summary", std::string(1025, 's')), false},
      {"profile version of 101 characters", with(report, "profile_version", std::string(101, 'p')), false},
      {"curve tolerance 0.006", with(report, "curve_tolerance_mm", 0.006), false},
      {"previewOmitted as text", with(report, "previewOmitted", "false"), false},
      {"options keys in another order",
       with(report, "options",
            Json{{"tolerance_mm", 0.05},
                 {"offset_y_mm", 0},
                 {"offset_x_mm", 0},
                 {"rotation_deg", 0},
                 {"alignment", "origin"},
                 {"step_plane", "xy"},
                 {"dxf_layers", Json::array()},
                 {"assumed_dxf_unit", ""}}),
       true},
      {"options failing their check", with(report, "options", withOption("rotation_deg", 90.0)), false},
      {"1025 issues", with(report, "issues", issues.build()), false},
      {"an issue of another severity",
       with(report, "issues", Json::array({with(report["issues"][0], "severity", "fatal")})), false},
      {"an issue without detail",
       with(report, "issues", Json::array({without(report["issues"][0], "detail")})), false},
      {"a missing metric", with(report, "metrics", without(demoMetrics(), "applied_y_mm")), false},
      {"a null metric", with(report, "metrics", with(demoMetrics(), "thickness_mm", nullptr)), true},
      {"a unit of 17 characters",
       with(report, "metrics", with(demoMetrics(), "dxf_unit", std::string(17, 'm'))), false},
      {"a number as text", with(report, "metrics", with(demoMetrics(), "dxf_holes", "2")), false},
      {"a source name of the wrong kind",
       with(report, "sources",
            with(report["sources"], "step", with(report["sources"]["step"], "name", "a.dxf"))),
       false},
      {"a source byte count as real",
       with(report, "sources", with(report["sources"], "dxf", with(report["sources"]["dxf"], "bytes", 46.0))),
       false},
      {"an upper-case hash",
       with(report, "sources",
            with(report["sources"], "dxf", with(report["sources"]["dxf"], "sha256", std::string(64, 'A')))),
       false},
      {"blocked with a preview", with(report, "status", "blocked"), false},
      {"blocked without preview", without(with(report, "status", "blocked"), "preview"), true},
      {"blocked with a null preview", with(with(report, "status", "blocked"), "preview", nullptr), true},
      {"omitted with a preview", with(report, "previewOmitted", true), false},
      {"a preview that is no object", with(report, "preview", Json::array()), false},
      {"a ring of three points", with(report, "preview", previewWith(three)), false},
      {"an open ring", with(report, "preview", previewWith(open)), false},
      {"12,000 points", with(report, "preview", previewWith(atLimit)), true},
      {"12,001 points", with(report, "preview", previewWith(overLimit)), false},
      {"an empty polygon", with(report, "preview", previewWith(Json::array({Json::array()}))), false},
      {"a point beyond a million",
       with(report, "preview", previewWith(Json::array({Json::array({squareRing(999999.5, 0, 1)})}))), false},
      {"a point of three numbers",
       with(report, "preview",
            previewWith(Json::array(
                {Json::array({Json::array({Json::array({0.0, 0.0, 0.0}), Json::array({1.0, 0.0}),
                                           Json::array({1.0, 1.0}), Json::array({0.0, 0.0})})})}))),
       false},
      {"no step layer", with(report, "preview", Json{{"layers", Json::array({demoPreview()["layers"][0]})}}),
       false},
      {"the dxf layer twice",
       with(report, "preview",
            Json{{"layers", Json::array({demoPreview()["layers"][0], demoPreview()["layers"][0],
                                         demoPreview()["layers"][1]})}}),
       false},
      {"an unknown layer id",
       with(report, "preview",
            Json{{"layers", Json::array({demoPreview()["layers"][0], demoPreview()["layers"][1],
                                         with(demoPreview()["layers"][1], "id", "both")})}}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A faulty report has a single code whatever is wrong with it, so options or a source name
    // that fail here give "invalidOutput", and not the "options" or "fileName" of the input
    // reader.
    EXPECT_EQ(codeOf([&] { readPreflightReport(c.report); }), c.valid ? "" : "invalidOutput");
  }
}

TEST(PreflightExports, GivesBothFilesInOrderAndRefusesEachViolation) {
  const std::vector<ToolExportFile> files = readPreflightExports(demoOutput());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].safeFileName(), "preflight-report.pdf");
  EXPECT_EQ(files[0].mimeType(), "application/pdf");
  EXPECT_EQ(std::string(files[0].bytes().begin(), files[0].bytes().end()), demoPdf());
  EXPECT_EQ(files[1].mimeType(), "text/csv");

  const Json pdf = artifactEntry("report-pdf", "r.pdf", "application/pdf", demoPdf());
  const Json csv = artifactEntry("report-csv", "r.csv", "text/csv", demoCsv());
  // Two halves of 2 MiB make exactly 4194304 bytes, the value of kPreflightReportLimit; halfAndOne
  // takes the total to 4194305. The PDF half includes its signature in the size, 5 + 2097147 =
  // 2097152, since it needs "%PDF-" at the front to be accepted.
  const std::string half(2097152, 'c');
  const std::string halfAndOne(2097153, 'c');
  const std::string halfPdf = "%PDF-" + std::string(2097152 - 5, 'p');
  struct Case {
    const char* name;
    Json output;
    bool valid;
  };
  // The order of the artifacts is free, but each id has to appear once with its own MIME type.
  // "%PD" is shorter than the five-byte signature, so the reader must not compare past its end.
  // Cutting four characters off the CSV's Base64 removes three bytes: 48 characters for 36 bytes
  // become 44, which no longer fit the descriptor. The ending must be lower case here, so r.CSV
  // fails although the input reader accepts plate.STP.
  const Case cases[] = {
      {"csv first", demoOutput(Json::array({csv, pdf})), true},
      {"%PDF1 instead of %PDF-",
       demoOutput(Json::array({artifactEntry("report-pdf", "r.pdf", "application/pdf", "%PDF1.4\n"), csv})),
       false},
      {"a PDF shorter than its signature",
       demoOutput(Json::array({artifactEntry("report-pdf", "r.pdf", "application/pdf", "%PD"), csv})), false},
      {"4 MiB in total",
       demoOutput(Json::array({artifactEntry("report-pdf", "r.pdf", "application/pdf", halfPdf),
                               artifactEntry("report-csv", "r.csv", "text/csv", half)})),
       true},
      {"4,194,305 bytes in total",
       demoOutput(Json::array({artifactEntry("report-pdf", "r.pdf", "application/pdf", halfPdf),
                               artifactEntry("report-csv", "r.csv", "text/csv", halfAndOne)})),
       false},
      {"report-pdf twice", demoOutput(Json::array({pdf, pdf})), false},
      {"three artifacts", demoOutput(Json::array({pdf, csv, csv})), false},
      {"one artifact", demoOutput(Json::array({pdf})), false},
      {"an unknown artifact",
       demoOutput(Json::array({pdf, artifactEntry("report-svg", "r.svg", "image/svg+xml", "<svg/>")})),
       false},
      {"the CSV typed as text/plain",
       demoOutput(Json::array({pdf, artifactEntry("report-csv", "r.csv", "text/plain", demoCsv())})), false},
      {"an upper-case ending",
       demoOutput(Json::array({pdf, artifactEntry("report-csv", "r.CSV", "text/csv", demoCsv())})), false},
      {"a name with ..",
       demoOutput(Json::array({pdf, artifactEntry("report-csv", "r..csv", "text/csv", demoCsv())})), false},
      {"a name starting with a dot",
       demoOutput(Json::array({pdf, artifactEntry("report-csv", ".r.csv", "text/csv", demoCsv())})), false},
      {"a wrong hash",
       demoOutput(Json::array(
           {pdf, with(csv, "descriptor", with(csv["descriptor"], "sha256", std::string(64, '0')))})),
       false},
      {"a Base64 length that does not fit",
       demoOutput(Json::array({pdf, with(csv, "bytesBase64", csv["bytesBase64"].asString().substr(4))})),
       false},
      {"a byte length as real",
       demoOutput(Json::array(
           {pdf, with(csv, "descriptor",
                      with(csv["descriptor"], "byteLength", static_cast<double>(demoCsv().size())))})),
       false},
      {"no result id", without(demoOutput(), "resultId"), false},
      {"an operation id of 81 characters", with(demoOutput(), "operationId", std::string(81, 'o')), false},
      {"a descriptor that is no object", demoOutput(Json::array({pdf, with(csv, "descriptor", "x")})), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] { (void)readPreflightExports(c.output); }), c.valid ? "" : "invalidOutput");
  }
}

}  // namespace
}  // namespace talvaris::dxf_step_preflight
