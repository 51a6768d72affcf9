// Tests of the request check and the SVG check: each table names the case that must be accepted or
// refused.
#include "src/tools/dxf_to_document/dxf_document_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/dxf_to_document/dxf_document_test_support.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::dxf_to_document {
namespace {

using kit::Json;
using testing::demoSettings;
using testing::kSourceId;

// Catches everything because a refusal may be a FormatError or an error of the reader that gave
// up. It tells whether an input was refused, not by which rule, so a refused case should break a
// single rule.
bool accepted(const Json& input) {
  try {
    validateDxfInput(input);
    return true;
  } catch (...) {
    return false;
  }
}

// The counterpart for SVG bytes; malformed XML and a forbidden element both come out as false.
bool svgAccepted(std::string_view bytes) {
  try {
    validateDxfSvg(bytes);
    return true;
  } catch (...) {
    return false;
  }
}

// The payload with one entry changed, the hash kept right unless `keepHash` is false.
Json withPayload(const Json& input, const std::function<Json(const Json&)>& change) {
  const Json& request = input["request"];
  // The callback gets the old payload and returns a new one. The input hash is then computed from
  // the new one, as otherwise the case would be refused for a stale hash and the rule under test
  // would never be reached.
  const Json payload = change(request["payload"]);
  return Json{{"request", kit::JsonObjectBuilder(request)
                              .set("payload", payload)
                              .set("inputHash", toolInputHash(payload))
                              .build()}};
}

// Replaces one entry of the request and leaves the input hash as it was. That suits entries
// outside the payload, which the hash does not cover; to change the payload and keep the hash
// right, use withPayload.
Json withRequest(const Json& input, std::string_view key, const Json& value) {
  return Json{{"request", kit::JsonObjectBuilder(input["request"]).set(std::string(key), value).build()}};
}

// Rebuilds the settings with one entry replaced and puts them back through withPayload, so the
// hash fits and the other settings keep their valid demo values.
Json withSetting(const Json& input, std::string_view key, const Json& value) {
  return withPayload(input, [&](const Json& payload) {
    return kit::JsonObjectBuilder(payload)
        .set("settings", kit::JsonObjectBuilder(payload["settings"]).set(std::string(key), value).build())
        .build();
  });
}

// The source hash is derived from the same bytes that are sent, so an input built here is
// consistent in itself and the size of the file decides whether it is accepted.
Json inspectOf(const std::string& bytes) {
  return makeDxfRunInput("inspect", testing::kRequestId, DxfSource(kSourceId, "a.dxf", bytes),
                         demoSettings());
}

TEST(DxfInput, AcceptsAndRefusesTheRequestsOfTheTable) {
  // These three valid requests are the base of the table; nearly all cases below change one entry
  // of one of them. The file is the shortest form of a DXF, group code 0 with the value EOF,
  // though the request check does not read DXF.
  const Json inspect = inspectOf("0\nEOF\n");
  const Json preview = makeDxfRunInput("preview", testing::kRequestId,
                                       DxfSource(kSourceId, "a.dxf", "0\nEOF\n"), demoSettings());
  const Json exportInput = makeDxfRunInput("export", testing::kRequestId,
                                           DxfSource(kSourceId, "a.dxf", "0\nEOF\n"), demoSettings());
  // The name is printed when a case fails, which is how a row of the table is found again.
  struct Case {
    const char* name;
    Json input;
    bool accepted;
  };
  // Accepted rows stand beside refused ones to fix the limits from both sides: margins 5 and 40
  // against 4.9 and 40.1, or 36 characters against 35. For preview the text "!" passes although it
  // is no Base64, because the file is examined for "inspect" alone.
  const std::vector<Case> cases = {
      {"inspect", inspect, true},
      {"preview without bytes", preview, true},
      {"export without bytes", exportInput, true},
      {"preview with bytes that are not examined",
       withPayload(preview,
                   [](const Json& p) { return kit::JsonObjectBuilder(p).set("bytesBase64", "!").build(); }),
       true},
      {"a second top-level entry", Json{{"request", inspect["request"]}, {"other", nullptr}}, false},
      {"request not a map", Json{{"request", "x"}}, false},
      {"payload not a map", withRequest(inspect, "payload", Json::array()), false},
      {"api version 2", withRequest(inspect, "apiVersion", 2), false},
      {"api version as text", withRequest(inspect, "apiVersion", "1"), false},
      {"unknown operation", withRequest(inspect, "operation", "render"), false},
      {"input hash of another payload", withRequest(inspect, "inputHash", std::string(64, 'a')), false},
      {"upper-case request id", withRequest(inspect, "requestId", "0A1B2C3D-0000-4000-8000-00000000000F"),
       false},
      {"36 characters of the set", withRequest(inspect, "requestId", std::string(36, '-')), true},
      {"35 characters", withRequest(inspect, "requestId", std::string(35, 'a')), false},
      {"sourceRef with three entries",
       withPayload(inspect,
                   [](const Json& p) {
                     // Both required entries are present and right, so it is the count of three
                     // that refuses this one.
                     return kit::JsonObjectBuilder(p)
                         .set("sourceRef", Json{{"sourceId", kSourceId}, {"revision", 1}, {"x", 1}})
                         .build();
                   }),
       false},
      {"sourceRef revision 2",
       withPayload(inspect,
                   [](const Json& p) {
                     // The count and the names are right here; the revision must equal 1.
                     return kit::JsonObjectBuilder(p)
                         .set("sourceRef", Json{{"sourceId", kSourceId}, {"revision", 2}})
                         .build();
                   }),
       false},
      {"upper-case source hash",
       withPayload(preview,
                   [](const Json& p) {
                     // The length of 64 is right and only the letter case is wrong. The case
                     // builds on the preview, where no file is compared with the hash, so the
                     // pattern check alone decides.
                     return kit::JsonObjectBuilder(p).set("sourceHash", std::string(64, 'A')).build();
                   }),
       false},
      {"an empty file", inspectOf(""), false},
      {"a hash mismatch",
       withPayload(
           inspect,
           [](const Json& p) {
             // The text is good Base64 and decodes to one byte, and the input hash is renewed.
             // What remains is that the hash of "x" differs from the source hash, which still
             // belongs to the first file.
             return kit::JsonObjectBuilder(p).set("bytesBase64", kit::base64Encode(std::string("x"))).build();
           }),
       false},
      {"bad Base64",
       withPayload(
           inspect,
           [](const Json& p) { return kit::JsonObjectBuilder(p).set("bytesBase64", "@@@@").build(); }),
       false},
      {"inspect without bytes",
       withPayload(
           inspect,
           [](const Json& p) { return kit::JsonObjectBuilder(p).set("bytesBase64", nullptr).build(); }),
       false},
      {"format docx", withSetting(inspect, "format", "docx"), false},
      {"page A5", withSetting(inspect, "pageSize", "A5"), false},
      {"orientation upright", withSetting(inspect, "orientation", "upright"), false},
      {"scale mode auto", withSetting(inspect, "scaleMode", "auto"), false},
      {"allowPartial as text", withSetting(inspect, "allowPartial", "false"), false},
      {"scale 0 in fit", withSetting(inspect, "scale", 0), false},
      {"scale as text", withSetting(inspect, "scale", "1"), false},
      {"scale 0.5", withSetting(inspect, "scale", 0.5), true},
      {"margins 5", withSetting(inspect, "margins", 5), true},
      {"margins 40", withSetting(inspect, "margins", 40), true},
      {"margins 4.9", withSetting(inspect, "margins", 4.9), false},
      {"margins 40.1", withSetting(inspect, "margins", 40.1), false},
      {"settings not a map",
       withPayload(inspect,
                   [](const Json& p) { return kit::JsonObjectBuilder(p).set("settings", 1).build(); }),
       false},
  };
  // EXPECT lets the loop run on after a failure, so one run reports all the rows that are wrong.
  for (const Case& c : cases) EXPECT_EQ(accepted(c.input), c.accepted) << c.name;
}

TEST(DxfInput, TakesAFileOfExactlyTenMebibytesAndRefusesOneByteMore) {
  // 10485760 bytes fill 3495254 groups of three, the last one padded, which makes 13981016 Base64
  // characters: exactly the longest text that is let through to the decoder.
  EXPECT_TRUE(accepted(inspectOf(std::string(kDxfFileLimit, 'x'))));
  // One byte more still fits into the same 3495254 groups, so the text has the same length and
  // passes the first bound. It is the check of the decoded size that refuses it.
  EXPECT_FALSE(accepted(inspectOf(std::string(kDxfFileLimit + 1, 'x'))));
}

TEST(DxfInput, TheBuiltRequestCarriesItsSourceAndOnlyInspectCarriesTheFile) {
  const DxfSource source(kSourceId, "a.dxf", "0\nEOF\n");
  const Json inspect = makeDxfRunInput("inspect", testing::kRequestId, source, demoSettings());
  const Json& payload = inspect["request"]["payload"];
  // The expected hash is computed from the literal and not read from the source, so a source that
  // hashed other bytes would be noticed.
  EXPECT_EQ(payload["sourceHash"].asString(), kit::sha256Hex(std::string_view("0\nEOF\n")));
  // The extra parentheses are needed because the preprocessor would take the commas inside the
  // braces as separators of macro arguments.
  EXPECT_EQ(payload["sourceRef"], (Json{{"sourceId", kSourceId}, {"revision", 1}}));
  // Decodes the field again, which shows that the file arrives unchanged, line ends included.
  EXPECT_EQ(kit::base64Decode(payload["bytesBase64"].asString()), "0\nEOF\n");
  // Asks whether the key is present at all; an entry with a null value would fail here too.
  EXPECT_FALSE(
      makeDxfRunInput("export", testing::kRequestId, source, demoSettings())["request"]["payload"].contains(
          "bytesBase64"));
}

TEST(DxfSvg, AcceptsAndRefusesTheDocumentsOfTheTable) {
  struct Case {
    const char* name;
    std::string svg;
    bool accepted;
  };
  // Declares the xlink prefix as well, so the cases that use xlink:href are well-formed with
  // respect to namespaces and are judged by the rule for links.
  const std::string open =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">";
  // Keeps a reference to the opening tag, which therefore has to live as long as the helper is
  // used. Cases that need another root or something ahead of it write out their own text.
  const auto wrap = [&](const std::string& inner) { return open + inner + "</svg>"; };
  // Rows come in pairs where a rule has an exception: a local "#g1" against an outside target, an
  // animated opacity against an animated href. In the UTF-8 row the byte C3 opens a two-byte
  // character, but 28 cannot continue it. The DOCTYPE rows show that the word is refused wherever
  // it stands, even inside a comment.
  const std::vector<Case> cases = {
      {"plain drawing", wrap("<g id=\"g1\"><path d=\"M0 0L10 10\" stroke=\"#000\"/></g>"), true},
      {"with the XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + wrap(""), true},
      {"0 bytes", "", false},
      {"bad UTF-8", wrap("<text>\xC3\x28</text>"), false},
      {"doctype in a comment", wrap("<!-- <!DOCTYPE x> -->"), false},
      {"doctype in a text node", wrap("<text>&lt;!DOCTYPE <!DOCTYPE</text>"), false},
      {"entity declaration text", wrap("<text><!ENTITY</text>"), false},
      {"not XML", "<svg", false},
      {"another root", "<html xmlns=\"http://www.w3.org/1999/xhtml\"/>", false},
      {"prefixed root", "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\"/>", true},
      {"local href", wrap("<use href=\"#g1\"/><use xlink:href=\"#g1\"/>"), true},
      {"empty href", wrap("<use href=\"\"/>"), false},
      {"href with a scheme", wrap("<a href=\"https://example.com/\"/>"), false},
      {"xlink href to a path", wrap("<use xlink:href=\"other.svg#g\"/>"), false},
      {"src to a file", wrap("<g src=\"file:///etc/passwd\"/>"), false},
      {"image with a local reference", wrap("<image href=\"#g1\"/>"), false},
      {"script", wrap("<script>1</script>"), false},
      {"foreignObject", wrap("<foreignObject/>"), false},
      {"iframe, audio, video", wrap("<g><iframe/></g>"), false},
      {"ONLOAD", "<svg xmlns=\"http://www.w3.org/2000/svg\" ONLOAD=\"x()\"/>", false},
      {"onclick below", wrap("<rect onclick=\"x()\"/>"), false},
      {"style with url(#g1)", wrap("<style>.a{fill:url(#g1)}</style>"), true},
      {"style with data:", wrap("<style>.a{fill:url(data:image/png;base64,AA)}</style>"), false},
      {"style with file:", wrap("<style>.a{fill:url('file:///x')}</style>"), false},
      {"style with a blank and a quote", wrap("<style>.a{fill:url( '#g1')}</style>"), false},
      {"style with URL( in capitals", wrap("<style>.a{fill:URL(x.png)}</style>"), false},
      {"style with @IMPORT", wrap("<style>@IMPORT 'x.css';</style>"), false},
      {"style rules in CDATA", wrap("<style><![CDATA[@import 'x.css';]]></style>"), false},
      {"style rules split by a comment", wrap("<style>@imp<!-- -->ort 'x.css';</style>"), false},
      {"style attribute with an outside url", wrap("<rect style=\"fill:url(http://x/y)\"/>"), false},
      {"filter with a network-path url", wrap("<rect filter=\"url(//x)\"/>"), false},
      {"mask, clip-path and marker with local urls",
       wrap("<rect mask=\"url(#m)\" clip-path=\"url(#c)\" marker-end=\"url(#e)\" fill=\"url(#g1)\"/>"), true},
      {"marker-start with an outside url", wrap("<path marker-start=\"url(a.svg#m)\"/>"), false},
      {"xml-stylesheet", "<?xml-stylesheet href=\"x.css\"?>" + wrap(""), false},
      {"processing instruction inside", wrap("<?php echo 1; ?>"), false},
      {"animate of href", wrap("<a><animate attributeName=\"href\" to=\"x\"/></a>"), false},
      {"set of xlink:href", wrap("<a><set attributeName=\"xlink:href\" to=\"x\"/></a>"), false},
      {"animate of opacity", wrap("<a><animate attributeName=\"opacity\" to=\"0\"/></a>"), true},
  };
  // Compares with the expected flag in both directions, so a rule that became too strict fails the
  // accepted rows just as a lax one fails the refused rows.
  for (const Case& c : cases) EXPECT_EQ(svgAccepted(c.svg), c.accepted) << c.name;
}

TEST(DxfSvg, TakesTwentyMebibytesAndRefusesOneByteMore) {
  const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
  const std::string tail = "</svg>";
  // The room left between the two tags: 20971520 - 40 - 6 = 20971474 bytes.
  const std::size_t body = static_cast<std::size_t>(kDxfSvgLimit) - head.size() - tail.size();
  std::string svg = head;
  // Reserves the final size plus the one byte inserted at the end, so the string of 20 MiB is not
  // reallocated while it grows.
  svg.reserve(static_cast<std::size_t>(kDxfSvgLimit) + 1);
  // Fills the room with four-byte elements, 5242868 of them, so the document is large in nodes as
  // well as in bytes.
  for (std::size_t i = 0; i < body / 4; ++i) svg += "<g/>";
  // The two bytes left over, 20971474 % 4, become blanks, which are allowed as text inside the
  // root.
  svg += std::string(body % 4, ' ') + tail;
  // Makes sure the document sits exactly on the limit; otherwise the two expectations below would
  // prove nothing about the boundary.
  ASSERT_EQ(svg.size(), static_cast<std::size_t>(kDxfSvgLimit));
  EXPECT_TRUE(svgAccepted(svg));
  // The blank goes in just behind the opening tag, where it leaves the XML well-formed. The size
  // is thus the one thing that changes between the accepted and the refused document.
  svg.insert(head.size(), " ");
  EXPECT_FALSE(svgAccepted(svg));
}

}  // namespace
}  // namespace talvaris::dxf_to_document
