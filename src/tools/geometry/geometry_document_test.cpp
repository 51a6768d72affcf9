// The geometry document contract: one-mutation documents against their codes, the hashes (pinned against
// values computed outside this code), the nesting limit and the precise-export condition.
#include "src/tools/geometry/geometry_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "kit/core/errors.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"

namespace talvaris::geometry {
namespace {

using kit::Json;
using testing::baseDocument;
using testing::edited;
using testing::sealed;
using testing::valueObject;

// The code fromJson fails with, or "" when it accepts the document.
std::string codeOf(const Json& document) {
  // Only kit::FormatError is turned into a code; an exception of another type leaves this function
  // and fails the test that called it.
  try {
    GeometryDocument::fromJson(document);
    return "";
  } catch (const kit::FormatError& error) {
    return error.what();
  }
}

// Wraps the number 0 in `levels` arrays, so nestedArrays(2) is [[0]] and the 0 lies `levels` below
// the outermost array. Set as a member of the document, that array is already one level down: with
// 39 the 0 is at level 40 and passes, with 40 it is at level 41 and is refused.
Json nestedArrays(int levels) {
  Json value = 0;
  for (int i = 0; i < levels; ++i) value = Json::array({value});
  return value;
}

// Keeps the base document's features and appends plain holes until there are `count`, so that
// entities, dimensions and base features that refer to the original ids still resolve. The
// numbering starts at the current size, which gives each added feature its own id. A count below
// the base size returns the base list unchanged.
Json featureList(int count) {
  kit::JsonArrayBuilder features(baseDocument()["features"]);
  for (int i = static_cast<int>(features.size()); i < count; ++i) {
    features.push(Json::object({{"id", "f" + std::to_string(i)},
                                {"kind", "hole"},
                                {"role", "hole"},
                                {"parameters", Json::object()},
                                {"options", Json::object()}}));
  }
  return std::move(features).build();
}

// A valid value object less one member, so a refusal can only come from the missing uncertainty.
Json withoutUncertainty() {
  return kit::JsonObjectBuilder(valueObject("t", 2)).remove("uncertainty").build();
}

// One row of the table: `change` receives a fresh base document and returns the altered one, and
// `code` is what codeOf must give. With `reseal` true the altered document gets hashes that match
// its new content, so the hash check does not hide the rule under test. Rows set it to false when
// the hashes themselves are the subject, or when the altered value is refused before any hash
// counts.
struct Mutation {
  const char* name;
  std::function<Json(const Json&)> change;
  std::string code;  // "" = accepted
  bool reseal = true;
};

// Each row starts again from baseDocument(), so no mutation carries over into the next row and the
// rows can be reordered or removed freely.
TEST(GeometryDocumentFromJson, EachMutationGivesItsCode) {
  // Path and value are captured by copy because the returned function runs in the loop below, long
  // after these parameters are gone; references would dangle.
  const auto set = [](std::string path, Json value) {
    return [path, value](const Json& d) { return edited(d, path, value); };
  };
  // std::nullopt removes the member, whereas Json(nullptr) keeps it with the value null. The
  // difference matters: a null thickness is accepted, while an absent material or parentRevision
  // is refused.
  const auto drop = [](std::string path) {
    return [path](const Json& d) { return edited(d, path, std::nullopt); };
  };
  // Paths are split at dots and a number selects a list element, so "features.1" is the second
  // feature. Many limits appear as a pair on both sides of the edge: 200 and 201 features, corner
  // 3 and 4, vertexCount 200 and 201, ratio 1 and 1.5. Keep both halves when a limit moves, since
  // one alone would also pass with a looser or tighter rule. A row with two faults, such as the 41
  // levels with a wrong schema, pins which check comes first. Ids must be unique within entities
  // and within questions, but may repeat in sources or across lists.
  const Mutation cases[] = {
      {"the base document", [](const Json& d) { return d; }, ""},
      {"a value 40 levels down", set("deep", nestedArrays(39)), ""},
      {"a value 41 levels down", set("deep", nestedArrays(40)), "geometry.nesting_limit"},
      {"41 levels before a wrong schema",
       [](const Json& d) { return edited(edited(d, "schemaId", Json("x")), "deep", nestedArrays(40)); },
       "geometry.nesting_limit"},
      {"a non-finite number", set("extra", Json(std::numeric_limits<double>::infinity())),
       "geometry.invalid_json", false},
      {"a text that is not UTF-8", set("extra", Json(std::string_view("\xC3\x28"))), "geometry.invalid_json",
       false},
      {"another schema", set("schemaId", Json("talvaris.other")), "geometry.invalid_document"},
      {"schema version 1.0", set("schemaVersion", Json(1.0)), "geometry.invalid_document"},
      {"an empty document id", set("documentId", Json("")), "geometry.invalid_document"},
      {"a negative revision", set("revision", Json(-1)), "geometry.invalid_document"},
      {"revision 0 with parentRevision 0",
       [](const Json& d) { return edited(edited(d, "revision", Json(0)), "parentRevision", Json(0)); },
       "geometry.invalid_document"},
      {"revision 0 with parentRevision null",
       [](const Json& d) { return edited(edited(d, "revision", Json(0)), "parentRevision", Json(nullptr)); },
       ""},
      {"revision 3 with parentRevision 3", set("parentRevision", Json(3)), "geometry.invalid_document"},
      {"revision 3 without parentRevision", drop("parentRevision"), "geometry.invalid_document"},
      {"units absent on an underconstrained document",
       [](const Json& d) {
         return edited(edited(d, "units", std::nullopt), "status", Json("underconstrained"));
       },
       ""},
      {"units absent on a complete document", drop("units"), "geometry.false_complete"},
      {"units in centimetres", set("units", Json("cm")), "geometry.invalid_document"},
      {"an unknown status", set("status", Json("done")), "geometry.invalid_document"},
      {"an unknown accuracy class", set("accuracyClass", Json("exact")), "geometry.invalid_document"},
      {"a production claim", set("productionSuitability", Json("suitable")), "geometry.invalid_document"},
      {"an upper-case document hash", set("documentHash", Json(std::string(64, 'A'))),
       "geometry.invalid_document", false},
      {"a document hash that is a number", set("documentHash", Json(7)), "geometry.invalid_document", false},
      {"no geometry hash", drop("geometryHash"), "geometry.invalid_document", false},
      {"200 features", set("features", featureList(200)), ""},
      {"201 features", set("features", featureList(201)), "geometry.invalid_document"},
      {"features not a list", set("features", Json::object()), "geometry.invalid_document"},
      {"a feature that is not an object", set("features.1", Json(1)), "geometry.invalid_document"},
      {"no history list", drop("history"), "geometry.invalid_document"},
      {"duplicate entity ids", set("entities.1.id", Json("e1")), "geometry.duplicate_id"},
      {"an entity id that is a number", set("entities.1.id", Json(2)), "geometry.duplicate_id"},
      {"duplicate question ids",
       set("questions", Json::array({Json::object({{"id", "q"}}), Json::object({{"id", "q"}})})),
       "geometry.duplicate_id"},
      {"duplicate source ids",
       set("sources", Json::array({baseDocument()["sources"][0], baseDocument()["sources"][0]})), ""},
      {"ids shared across lists", set("dimensions.0.id", Json("e1")), ""},
      {"no producer", drop("producer"), "geometry.invalid_document"},
      {"material absent", drop("material"), "geometry.invalid_document"},
      {"thickness null", set("thickness", Json(nullptr)), ""},
      {"a complete document with a question", set("questions", Json::array({Json::object({{"id", "q"}})})),
       "geometry.false_complete"},
      {"a complete document without entities", set("entities", Json::array()), "geometry.false_complete"},
      {"a producer without engine version", drop("producer.engineVersion"),
       "geometry.invalid_document_schema"},
      {"a producer tool key of 257 characters", set("producer.toolKey", Json(std::string(257, 'k'))),
       "geometry.invalid_document_schema"},
      {"a coordinate axis of three numbers", set("coordinateSystem.xAxis", Json::array({1, 0, 0})),
       "geometry.invalid_document_schema"},
      {"an unknown feature kind", set("features.0.kind", Json("star")), "geometry.invalid_document_schema"},
      {"corner 3", set("features.0.options.corner", Json(3)), ""},
      {"corner 4", set("features.0.options.corner", Json(4)), "geometry.invalid_document_schema"},
      {"corner null", set("features.0.options.corner", Json(nullptr)), ""},
      {"vertexCount 200", set("features.2.options.vertexCount", Json(200)), ""},
      {"vertexCount 201", set("features.2.options.vertexCount", Json(201)),
       "geometry.invalid_document_schema"},
      {"an unknown edge", set("features.2.options.edge", Json("middle")), "geometry.invalid_document_schema"},
      {"options absent", drop("features.1.options"), "geometry.invalid_document_schema"},
      {"a parameter that is no value object", set("features.0.parameters.width", Json(100)),
       "geometry.invalid_document_schema"},
      {"mutual bases", set("features.0.baseFeatureId", Json("hole")), "geometry.invalid_document_schema"},
      {"a feature that is its own base", set("features.0.baseFeatureId", Json("plate")),
       "geometry.invalid_document_schema"},
      {"a dangling base", set("features.1.baseFeatureId", Json("nowhere")),
       "geometry.invalid_document_schema"},
      {"an entity of no feature", set("entities.0.featureId", Json("nowhere")),
       "geometry.invalid_document_schema"},
      {"an arc with ccw false", set("entities.2.geometry.ccw", Json(false)),
       "geometry.invalid_document_schema"},
      {"an arc with ccw 1", set("entities.2.geometry.ccw", Json(1)), "geometry.invalid_document_schema"},
      {"an open polyline", set("entities.0.geometry.closed", Json(false)),
       "geometry.invalid_document_schema"},
      {"a polyline of two points", set("entities.0.geometry.vertices", Json::array({{0, 0}, {1, 1}})),
       "geometry.invalid_document_schema"},
      {"a circle of radius 0", set("entities.1.geometry.radius", Json(0)),
       "geometry.invalid_document_schema"},
      {"an ellipse of ratio 1", set("entities.3.geometry.ratio", Json(1)), ""},
      {"an ellipse of ratio 0", set("entities.3.geometry.ratio", Json(0)),
       "geometry.invalid_document_schema"},
      {"an ellipse of ratio 1.5", set("entities.3.geometry.ratio", Json(1.5)),
       "geometry.invalid_document_schema"},
      {"a line without end", drop("entities.4.geometry.end"), "geometry.invalid_document_schema"},
      {"a value without uncertainty", set("thickness", withoutUncertainty()),
       "geometry.invalid_document_schema"},
      {"an uncertainty without unit", drop("thickness.uncertainty.unit"), "geometry.invalid_document_schema"},
      {"a negative uncertainty", set("thickness.uncertainty.absolute", Json(-0.1)),
       "geometry.invalid_document_schema"},
      {"a value in feet", set("thickness.unit", Json("ft")), "geometry.invalid_document_schema"},
      {"a dimension of no feature", set("dimensions.0.featureId", Json("nowhere")),
       "geometry.invalid_document_schema"},
      {"a derivation without value", drop("derivations.0.value"), "geometry.invalid_document_schema"},
      {"a constraint of unknown strength", set("constraints.0.strength", Json("firm")),
       "geometry.invalid_document_schema"},
      {"a source of page 0", set("sources.0.page", Json(0)), "geometry.invalid_document_schema"},
      {"a source transform of 8 numbers", set("sources.0.transform", Json::array({1, 0, 0, 0, 1, 0, 0, 0})),
       "geometry.invalid_document_schema"},
      {"an upper-case source sha256", set("sources.0.sha256", Json(std::string(64, 'A'))),
       "geometry.invalid_document_schema"},
      {"a source sha256 that is a number", set("sources.0.sha256", Json(5)),
       "geometry.invalid_document_schema"},
      {"a changed vertex under the old hashes", set("entities.0.geometry.vertices.1", Json::array({101, 0})),
       "geometry.hash_mismatch", false},
      {"a changed material under the old hash", set("material", Json("S355")), "geometry.hash_mismatch",
       false},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's name in
  // the message tells which one broke.
  for (const Mutation& c : cases) {
    const Json changed = c.change(baseDocument());
    // Without resealing, a row that expects "" after a change, such as the null thickness, would
    // end in geometry.hash_mismatch instead.
    EXPECT_EQ(codeOf(c.reseal ? sealed(changed) : changed), c.code) << c.name;
  }
}

// Varies one question at a time: a version 1 question must name this document and this revision,
// while one without a version is accepted without a documentId.
TEST(GeometryDocumentFromJson, QuestionsOfVersionOneBelongToTheirRevision) {
  // A complete document with any question is refused as geometry.false_complete, so the status is
  // changed first to let the checks of the question itself decide.
  const Json base = edited(baseDocument(), "status", Json("underconstrained"));
  // The valid starting point: "doc-1" and revision 3 are the base document's own values, and "e1"
  // is one of its entity ids. The rows below alter this question, so it has to stay consistent
  // with the base document.
  const Json question = Json::object({{"id", "q1"},
                                      {"featureId", "document"},
                                      {"parameter", "units"},
                                      {"code", "units"},
                                      {"kind", "choice"},
                                      {"choices", Json::array({"mm", "in"})},
                                      {"relatedIds", Json::array()},
                                      {"questionVersion", 1},
                                      {"documentId", "doc-1"},
                                      {"expectedRevision", 3},
                                      {"entityRefs", Json::array({"e1"})},
                                      {"answerUnit", "mm"}});
  // The row without a version leaves expectedRevision in place and drops only questionVersion and
  // documentId. The other altered rows keep version 1 or replace it by 2, and each expects the
  // schema code rather than a general document error.
  const struct {
    const char* name;
    Json question;
    std::string code;
  } cases[] = {
      {"asked in this revision", question, ""},
      {"without a version",
       kit::JsonObjectBuilder(question).remove("questionVersion").remove("documentId").build(), ""},
      {"asked in another revision", edited(question, "expectedRevision", Json(2)),
       "geometry.invalid_document_schema"},
      {"of another document", edited(question, "documentId", Json("doc-2")),
       "geometry.invalid_document_schema"},
      {"version 2", edited(question, "questionVersion", Json(2)), "geometry.invalid_document_schema"},
      {"answered in inches", edited(question, "answerUnit", Json("in")), "geometry.invalid_document_schema"},
      {"a choice of 257 characters", edited(question, "choices.1", Json(std::string(257, 'c'))),
       "geometry.invalid_document_schema"},
      {"an unknown kind", edited(question, "kind", Json("poll")), "geometry.invalid_document_schema"},
  };
  for (const auto& c : cases) {
    // The question is the only one in the list and the document is sealed after it is put in, so
    // neither a duplicate id nor a stale hash can produce the code.
    EXPECT_EQ(codeOf(sealed(edited(base, "questions", Json::array({c.question})))), c.code) << c.name;
  }
}

// The document accepted last is taken again as it is; any other value, even one made from it right after,
// is checked in full.
TEST(GeometryDocumentFromJson, AcceptsTheSameDocumentAgainAndChecksEveryOther) {
  // Held in one variable on purpose: a second call of baseDocument() could give an equal value in
  // another node, which would not exercise the path for the document accepted last.
  const Json base = baseDocument();
  const GeometryDocument first = GeometryDocument::fromJson(base);
  const GeometryDocument again = GeometryDocument::fromJson(base);
  // Compares the addresses of the members, not their contents: the accepted document shares the
  // storage of the input and is no copy. Equal contents alone would not show this.
  EXPECT_EQ(again.document().members().data(), base.members().data());
  EXPECT_EQ(again.documentHash(), first.documentHash());
  // The base document was accepted just before, and this value still carries its hashes. The
  // expected mismatch shows that acceptance is not carried over on the strength of an equal id,
  // revision or stored hash.
  EXPECT_EQ(codeOf(edited(base, "accuracyClass", Json("mixed"))), "geometry.hash_mismatch");
  // The same check for a value built straight from the accepted one with the builder, where just
  // one member differs.
  EXPECT_EQ(codeOf(kit::JsonObjectBuilder(base).set("material", "S355").build()), "geometry.hash_mismatch");
  // Here both the status and the document hash are wrong. The code is that of the status, so the
  // members are checked before the hashes.
  EXPECT_EQ(codeOf(edited(base, "status", Json("done"))), "geometry.invalid_document");
  // Refused documents in between do not spoil the base document, which is still accepted.
  EXPECT_EQ(codeOf(base), "");
}

// The accessors return the hashes stored in the document, but fromJson accepts them only when they
// equal the computed ones, so these literals pin the computation too. Any edit of the base
// document changes the document hash and needs a new value from an independent computation;
// copying this code's own result would make the test prove nothing.
TEST(GeometryDocumentHashes, MatchTheValuesComputedOutside) {
  // sha256 of the canonical texts, computed with Python's json and hashlib from the base document's text.
  const GeometryDocument document = GeometryDocument::fromJson(baseDocument());
  EXPECT_EQ(document.geometryHash(), "e0242d6a127f54b0c4f98471220273c8cb659fed4b29703c94acbd87e1b62b3a");
  EXPECT_EQ(document.documentHash(), "60f16dd065e52b6ddcb7eb7d5fa5626dcb1e9a7485b266b50c7026617af65b5f");
}

// Calls the hash functions directly, so the altered documents need neither matching hashes nor
// acceptance by fromJson.
TEST(GeometryDocumentHashes, EntityOrderAndIdsChangeOnlyTheDocumentHash) {
  const Json base = baseDocument();
  // Refers into `base`, which must stay alive while the reordered list is built.
  const Json& entities = base["entities"];
  const Json reordered = edited(
      base, "entities", Json::array({entities[4], entities[2], entities[0], entities[3], entities[1]}));
  const Json renamed = edited(base, "entities.0.id", Json("outline"));
  // Moving or renaming an entity leaves the sorted {kind, role, geometry} objects the same, so the
  // content hash stays. The document hash covers the ids and the list order as they stand, so it
  // changes.
  for (const Json& other : {reordered, renamed}) {
    EXPECT_EQ(geometryContentHash(other), geometryContentHash(base));
    EXPECT_NE(geometryDocumentHash(other), geometryDocumentHash(base));
  }
  // Role and units are part of the hashed content, unlike ids and order. Null units hash
  // differently from "mm".
  EXPECT_NE(geometryContentHash(edited(base, "entities.0.role", Json("cutout"))), geometryContentHash(base));
  EXPECT_NE(geometryContentHash(edited(base, "units", Json(nullptr))), geometryContentHash(base));
  // The document hash covers the geometry hash and nothing depends on documentHash itself.
  EXPECT_NE(geometryDocumentHash(edited(base, "geometryHash", Json(std::string(64, '0')))),
            geometryDocumentHash(base));
  // The documentHash member is left out before hashing, so even a value that is no hash at all has
  // no effect. Otherwise the hash would have to contain itself.
  EXPECT_EQ(geometryDocumentHash(edited(base, "documentHash", Json("x"))), geometryDocumentHash(base));
}

TEST(GeometryDocumentHashes, SortsEntitiesInUtf16Order) {
  // U+1F600 (a surrogate pair, D83D DE00) sorts before U+E000 in UTF-16, after it in UTF-8 bytes.
  const auto line = [](std::string_view label) {
    // The label is placed inside the geometry because the id is not hashed. With everything else
    // in the hashed part equal, the two canonical texts first differ at the label, which therefore
    // decides the order.
    return Json::object(
        {{"id", label},
         {"featureId", "plate"},
         {"role", "outer"},
         {"kind", "line"},
         {"geometry",
          Json::object({{"start", Json::array({0, 0})}, {"end", Json::array({1, 1})}, {"label", label}})}});
  };
  // The U+E000 line is given first, so the expected hash needs a real swap. UTF-16 compares D83D
  // with E000 and puts U+1F600 first; UTF-8 bytes compare EE with F0 and would leave the list as
  // given. Both a byte-wise sort and no sort at all therefore fail here.
  const Json document =
      edited(baseDocument(), "entities", Json::array({line("\xEE\x80\x80"), line("\xF0\x9F\x98\x80")}));
  // Python: sha256 of {"entities":[<U+1F600 line>,<U+E000 line>],"units":"mm"}.
  EXPECT_EQ(geometryContentHash(document),
            "6308c0f9c8b35aed66d6b6538a74b15e0dc2c60d2472bfc838183a478ba07ee6");
}

TEST(GeometryDocument, ReadsItsMembersAndTellsWhetherItExportsPrecisely) {
  const GeometryDocument complete = GeometryDocument::fromJson(baseDocument());
  EXPECT_EQ(complete.documentId(), "doc-1");
  EXPECT_EQ(complete.revision(), 3);
  EXPECT_EQ(complete.status(), "complete");
  EXPECT_EQ(complete.entities().size(), 5u);
  EXPECT_TRUE(complete.questions().empty());
  // Compares by value with a newly built base document: acceptance neither adds, drops nor
  // rewrites a member.
  EXPECT_EQ(complete.document(), baseDocument());
  EXPECT_TRUE(complete.canExportPrecise());
  // Units and entities stay as in the exportable document and there is still no question, so the
  // status alone turns the answer to false. Sealing is needed because the status is covered by the
  // document hash.
  for (const char* status : {"underconstrained", "conflicting", "unsupported", "timed_out"}) {
    EXPECT_FALSE(
        GeometryDocument::fromJson(sealed(edited(baseDocument(), "status", Json(status)))).canExportPrecise())
        << status;
  }
  // Units can be absent only when the status is not complete; the same removal from a complete
  // document is refused as geometry.false_complete. Both members are therefore changed before
  // sealing.
  const Json unitless =
      sealed(edited(edited(baseDocument(), "status", Json("underconstrained")), "units", std::nullopt));
  EXPECT_FALSE(GeometryDocument::fromJson(unitless).canExportPrecise());
}

}  // namespace
}  // namespace talvaris::geometry
