// The drawing tool's input and output checks: the mode dispatch, the trace input (white and transparent
// rasters, one dark pixel), the trace output recomputed member by member, the reconstruct request (hash,
// operation, deliver of an incomplete document, the import source's size and PDF) and the reconstruct
// output (engine answers, delivered files against their descriptors, doubled or mistyped exports).
#include "src/tools/drawing_to_dxf/drawing_validation.h"

#include <gtest/gtest.h>

#include <optional>

#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/drawing_to_dxf/drawing_executor.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::baseDocument;
using geometry::testing::edited;
using geometry::testing::sealed;
using kit::Json;
using testing::rasterOf;
using testing::traceInput;

// Only the first issue is read, which is enough because a refusal carries exactly one.
std::string verdictOf(const ToolValidationResult& result) {
  if (result.isValid()) return "valid";
  return result.issues().front().failureCode;
}

// A 6 x 6 raster with a 2 x 2 square of ink.
Json squareInput() {
  return traceInput(6, 6, rasterOf(6, 6, [](int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4; }));
}

// Takes a real output from the executor, so the output checks are tested against what the tool
// produces. The loop is run until idle before value() is read, since the result arrives through a
// future.
Json traceOutputOf(const Json& input) {
  kit::ManualEventLoop loop;
  auto future = DrawingExecutor().execute(input, {});
  loop.runUntilIdle();
  return future.value();
}

TEST(DrawingValidation, TraceInputsByModeAndInk) {
  const Json square = squareInput();
  std::string transparent = rasterOf(4, 4, [](int, int) { return true; });
  // A pixel takes four bytes with alpha last, so the loop clears bytes 3, 7 and so on up to 63 of
  // the 4 x 4 raster. The colours stay dark, which shows that darkness without opacity is not ink.
  for (std::size_t i = 3; i < transparent.size(); i += 4) transparent[i] = 0;
  std::string oneGrey = rasterOf(4, 4, [](int, int) { return false; });
  // Byte 4 * 5 begins pixel 5, which is x = 1, y = 1 in a raster 4 wide. Its three colour bytes
  // become 127 and its alpha byte is left as it was.
  oneGrey[4 * 5] = oneGrey[4 * 5 + 1] = oneGrey[4 * 5 + 2] = static_cast<char>(127);
  // The two rows with the grey pixel fix the edge of the threshold: 127 is ink under 128 but not
  // at 127, so a pixel must be darker than the threshold and not equal to it. The last row has a
  // threshold of 256, whose code comes from the input parser and not from the mode dispatch.
  const struct {
    const char* name;
    Json input;
    const char* verdict;
  } cases[] = {
      {"no mode", square, "valid"},
      {"mode null", edited(square, "mode", Json()), "valid"},
      {"mode trace", edited(square, "mode", Json("trace")), "valid"},
      {"mode Trace", edited(square, "mode", Json("Trace")), "invalidInput"},
      {"mode 1", edited(square, "mode", Json(1)), "invalidInput"},
      {"a white raster", traceInput(4, 4, rasterOf(4, 4, [](int, int) { return false; })), "empty"},
      {"black but transparent", traceInput(4, 4, transparent), "empty"},
      {"one pixel of 127 under 128", traceInput(4, 4, oneGrey), "valid"},
      {"one pixel of 127 at threshold 127", traceInput(4, 4, oneGrey, {.threshold = 127}), "empty"},
      {"the parse's own refusal", edited(square, "threshold", Json(256)), "invalidInput"},
  };
  // The row's name is printed with a failure, since the loop gives all rows the same source line.
  for (const auto& c : cases) EXPECT_EQ(verdictOf(validateDrawingInput(c.input)), c.verdict) << c.name;
}

TEST(DrawingValidation, TraceOutputIsRecomputedMemberByMember) {
  const Json output = traceOutputOf(squareInput());
  // This is an ASSERT because the rows below prove nothing unless the unchanged output passes:
  // each would be refused for whatever is wrong with the base.
  ASSERT_EQ(verdictOf(validateDrawingOutput(output)), "valid");
  // Kept for its size, from which the vertex count row makes a number that is one too high.
  const Json points = output["geometry"][0]["points"];
  // Each row changes one member of a valid output, so a refusal can be traced to that member. A
  // path such as "geometry.0.points" steps into lists by index, and std::nullopt removes the
  // member. The row with points on one line has three distinct points, so it passes the edge test
  // and reaches the area test, while the row with two coinciding points already stops at its first
  // edge. A new member of the trace output needs a row here.
  const struct {
    const char* name;
    Json output;
  } faults[] = {
      {"a member missing", edited(output, "metrics", std::nullopt)},
      {"mode Trace", edited(output, "mode", Json("Trace"))},
      {"another algorithm", edited(output, "parameters.algorithm", Json("potrace"))},
      {"units inch", edited(output, "units", Json("in"))},
      {"unitless said to be mm", edited(output, "units", Json("mm"))},
      {"width not the raster's", edited(output, "rasterWidth", Json(7))},
      {"another scale", edited(output, "scale", Json(2))},
      {"two warnings", edited(output, "warnings", Json::array({"rasterized", "stroke_outlines"}))},
      {"a warning twice",
       edited(output, "warnings", Json::array({"rasterized", "rasterized", "perspective_uncorrected"}))},
      {"status resolved while unitless", edited(output, "missingInformation.0.status", Json("resolved"))},
      {"a PNG source of page 2", edited(output, "source.page", Json(2))},
      {"no contour", edited(output, "geometry", Json::array())},
      {"an open contour", edited(output, "geometry.0.closed", Json(false))},
      {"two coinciding points",
       edited(output, "geometry.0.points",
              Json::array({Json::array({2, 2}), Json::array({2, 2}), Json::array({4, 4})}))},
      {"points on one line",
       edited(output, "geometry.0.points",
              Json::array({Json::array({1, 1}), Json::array({2, 2}), Json::array({3, 3})}))},
      {"a point outside the raster", edited(output, "geometry.0.points.0", Json::array({-1, 2}))},
      {"bounds not the points'", edited(output, "bounds.maxX", Json(5))},
      {"a DXF not the contours'", edited(output, "dxfText", Json("0\nEOF\n"))},
      {"a vertex count not the points'", edited(output, "metrics.vertices", Json(points.size() + 1))},
      {"a negative time", edited(output, "metrics.durationMs", Json(-1))},
  };
  for (const auto& f : faults)
    EXPECT_EQ(verdictOf(validateDrawingOutput(f.output)), "invalidOutput") << f.name;
  // The order of the warnings does not count.
  EXPECT_EQ(
      verdictOf(validateDrawingOutput(edited(
          output, "warnings", Json::array({"perspective_uncorrected", "rasterized", "stroke_outlines"})))),
      "valid");
}

// An edit inside the payload makes the stored hash stale, and the request would then be refused
// for that alone. Hashing again lets a row reach the check it is named for.
Json withHash(Json input) {
  return edited(input, "request.inputHash", Json(toolInputHash(input["request"]["payload"])));
}

// The document still parses, as the solve row shows, but it cannot be exported precisely. That
// makes it fit to tell the rule for deliver from the general document check.
Json underconstrained() {
  return sealed(edited(baseDocument(), "status", Json("underconstrained")));
}

// Builds an import whose hashes match its bytes, with a source of the given length, so that rows
// can probe the size limit. Without a pdf the sourcePdf member is left out entirely.
Json importPayload(std::size_t bytes, std::optional<std::string> pdf) {
  const std::string source(bytes, 'x');
  kit::JsonObjectBuilder payload;
  // The consent has the purpose and version that a PDF calls for even when there is none, so the
  // same payload passes with and without a PDF, and a row can break one of them by a single edit.
  payload.set("bytesBase64", kit::base64Encode(source))
      .set("sourceSha256", kit::sha256Hex(std::string_view(source)))
      .set("consent",
           Json::object({{"accepted", true}, {"purpose", "drawing.reconstruction"}, {"version", 2}}));
  if (pdf) {
    payload.set("sourcePdf", Json::object({{"bytesBase64", kit::base64Encode(*pdf)},
                                           {"sha256", kit::sha256Hex(std::string_view(*pdf))}}));
  }
  return payload.build();
}

TEST(DrawingValidation, ReconstructRequests) {
  const Json solve = drawingRequest("solve", Json::object({{"document", baseDocument()}}));
  // The payload gains a member while the hash stays that of the old payload. The table uses this
  // request twice, once as it is and once hashed again, to show that the hash alone was the fault
  // and that an extra payload member is accepted.
  const Json changedPayload = edited(solve, "request.payload.extra", Json(1));
  // The source has exactly the largest size accepted. It is built once because several rows edit
  // it, and each build encodes and hashes 10 MiB.
  const Json importTen = drawingRequest("importSource", importPayload(kMaxImportSourceBytes, std::nullopt));
  // Rows that change only the envelope, such as apiVersion or requestId, need no new hash, because
  // the hash covers the payload alone. The row with a number that canonical JSON cannot write is
  // not hashed again, since the hash function would fail on it in the test itself; it covers the
  // handler for exceptions other than Refused. The size rows stand on both sides of the limit:
  // 10485760 bytes pass, one byte more is refused, and so is the full size together with the 4
  // bytes of "%PDF".
  const struct {
    const char* name;
    Json input;
    const char* verdict;
  } cases[] = {
      {"solve of a complete document", solve, "valid"},
      {"createDocument without a document",
       drawingRequest("createDocument", Json::object({{"features", Json::array()}, {"units", "mm"}})),
       "valid"},
      {"a stale inputHash", changedPayload, "invalidInput"},
      {"the same change hashed again", withHash(changedPayload), "valid"},
      {"apiVersion 2", edited(solve, "request.apiVersion", Json(2)), "invalidInput"},
      {"an unknown operation", withHash(edited(solve, "request.operation", Json("listDrafts"))),
       "invalidInput"},
      {"no request id", edited(solve, "request.requestId", std::nullopt), "invalidInput"},
      {"a revision as text", edited(solve, "request.expectedRevision", Json("3")), "invalidInput"},
      {"a payload that is a list", withHash(edited(solve, "request.payload", Json::array())), "invalidInput"},
      {"a payload number canonical JSON cannot write",
       edited(solve, "request.payload.size", Json(std::uint64_t{14886589259623779494u})), "invalidInput"},
      {"an invalid document",
       drawingRequest("solve", Json::object({{"document", edited(baseDocument(), "revision", Json(4))}})),
       "invalidInput"},
      {"solve of an underconstrained document",
       drawingRequest("solve", Json::object({{"document", underconstrained()}})), "valid"},
      {"deliver of an underconstrained document",
       drawingRequest("deliver", Json::object({{"document", underconstrained()}})), "invalidInput"},
      {"deliver without a document", drawingRequest("deliver", Json::object()), "invalidInput"},
      {"deliver of a complete document",
       drawingRequest("deliver", Json::object({{"document", baseDocument()}})), "valid"},
      {"an import of 10 MiB", importTen, "valid"},
      {"an import of 10 MiB and one byte",
       drawingRequest("importSource", importPayload(kMaxImportSourceBytes + 1, std::nullopt)),
       "invalidInput"},
      {"an import of 10 MiB with a PDF",
       drawingRequest("importSource", importPayload(kMaxImportSourceBytes, std::string("%PDF"))),
       "invalidInput"},
      {"an empty import", drawingRequest("importSource", importPayload(0, std::nullopt)), "invalidInput"},
      {"an import with a PDF", drawingRequest("importSource", importPayload(100, std::string("%PDF-1.4"))),
       "valid"},
      {"a PDF with a third member",
       withHash(edited(drawingRequest("importSource", importPayload(100, std::string("%PDF-1.4"))),
                       "request.payload.sourcePdf.name", Json("a.pdf"))),
       "invalidInput"},
      {"a PDF under consent version 1",
       withHash(edited(drawingRequest("importSource", importPayload(100, std::string("%PDF-1.4"))),
                       "request.payload.consent.version", Json(1))),
       "invalidInput"},
      {"a source of another hash",
       withHash(edited(importTen, "request.payload.sourceSha256", Json(std::string(64, '0')))),
       "invalidInput"},
      {"consent not given", withHash(edited(importTen, "request.payload.consent.accepted", Json("true"))),
       "invalidInput"},
      {"a source not Base64", withHash(edited(importTen, "request.payload.bytesBase64", Json("***"))),
       "invalidInput"},
  };
  for (const auto& c : cases) EXPECT_EQ(verdictOf(validateDrawingInput(c.input)), c.verdict) << c.name;
}

// The descriptor and the Base64 text are made from the same bytes, so an entry agrees with itself.
// A row that wants a mismatch edits the descriptor afterwards.
Json exportOf(const std::string& id, const std::string& name, const std::string& mime,
              const std::string& bytes) {
  return Json::object({{"artifact", testing::artifactJson(id, name, mime, bytes)},
                       {"bytesBase64", kit::base64Encode(bytes)}});
}

// A complete delivery with the main DXF, two further exports and a solid, each under its own id
// and name. The rows below break one property at a time. The DXF text "0\nEOF\n" is 6 bytes long,
// so a byteLength of 7 is a mismatch, as is 5 for the 4 bytes of "%PDF".
Json deliveredOutput() {
  return Json::object(
      {{"mode", "reconstruct"},
       {"document", baseDocument()},
       {"resultId", "r"},
       {"operationId", "o"},
       {"sheetSolid", nullptr},
       {"artifact", testing::artifactJson("dxf", "drawing.dxf", "application/dxf", "0\nEOF\n")},
       {"dxfBase64", kit::base64Encode(std::string("0\nEOF\n"))},
       {"additionalExports", Json::array({exportOf("pdf", "drawing.pdf", "application/pdf", "%PDF"),
                                          exportOf("svg", "drawing.svg", "image/svg+xml", "<svg/>")})},
       {"solidArtifact", testing::artifactJson("solid", "sheet-metal-3d.dxf", "application/dxf", "3D")},
       {"solidBase64", kit::base64Encode(std::string("3D"))}});
}

TEST(DrawingValidation, ReconstructOutputs) {
  // It has none of the members that mark a delivery, so only its document is checked. Adding a
  // resultId to it is enough to make the delivery rules apply.
  const Json engine =
      Json::object({{"mode", "reconstruct"}, {"document", baseDocument()}, {"operation", "solve"}});
  const Json delivered = deliveredOutput();
  // Rows on exports replace the second entry and leave the first, drawing.pdf with the id "pdf",
  // as the partner for a clash of name or id. An export called drawing.dxf is refused because that
  // name has no export type, even though its descriptor is consistent. The five exports have
  // distinct ids, but with four permitted names the fifth must also repeat one. The row without
  // exports and solid shows that both are optional: null serves for the list, while the two solid
  // members have to be absent together.
  const struct {
    const char* name;
    Json output;
    const char* verdict;
  } cases[] = {
      {"an engine answer", engine, "valid"},
      {"an engine answer with a resultId alone", edited(engine, "resultId", Json("r")), "invalidOutput"},
      {"an engine answer with an invalid document", edited(engine, "document.revision", Json(9)),
       "invalidOutput"},
      {"a delivery", delivered, "valid"},
      {"a delivery of an underconstrained document", edited(delivered, "document", underconstrained()),
       "invalidOutput"},
      {"a DXF of another hash", edited(delivered, "artifact.sha256", Json(std::string(64, 'a'))),
       "invalidOutput"},
      {"a DXF one byte longer than said", edited(delivered, "artifact.byteLength", Json(7)), "invalidOutput"},
      {"a DXF said to be text", edited(delivered, "artifact.mimeType", Json("text/plain")), "invalidOutput"},
      {"no operation id", edited(delivered, "operationId", std::nullopt), "invalidOutput"},
      {"a solid under another name",
       edited(delivered, "solidArtifact",
              testing::artifactJson("solid", "solid.dxf", "application/dxf", "3D")),
       "invalidOutput"},
      {"a solid without its bytes", edited(delivered, "solidBase64", std::nullopt), "invalidOutput"},
      {"a solid with the DXF's id",
       edited(delivered, "solidArtifact",
              testing::artifactJson("dxf", "sheet-metal-3d.dxf", "application/dxf", "3D")),
       "invalidOutput"},
      {"two exports named drawing.pdf",
       edited(delivered, "additionalExports.1", exportOf("pdf2", "drawing.pdf", "application/pdf", "%PDF")),
       "invalidOutput"},
      {"an export named drawing.dxf",
       edited(delivered, "additionalExports.1", exportOf("svg", "drawing.dxf", "application/dxf", "<svg/>")),
       "invalidOutput"},
      {"an SVG said to be XML",
       edited(delivered, "additionalExports.1", exportOf("svg", "drawing.svg", "application/xml", "<svg/>")),
       "invalidOutput"},
      {"an export of an unknown name",
       edited(delivered, "additionalExports.1", exportOf("rep", "report.json", "application/json", "{}")),
       "invalidOutput"},
      {"two exports under one id",
       edited(delivered, "additionalExports.1", exportOf("pdf", "drawing.svg", "image/svg+xml", "<svg/>")),
       "invalidOutput"},
      {"an export of another length", edited(delivered, "additionalExports.0.artifact.byteLength", Json(5)),
       "invalidOutput"},
      {"five exports",
       edited(delivered, "additionalExports",
              Json::array({exportOf("a", "drawing.pdf", "application/pdf", "1"),
                           exportOf("b", "drawing.svg", "image/svg+xml", "2"),
                           exportOf("c", "sheet-metal.step", "model/step", "3"),
                           exportOf("d", "sheet-metal.stl", "model/stl", "4"),
                           exportOf("e", "drawing.pdf", "application/pdf", "5")})),
       "invalidOutput"},
      {"solid bytes without a descriptor",
       edited(edited(delivered, "additionalExports", std::nullopt), "solidArtifact", std::nullopt),
       "invalidOutput"},
      {"no exports and no solid",
       edited(edited(edited(delivered, "additionalExports", Json()), "solidArtifact", std::nullopt),
              "solidBase64", std::nullopt),
       "valid"},
      {"an artifact id with a slash", edited(delivered, "artifact.artifactId", Json("a/b")), "invalidOutput"},
  };
  // Both kinds of output go through the public function, so the rows cover the mode dispatch and
  // the turning of exceptions into a verdict as well.
  for (const auto& c : cases) EXPECT_EQ(verdictOf(validateDrawingOutput(c.output)), c.verdict) << c.name;
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
