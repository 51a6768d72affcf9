// The request envelope, the input check per operation, the photo document's rules, the analysis limits and
// the output check of analyses, documents and deliveries.
#include "src/tools/photo_to_documentation/photo_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "src/tools/photo_to_documentation/photo_test_support.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::photo_to_documentation {
namespace {

using geometry::testing::edited;
using geometry::testing::sealed;
using kit::Json;

// Exercises the photo checks through tables of named cases, most of them a valid value with one
// thing changed. The helpers build those values: set replaces a top-level member, withRequest
// changes an envelope without renewing its hash, and analysisWith and deliveryOutput assemble
// whole outputs. accepted turns a check into a yes or no, while messageOf keeps the error text
// where the rule has to be told apart. Documents changed with edited go through sealed again when
// a rule other than the hash is meant to refuse them.
Json set(const Json& object, const std::string& key, const Json& value) {
  return kit::JsonObjectBuilder(object).set(key, value).build();
}

// Counts every exception as a refusal, whatever its type, because the checks may pass on the error
// of a reader they call. A false therefore tells that the value was refused, not by which rule.
bool accepted(const std::function<void()>& check) {
  try {
    check();
    return true;
  } catch (...) {
    return false;
  }
}

// Returns an empty text when the document passes. Only kit::FormatError is caught, so another kind
// of exception ends the test as a failure instead of passing for a message.
std::string messageOf(const Json& document) {
  try {
    (void)validatePhotoDocument(document);
    return "";
  } catch (const kit::FormatError& error) {
    return error.what();
  }
}

// The request with one member replaced, its hash left as it was.
Json withRequest(const Json& input, const std::string& key, const Json& value) {
  // Replacing "payload" this way leaves "inputHash" describing the earlier payload, which is how
  // the stale hash case is made.
  return Json{{"request", set(input["request"], key, value)}};
}

// Compares a request that has a document with one that has none, since the document id and
// expected revision depend on it.
TEST(PhotoRequest, CarriesTheEnvelopeOfItsPayloadAndDocument) {
  // Revision 4 differs from the fallback 0, so the expected revision below can only come from the
  // document.
  const Json document = testing::photoDocument(4);
  const Json request = photoRequest("deliver", Json{{"document", document}, {"printMode", "fit"}})["request"];
  EXPECT_EQ(request["apiVersion"], Json(1));
  EXPECT_EQ(request["operation"], Json("deliver"));
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(request["payload"])));
  EXPECT_EQ(request["documentId"], Json("photo-doc-1"));
  EXPECT_EQ(request["expectedRevision"], Json(4));
  // A UUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
  EXPECT_EQ(request["requestId"].asString().size(), 36u);
  const Json bare = photoRequest("analyze", testing::photoPayload())["request"];
  EXPECT_TRUE(bare["documentId"].isNull());
  EXPECT_EQ(bare["expectedRevision"], Json(0));
  // The same payload wrapped twice must get two request ids; the id marks the request, not its
  // content.
  EXPECT_NE(bare["requestId"], photoRequest("analyze", testing::photoPayload())["request"]["requestId"]);
  // Collects the keys in the order they are stored, so a reordered, added or dropped envelope
  // member fails the comparison.
  std::vector<std::string> keys;
  for (const kit::JsonMember& member : request.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"apiVersion", "operation", "requestId", "payload", "inputHash",
                                            "documentId", "expectedRevision"}));
}

// The valid "analyze" and "deliver" inputs are the base, and the refused cases differ from a valid
// input in one respect, so a wrong result points to one rule.
TEST(PhotoInputCheck, EachOperationChecksItsOwnRules) {
  const Json analyze = photoRequest("analyze", testing::photoPayload());
  const Json deliver = photoRequest("deliver", Json{{"document", testing::photoDocument()}});
  // Changes the payload before photoRequest hashes it. The envelope stays consistent, and a
  // refusal comes from the photo rules instead of the hash comparison.
  const auto payloadWith = [](const std::string& key, const Json& value) {
    return set(testing::photoPayload(), key, value);
  };
  // A pair on either side of the limit: 10 * 1024 * 1024 = 10,485,760 bytes pass and one byte more
  // fails. The repeated letter is no image, which shows that the input check does not decode
  // pictures.
  const std::string largest(10485760, 'p');
  const std::string tooLarge(10485761, 'p');
  // Sealed again after the edit, so the document parses and it is the producer rule that refuses
  // it.
  const Json otherProducer =
      sealed(edited(testing::photoDocument(), "producer.toolKey", Json("drawing_to_dxf")));
  // The name is printed when a case fails, since all cases share one EXPECT line.
  struct Case {
    const char* name;
    Json input;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"analyze", analyze, true},
      {"apiVersion \"1\"", withRequest(analyze, "apiVersion", "1"), false},
      {"apiVersion 2", withRequest(analyze, "apiVersion", 2), false},
      {"unknown operation", withRequest(analyze, "operation", "trace"), false},
      {"hash of an earlier payload", withRequest(analyze, "payload", payloadWith("foreground", "light")),
       false},
      {"requestId not a text", withRequest(analyze, "requestId", 7), false},
      {"expectedRevision not an int", withRequest(analyze, "expectedRevision", "0"), false},
      {"no request", Json{{"payload", testing::photoPayload()}}, false},
      {"without consent",
       photoRequest("analyze", kit::JsonObjectBuilder(testing::photoPayload()).remove("consent").build()),
       false},
      {"consent not accepted", photoRequest("calibrate", payloadWith("consent", Json{{"accepted", false}})),
       false},
      {"an empty photo", photoRequest("analyze", testing::photoPayload("")), false},
      {"10,485,760 bytes", photoRequest("createDocument", testing::photoPayload(largest)), true},
      {"10,485,761 bytes", photoRequest("createDocument", testing::photoPayload(tooLarge)), false},
      {"another photo's digest", photoRequest("analyze", payloadWith("sourceSha256", std::string(64, 'a'))),
       false},
      {"upper-case digest",
       photoRequest("analyze",
                    payloadWith("sourceSha256",
                                [] {
                                  // Starts from the photo's right digest, so letter case is the
                                  // only difference left for the check to refuse.
                                  std::string hash = kit::sha256Hex(std::string_view(testing::photoBytes()));
                                  // Digits stay as they are and a to f become capitals. The cast
                                  // to unsigned char is needed because std::toupper is undefined
                                  // for negative values other than EOF.
                                  for (char& c : hash)
                                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                                  return hash;
                                }())),
       false},
      {"validate without a photo", photoRequest("validate", Json{{"document", testing::photoDocument()}}),
       true},
      {"a broken document", photoRequest("validate", Json{{"document", Json{{"schemaId", "x"}}}}), false},
      {"deliver", deliver, true},
      {"deliver without a document", photoRequest("deliver", Json::object()), false},
      {"deliver another tool's document", photoRequest("deliver", Json{{"document", otherProducer}}), false},
      {"deliver a nominal document",
       photoRequest("deliver", Json{{"document", sealed(edited(testing::photoDocument(), "accuracyClass",
                                                               Json("nominal")))}}),
       false},
      {"deliver without coplanar confirmation",
       photoRequest("deliver",
                    Json{{"document", sealed(edited(testing::photoDocument(), "calibration.coplanarConfirmed",
                                                    std::nullopt))}}),
       false},
  };
  // EXPECT_EQ lets the loop go on after a failure, so one run reports every case that is wrong.
  for (const Case& c : cases) EXPECT_EQ(accepted([&] { checkPhotoInput(c.input); }), c.valid) << c.name;
}

// Here the text matters: a parameter fault and a provenance fault have different messages, and a
// parse failure has the geometry document's own.
TEST(PhotoDocument, NamesWhichRuleAPhotoDocumentBreaks) {
  const Json document = testing::photoDocument();
  // The dotted path edited follows: first feature, its parameters, then width. The cases append
  // the member they change.
  const std::string width = "features.0.parameters.width";
  struct Case {
    const char* name;
    Json document;
    std::string message;
  };
  // An empty message means the document is expected to pass. The last case is the only one edited
  // without sealed, so its hash no longer fits and parsing fails before any photo rule is reached.
  const std::vector<Case> cases = {
      {"the document", document, ""},
      {"estimated with uncertainty", sealed(edited(document, width + ".valueKind", Json("estimated"))), ""},
      {"measured without uncertainty", sealed(edited(document, width + ".uncertainty", Json())),
       "Uncertainty required"},
      {"declared", sealed(edited(document, width + ".valueKind", Json("nominal_declared"))),
       "Uncertainty required"},
      {"another producer", sealed(edited(document, "producer.toolKey", Json("sheet_metal"))),
       "Measurement provenance required"},
      {"mixed accuracy", sealed(edited(document, "accuracyClass", Json("mixed"))),
       "Measurement provenance required"},
      {"no calibration", sealed(edited(document, "calibration", Json())), "Measurement provenance required"},
      {"coplanar false", sealed(edited(document, "calibration.coplanarConfirmed", Json(false))),
       "Measurement provenance required"},
      {"a stale hash", edited(document, "material", Json("S235")), "geometry.hash_mismatch"},
  };
  for (const Case& c : cases) EXPECT_EQ(messageOf(c.document), c.message) << c.name;
}

// Builds an analysis that is valid up to 200 objects; a larger count breaks the object limit and
// nothing else.
Json analysisWith(std::size_t objects) {
  kit::JsonArrayBuilder list;
  // The counter doubles as the index, so the indexes are unique: three objects get 0, 1 and 2.
  for (std::size_t i = 0; i < objects; ++i) {
    list.push(Json{{"index", static_cast<std::int64_t>(i)},
                   {"boundsPx", Json::array({10, 20, 30, 40})},
                   {"areaPx", 900},
                   {"holes", 0}});
  }
  // The "engineNote" at the end, like "holes" in each object, is a member the check does not read,
  // so the valid cases also show that extra members are tolerated.
  return Json{{"sourceSha256", kit::sha256Hex(std::string_view(testing::photoBytes()))},
              {"objects", std::move(list).build()},
              {"quality", Json{{"limitations", Json::array({"photo.blur_review_required"})},
                               {"blurVariance", 12.5},
                               {"backgroundRejected", false}}},
              {"engineNote", "kept"}};
}

// Two objects are the smallest base that allows a duplicate index.
TEST(PhotoAnalysis, HoldsItsLimitsOnObjectsAndQuality) {
  const Json analysis = analysisWith(2);
  // Edits the second object only. Setting its index to 0 therefore collides with the first object,
  // which already has 0.
  const auto object = [&](const std::string& key, const Json& value) {
    return edited(analysis, "objects.1." + key, value);
  };
  struct Case {
    const char* name;
    Json analysis;
    bool valid;
  };
  // The limit is tried on both sides, with 200 objects accepted and 201 refused, and an empty list
  // is valid as well.
  const std::vector<Case> cases = {
      {"two objects", analysis, true},
      {"200 objects", analysisWith(200), true},
      {"201 objects", analysisWith(201), false},
      {"no objects", analysisWith(0), true},
      {"a box of zero width", object("boundsPx", Json::array({10, 20, 0, 40})), false},
      {"a box of zero height", object("boundsPx", Json::array({10, 20, 5, 0})), false},
      {"three box numbers", object("boundsPx", Json::array({10, 20, 5})), false},
      {"a duplicate index", object("index", Json(0)), false},
      {"an index 1.5", object("index", Json(1.5)), false},
      {"area 0", object("areaPx", Json(0)), false},
      {"a limitation not a text", edited(analysis, "quality.limitations", Json::array({1})), false},
      {"background not a bool", edited(analysis, "quality.backgroundRejected", Json("no")), false},
      {"blur not a number", edited(analysis, "quality.blurVariance", Json("x")), false},
      {"no quality", edited(analysis, "quality", std::nullopt), false},
      {"a digest in capitals", edited(analysis, "sourceSha256", Json(std::string(64, 'A'))), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(accepted([&] { validatePhotoAnalysis(c.analysis); }), c.valid) << c.name;
}

// Derives digest, length and hand-off from the files it is given, so a changed list still yields
// matching descriptors. Cases that repeat a name or an id then break uniqueness without also
// breaking a digest.
Json deliveryOutput(const Json& document, const std::vector<testing::DeliveryFile>& files) {
  kit::JsonArrayBuilder artifacts;
  for (const testing::DeliveryFile& file : files) {
    artifacts.push(Json{{"descriptor", Json{{"artifactId", file.artifactId},
                                            {"safeFileName", file.safeFileName},
                                            {"mimeType", file.mimeType},
                                            {"sha256", kit::sha256Hex(std::string_view(file.bytes))},
                                            {"byteLength", static_cast<std::int64_t>(file.bytes.size())}}},
                        {"bytesBase64", kit::base64Encode(file.bytes)}});
  }
  return Json{{"document", document},
              {"resultId", "22222222-2222-4222-8222-222222222222"},
              {"operationId", "11111111-1111-4111-8111-111111111111"},
              {"handoff", testing::handoffOf(files)},
              {"artifacts", std::move(artifacts).build()}};
}

// Covers the three shapes of output, and for a delivery the count, the uniqueness of names and
// ids, the bytes and the link to the document.
TEST(PhotoOutputCheck, AcceptsAnalysesDocumentsAndWholeDeliveriesOnly) {
  const Json document = testing::photoDocument();
  const std::vector<testing::DeliveryFile> files = testing::deliveryFiles(document);
  const Json delivered = deliveryOutput(document, files);
  // Kept to be added again as a fourth entry, where the count is refused before any artifact is
  // read.
  const Json artifact = delivered["artifacts"][0];
  // The copies are changed before deliveryOutput runs, so the repeated name or id reaches both the
  // descriptor and the hand-off.
  std::vector<testing::DeliveryFile> renamed = files;
  renamed[1].safeFileName = renamed[0].safeFileName;
  std::vector<testing::DeliveryFile> sameId = files;
  sameId[1].artifactId = sameId[0].artifactId;
  // Another revision of the same photo document, used once for the hand-off and once for the
  // delivered document.
  const Json otherDocument = testing::photoDocument(2);
  struct Case {
    const char* name;
    Json output;
    bool valid;
  };
  // In the last case the files and hand-off still agree with each other and the new document is
  // valid alone, so only the comparison of document hashes can refuse it. Null artifacts are
  // listed because they must count as a broken delivery, not as a plain document.
  const std::vector<Case> cases = {
      {"an analysis", Json{{"analysis", analysisWith(1)}}, true},
      {"an analysis beside a broken document", Json{{"analysis", analysisWith(1)}, {"document", 5}}, true},
      {"a broken analysis", Json{{"analysis", analysisWith(201)}}, false},
      {"a document", Json{{"document", document}}, true},
      {"a document with its draft",
       Json{{"document", document}, {"draftRef", Json{{"draftId", "d-1"}, {"revision", 0}, {"name", "x"}}}},
       true},
      {"a draft of revision -1",
       Json{{"document", document}, {"draftRef", Json{{"draftId", "d-1"}, {"revision", -1}}}}, false},
      {"a draft without its id", Json{{"document", document}, {"draftRef", Json{{"revision", 1}}}}, false},
      {"another tool's document",
       Json{{"document", sealed(edited(document, "producer.toolKey", Json("drawing_to_dxf")))}}, false},
      {"a delivery", delivered, true},
      {"artifacts null", set(delivered, "artifacts", Json()), false},
      {"two artifacts", set(delivered, "artifacts", Json::array({artifact, delivered["artifacts"][1]})),
       false},
      {"four artifacts",
       set(delivered, "artifacts",
           Json::array({artifact, delivered["artifacts"][1], delivered["artifacts"][2], artifact})),
       false},
      {"one file name twice", deliveryOutput(document, renamed), false},
      {"one artifact id twice", deliveryOutput(document, sameId), false},
      {"bytes that differ from their digest",
       edited(delivered, "artifacts.0.bytesBase64", Json(kit::base64Encode(std::string("%PDF-1.4 other")))),
       false},
      {"no result id", set(delivered, "resultId", Json()), false},
      {"a hand-off of another revision",
       set(delivered, "handoff", testing::handoffOf(testing::deliveryFiles(otherDocument))), false},
      {"the delivered document of another revision", set(delivered, "document", otherDocument), false},
  };
  // The lambda holds the case by reference, which is enough because accepted runs it at once and
  // does not keep it.
  for (const Case& c : cases) EXPECT_EQ(accepted([&] { checkPhotoOutput(c.output); }), c.valid) << c.name;
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
