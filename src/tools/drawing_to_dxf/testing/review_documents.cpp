// The grouped reviews' test documents.
#include "src/tools/drawing_to_dxf/testing/review_documents.h"

namespace talvaris::drawing_to_dxf::testing {

using kit::Json;

namespace {

// Builds the JSON documents that the grouped reviews are tested on. Each document is a plate
// feature, followed by holes, fillets or a slot, with its measures written as readings by
// annotationReading. Features go through reviewFeature, which marks each one as needing source
// review on top of the options it is given. Ids tie the parts together: features name their base,
// dimensions name their feature, and proposals name a reading. The documents are returned as plain
// JSON, without the sealing or parsing into a geometry type.
Json reviewFeature(const std::string& id, const char* kind, const char* role, Json parameters, Json options,
                   const char* base = nullptr) {
  kit::JsonObjectBuilder out;
  out.set("id", id).set("kind", kind).set("role", role).set("parameters", std::move(parameters));
  out.set("options", kit::JsonObjectBuilder(options).set("sourceReviewRequired", true).build());
  if (base != nullptr) out.set("baseFeatureId", base);
  return std::move(out).build();
}

// The number makes the ids unique within a document: hole 3 is "hole-3", with the readings
// "hole-3-x", "hole-3-y" and "hole-3-d".
Json hole(int n, double x, double y, double diameter) {
  const std::string id = "hole-" + std::to_string(n);
  return reviewFeature(id, "circle", "hole",
                       Json::object({{"x", annotationReading(id + "-x", x)},
                                     {"y", annotationReading(id + "-y", y)},
                                     {"diameter", annotationReading(id + "-d", diameter)}}),
                       Json::object({{"interpretationConfirmed", false}}));
}

}  // namespace

// The value is stored as given, in the stated unit, with no conversion. The evidence id follows
// from the reading's id, so "p-w" cites "ev-p-w"; ids must therefore be unique within a document.
Json annotationReading(const std::string& id, double value, const char* status, const char* unit) {
  return Json::object({{"id", id},
                       {"value", value},
                       {"unit", unit},
                       {"origin", "document_annotation"},
                       {"reviewStatus", status},
                       {"valueKind", "nominal_declared"},
                       {"parents", Json::array()},
                       {"evidence", Json::array({"ev-" + id})},
                       {"uncertainty", nullptr}});
}

Json roundedEndReviewDocument() {
  // The radius proposal is keyed by "r-overall", the id of the reading inside the "dim-overall"
  // dimension below; rename both together.
  const Json plateOptions = Json::object(
      {{"interpretationConfirmed", false},
       {"roundedEndCandidate", Json::object({{"edge", "right"}})},
       {"arcRadiusReviewProposals",
        Json::object(
            {{"r-overall",
              Json::object({{"value", Json::object({{"value", 30.0},
                                                    {"unit", "mm"},
                                                    {"uncertainty", Json::object({{"absolute", 2}})}})}})}})},
       {"candidateStrokePx", Json::array()},
       {"candidateBoundsPx", Json::array()},
       {"partQuantityProposal", 4},
       {"technicalNotes",
        Json::array({Json::object({{"kind", "partQuantity"}, {"labelReviewRequired", true}})})}});
  // The fillets and the slot name "plate" as their base, so that id must stay the same in all of
  // them and in the dimensions. Only the plate's height is given as confirmed here.
  const Json features = Json::array(
      {reviewFeature("plate", "rectangle", "outer",
                     Json::object({{"width", annotationReading("p-width", 100)},
                                   {"height", annotationReading("p-height", 50, "confirmed")}}),
                     plateOptions),
       reviewFeature("fillet-1", "fillet", "corner", Json::object({{"radius", annotationReading("f1-r", 5)}}),
                     Json::object({{"corner", 1}}), "plate"),
       reviewFeature("fillet-2", "fillet", "corner", Json::object({{"radius", annotationReading("f2-r", 5)}}),
                     Json::object({{"corner", 2}}), "plate"),
       reviewFeature("slot-1", "slot", "hole", Json::object({{"width", annotationReading("s-width", 8)}}),
                     Json::object(), "plate")});
  // Both dimensions point at the plate's width but read 100 and 80, so one parameter has two
  // different values; the plate's own width reading agrees with the first.
  return Json::object(
      {{"documentId", "doc-rounded"},
       {"revision", 3},
       {"features", features},
       {"dimensions", Json::array({Json::object({{"id", "dim-overall"},
                                                 {"featureId", "plate"},
                                                 {"parameter", "width"},
                                                 {"value", annotationReading("r-overall", 100)}}),
                                   Json::object({{"id", "dim-straight"},
                                                 {"featureId", "plate"},
                                                 {"parameter", "width"},
                                                 {"value", annotationReading("r-straight", 80)}})})},
       {"constraints", Json::array()},
       {"questions", Json::array()},
       {"thickness", annotationReading("t-1", 2)},
       {"units", "mm"}});
}

Json holePatternReviewDocument() {
  // Two rows by two columns must match the four holes added below.
  const Json proposal = Json::object({{"status", "proposed"}, {"rows", 2}, {"columns", 2}});
  kit::JsonArrayBuilder features;
  features.push(reviewFeature(
      "plate", "rectangle", "outer",
      Json::object({{"width", annotationReading("p-w", 120)}, {"height", annotationReading("p-h", 80)}}),
      Json::object({{"recognition", Json::object({{"holePatternProposal", proposal}})}})));
  int n = 0;
  // The holes go round the corners, not row by row: hole-3 is at (105, 65) and hole-4 at (15, 65).
  // They sit 15 from the edges of the 120 x 80 plate. The first pair is spelled out because it
  // gives the list its element type.
  for (const auto& [x, y] : {std::pair{15.0, 15.0}, {105.0, 15.0}, {105.0, 65.0}, {15.0, 65.0}})
    features.push(hole(++n, x, y, 8));
  return Json::object({{"documentId", "doc-pattern"},
                       {"revision", 1},
                       {"features", std::move(features).build()},
                       {"dimensions", Json::array()},
                       {"questions", Json::array()},
                       {"units", "mm"}});
}

Json sourceReviewDocument() {
  // Two holes, at (2.5, 2.5) and (3.5, 3.5); only the document id differs from what the larger
  // builder returns.
  Json document = largeSourceReviewDocument(2);
  return kit::JsonObjectBuilder(document).set("documentId", "doc-source").build();
}

// The size grows with the hole count alone; zero leaves just the plate. The thickness is given in
// cm, unlike the document's mm, so a reader has to convert it: 0.2 cm is 2 mm.
Json largeSourceReviewDocument(int holes) {
  kit::JsonArrayBuilder features;
  features.push(reviewFeature(
      "plate", "rectangle", "outer",
      Json::object({{"width", annotationReading("p-w", 12)}, {"height", annotationReading("p-h", 8)}}),
      Json::object({{"interpretationConfirmed", false}, {"partQuantityProposal", 2}})));
  // The remainders vary the centres without random numbers: hole 98 is at (2.5, 4.5). As 97 and 5
  // share no factor, a centre first repeats after 485 holes, while the ids stay unique.
  for (int n = 1; n <= holes; ++n) features.push(hole(n, 1.5 + n % 97, 1.5 + n % 5, 0.8));
  return Json::object({{"documentId", "doc-large"},
                       {"revision", 1},
                       {"features", std::move(features).build()},
                       {"dimensions", Json::array()},
                       {"questions", Json::array()},
                       {"thickness", annotationReading("t-1", 0.2, "proposed", "cm")}});
}

}  // namespace talvaris::drawing_to_dxf::testing
