// The stand-in's drawing engine and its capability.
#include "localbackend/areas/drawing_engine.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/uuid.h"
#include "kit/text/uuid_text.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/document_drafts.h"
#include "localbackend/areas/drawing_parts.h"
#include "localbackend/areas/drawing_review.h"
#include "localbackend/demo_ids.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/geometry/geometry_handoff.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::localbackend {

namespace {

using geometry::GeometryDocument;
using kit::Json;
using kit::backend::testing::FakeBackend;

// A refusal is an ordinary reply with ok set to false, not an exception, so every path of
// drawingEngineReply returns the same kind of value.
Json drawingRefusal(const char* code) {
  return Json::object({{"ok", false}, {"apiVersion", 1}, {"code", code}});
}

// The refusal a demo asks for by naming it: a material or a feature id "refuse:<code>" of one of the
// engine's documented codes.
const char* askedRefusal(const Json& payload) {
  // The result points into this static list and not into the payload, so it stays valid after the
  // request is gone. A code outside the list is ignored and the request is handled as usual.
  static constexpr const char* kCodes[] = {"drawing.reconstruct.invalid_dimension",
                                           "drawing.reconstruct.invalid_answer",
                                           "drawing.reconstruct.incompatible_unit",
                                           "drawing.reconstruct.unknown_unit",
                                           "drawing.reconstruct.stale_binding",
                                           "drawing.reconstruct.placement_geometry_required",
                                           "drawing.reconstruct.recognition_limit",
                                           "drawing.reconstruct.recognition_timeout",
                                           "drawing.complexity",
                                           "tool.service.unavailable",
                                           "tool.service.timeout",
                                           "tool.service.busy",
                                           "tool.service.configuration_required"};
  // These are the only two places looked at, the material first. A material of
  // "refuse:tool.service.busy" loses its first seven characters and matches the code
  // "tool.service.busy".
  for (const Json* named : {&payload["material"], &payload["feature"]["id"]}) {
    if (!named->isString() || !named->asString().starts_with("refuse:")) continue;
    const std::string_view code = named->asString().substr(7);
    for (const char* known : kCodes) {
      if (code == known) return known;
    }
  }
  return nullptr;
}

// A size of the feature; a rejected reading counts as none.
double featureParameter(const Json& feature, const char* name, double fallback = NAN) {
  // The default fallback is NaN, which fails every comparison. Callers therefore test for what
  // they need, as in !(width > 0), and a missing size is caught together with zero and negative
  // ones.
  const Json& record = feature["parameters"][name];
  return record.isObject() && record["value"].isNumber() && record["reviewStatus"] != Json("rejected")
             ? record["value"].asDouble()
             : fallback;
}

// Either document is set and refusal is null, or the reverse. Callers have to look at refusal
// before they use the document.
struct BuiltDocument {
  Json document;
  const char* refusal = nullptr;
};

// The document of this state, its entities made from the features and both hashes sealed; complete once
// every size is known, the unit is millimetres and no question is open. A plate with a hole outside it or
// without an outline is refused.
BuiltDocument buildDrawingDocument(const std::string& documentId, std::int64_t revision,
                                   const DrawingDraftState& state) {
  // One pass over the features gathers the outline's size, the entities and the holes. A feature
  // that is neither a rectangular outer nor a hole stays in the document but gets no entity and
  // does not affect completeness here.
  const Json& features = state.features;
  kit::JsonArrayBuilder entities;
  double width = 0, height = 0;
  bool outer = false;
  bool complete = true;
  // Holes are collected and checked after the loop, because a hole may be listed before the
  // outline and its limits are not known until then.
  std::vector<std::array<double, 3>> holes;
  for (const Json& feature : features.elements()) {
    const std::string id(feature["id"].isString() ? feature["id"].asString() : "");
    if (feature["role"] == Json("outer") && feature["kind"] == Json("rectangle")) {
      width = featureParameter(feature, "width");
      height = featureParameter(feature, "height");
      // The outline is stricter than a hole: without both sizes, or with one that was rejected,
      // there is no plate to measure against and the whole document is refused.
      if (!(width > 0 && height > 0)) return {nullptr, "drawing.reconstruct.invalid_dimension"};
      outer = true;
      // The entity's id is the feature's id behind "e-", so the feature "plate" gives "e-plate".
      // The corners start at the origin and run along the width first, which makes vertex 0 the
      // point 0, 0.
      entities.push(Json::object(
          {{"id", "e-" + id},
           {"featureId", id},
           {"role", "outer"},
           {"kind", "polyline"},
           {"geometry",
            Json::object({{"vertices", Json::array({Json::array({0, 0}), Json::array({width, 0}),
                                                    Json::array({width, height}), Json::array({0, height})})},
                          {"closed", true}})}}));
    } else if (feature["role"] == Json("hole")) {
      // A hole may be given by its diameter or its radius, and the diameter wins. With neither,
      // twice NaN is still NaN and the test below finds the hole unfinished.
      const double diameter = featureParameter(feature, "diameter", 2 * featureParameter(feature, "radius"));
      const double x = featureParameter(feature, "x");
      const double y = featureParameter(feature, "y");
      if (!(diameter > 0) || !std::isfinite(x) || !std::isfinite(y)) {
        // An unfinished hole is no refusal. The feature is kept so that a later edit can supply
        // the size, and the document is only marked underconstrained.
        complete = false;
        continue;
      }
      holes.push_back({x, y, diameter / 2});
      entities.push(Json::object(
          {{"id", "e-" + id},
           {"featureId", id},
           {"role", "hole"},
           {"kind", "circle"},
           {"geometry", Json::object({{"center", Json::array({x, y})}, {"radius", diameter / 2}})}}));
    }
  }
  if (!outer) return {nullptr, "drawing.reconstruct.invalid_dimension"};
  for (const auto& [x, y, r] : holes) {
    // A hole that just touches the edge counts as outside. On a plate 120 wide, a radius of 4 at x
    // = 15 leaves 11 on the left and passes, while the same hole at x = 4 gives 0 and is refused.
    if (x - r <= 0 || y - r <= 0 || x + r >= width || y + r >= height)
      return {nullptr, "drawing.reconstruct.hole_outside"};
  }
  // Both hashes start empty because they are computed from the finished document below. Revision 0
  // has no parent, so its parentRevision is null; any other names the revision just before it.
  Json document = Json::object(
      {{"schemaId", "talvaris.geometry_document"},
       {"schemaVersion", 1},
       {"documentId", documentId},
       {"revision", revision},
       {"parentRevision", revision == 0 ? Json() : Json(revision - 1)},
       {"units", state.units},
       {"status",
        complete && state.questions.empty() && state.units == Json("mm") ? "complete" : "underconstrained"},
       {"accuracyClass", "nominal"},
       {"productionSuitability", "not_evaluated"},
       {"documentHash", ""},
       {"geometryHash", ""},
       {"producer",
        Json::object(
            {{"toolKey", "drawing_to_dxf"}, {"productVersion", "2.7.2"}, {"engineVersion", "0.1.0"}})},
       {"coordinateSystem", Json::object({{"origin", Json::array({0, 0})},
                                          {"xAxis", Json::array({1, 0})},
                                          {"yAxis", Json::array({0, 1})}})},
       {"calibration", nullptr},
       {"material", state.material},
       {"thickness", state.thickness},
       {"features", features},
       {"entities", std::move(entities).build()},
       {"dimensions", state.dimensions},
       {"constraints", state.constraints},
       {"questions", state.questions},
       {"derivations", Json::array()},
       {"sources", state.sources},
       {"answers", state.answers},
       {"history", Json::array()}});
  // The geometry hash goes in first, so the document hash is computed from a document that already
  // carries it. A member changed after these two steps would leave hashes that belong to the
  // earlier content.
  document =
      kit::JsonObjectBuilder(document).set("geometryHash", geometry::geometryContentHash(document)).build();
  document =
      kit::JsonObjectBuilder(document).set("documentHash", geometry::geometryDocumentHash(document)).build();
  // Parsing is the last check. What the parser rejects becomes a refusal here, and since callers
  // store nothing after a refusal, an invalid document does not reach the drafts.
  try {
    return {GeometryDocument::fromJson(document).document(), nullptr};
  } catch (const kit::FormatError&) {
    return {nullptr, "drawing.reconstruct.invalid_binding"};
  }
}

// The extra members are set last and stand beside the usual ones: loadDraft adds draftHash and
// solve adds preview3d. The draftRef repeats the id and revision of the document in the reply.
Json drawingDraftReply(const Json& document, const Json& extra = Json::object()) {
  kit::JsonObjectBuilder reply;
  reply.set("ok", true).set("apiVersion", 1).set("document", document);
  reply.set("draftRef",
            Json::object({{"draftId", document["documentId"]}, {"revision", document["revision"]}}));
  for (const kit::JsonMember& member : extra.members()) reply.set(member.key, member.value);
  return reply.build();
}

Json drawingPreviewOf(const Json& document) {
  const DrawingPlate plate = plateOfDocument(document);
  kit::JsonObjectBuilder preview;
  // A plate without a solid still gets a preview, marked unavailable, with a code that tells a
  // missing thickness from any other reason.
  if (const std::optional<PlateSolid> solid = plateSolid(plate)) {
    preview = kit::JsonObjectBuilder(solidPreview(*solid, plate));
  } else {
    preview.set("status", "unavailable")
        .set("code", plate.thickness ? "drawing.reconstruct.invalid_binding"
                                     : "drawing.reconstruct.solid_thickness_required");
  }
  // Export readiness is judged apart from the solid, so a preview can show a body while the
  // document is not ready. A document that does not parse counts as not ready.
  bool ready = false;
  try {
    ready = GeometryDocument::fromJson(document).canExportPrecise();
  } catch (const kit::FormatError&) {
  }
  // These are set for both outcomes, so the preview always says which revision and geometry it
  // belongs to.
  preview.set("documentId", document["documentId"])
      .set("revision", document["revision"])
      .set("geometryHash", document["geometryHash"])
      .set("exportReady", ready);
  return preview.build();
}

// The stored draft the request's document edits: the caller's, at the revision the request expects.
std::optional<Json> editedDrawingDraft(const FakeBackend& backend, const Json& request,
                                       const std::string& caller) {
  // The request's document only identifies the draft and its revision. The edits themselves start
  // from the stored document, so other changes a caller made to the sent copy have no effect.
  const Json& document = request["payload"]["document"];
  if (!document.isObject() || !document["documentId"].isString()) return std::nullopt;
  const std::optional<Json> row = ownDocumentDraft(backend, kDrawingDrafts, document["documentId"], caller);
  // Three revisions have to agree: the stored one, the one in the document and the expected one.
  // After an edit from 0 to 1, a second request still holding revision 0 finds nothing here and is
  // answered as a conflict.
  if (!row || (*row)["revision"] != document["revision"] ||
      request["expectedRevision"] != document["revision"])
    return std::nullopt;
  return row;
}

// The document of a hand-off {manifest, files: {name: Base64}} once its files match the manifest.
std::optional<Json> handedOffDrawing(const Json& payload) {
  // Decoding and verification report bad input by throwing, and every such failure ends as an
  // empty result. The caller turns it into one refusal, whichever step failed.
  try {
    geometry::HandoffFiles files;
    for (const kit::JsonMember& member : payload["files"].members()) {
      if (!member.value.isString()) return std::nullopt;
      const std::string bytes = kit::base64Decode(member.value.asString());
      files.emplace(std::string(member.key), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    return geometry::GeometryHandoff::verify(payload["manifest"], files).document().document();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The order of the checks decides the answer: listing and loading come first and need no request
// id, then drafts are created, and only then are edits and reads matched with the caller's stored
// draft.
Json drawingEngineReply(FakeBackend& backend, const Json& request, const std::string& caller) {
  // An operation that is not text becomes an empty name, which matches no operation and ends as
  // invalid input.
  const std::string operation(request["operation"].isString() ? request["operation"].asString() : "");
  const Json& payload = request["payload"];
  if (request["apiVersion"] != Json(1) || !payload.isObject()) return drawingRefusal("tool.input.invalid");
  if (operation == "listDrafts") return documentDraftList(backend, kDrawingDrafts, "drawing_to_dxf", caller);
  if (operation == "loadDraft") {
    // Another person's draft answers as one that does not exist.
    const std::optional<Json> row = ownDocumentDraft(backend, kDrawingDrafts, payload["draftId"], caller);
    if (!row) return drawingRefusal("drawing.reconstruct.stale_binding");
    const Json& document = (*row)["document"];
    // The hash is taken from the stored document and is added to this reply alone; replies to
    // edits do not carry it.
    return drawingDraftReply(document, Json::object({{"draftHash", toolInputHash(document)}}));
  }
  // From here on each request needs a UUID as its id, the reads included.
  if (!kit::isUuid(request["requestId"].isString() ? request["requestId"].asString() : ""))
    return drawingRefusal("tool.input.invalid");
  // A new draft (createDocument, importSource, importHandoff) is made once per request id.
  const bool creates =
      operation == "createDocument" || operation == "importSource" || operation == "importHandoff";
  if (creates) {
    // A repeated creation returns the draft made the first time, without comparing the payloads.
    // If that draft has been edited since, the reply holds its present revision and not the first
    // one.
    for (const Json& kept : selectRows(backend, kDrawingDrafts, [&](const Json& r) {
           return textOf(r, "owner_id") == caller && r["request_id"] == request["requestId"];
         })) {
      return drawingDraftReply(kept["document"]);
    }
  }
  if (operation == "importHandoff") {
    const std::optional<Json> document = handedOffDrawing(payload);
    if (!document) return drawingRefusal("drawing.reconstruct.invalid_source");
    // A hand-off of a draft id that is taken (anyone's) is not a new draft.
    if (!selectRows(backend, kDrawingDrafts, [&](const Json& r) {
           return r["id"] == (*document)["documentId"];
         }).empty())
      return drawingRefusal("drawing.reconstruct.revision_conflict");
    // The handed-off document is stored as verified, with its own id and revision. It does not
    // pass through buildDrawingDocument, which would make new entities and hashes.
    keepDocumentDraft(backend, kDrawingDrafts, caller, *document, request["requestId"]);
    return drawingDraftReply(*document);
  }
  if (operation == "createDocument" || operation == "importSource") {
    DrawingEdit made;
    if (operation == "importSource") {
      made = importedDrawing(payload);
    } else if (!payload["features"].isArray() || payload["features"].empty() ||
               payload["units"] != Json("mm")) {
      // A missing or empty feature list and a unit other than millimetres share this refusal.
      made.refusal = "drawing.reconstruct.unknown_unit";
    } else {
      made.state.features = payload["features"];
    }
    if (made.refusal != nullptr) return drawingRefusal(made.refusal);
    // A new draft gets its own id and starts at revision 0; only the features or the import decide
    // its content.
    const BuiltDocument built = buildDrawingDocument(kit::uuidV4(), 0, made.state);
    if (built.refusal != nullptr) return drawingRefusal(built.refusal);
    keepDocumentDraft(backend, kDrawingDrafts, caller, built.document, request["requestId"]);
    return drawingDraftReply(built.document);
  }
  static const std::set<std::string, std::less<>> kEdits = {"setFeature", "setMetadata", "applyAnswer",
                                                            "bindGeometry", "correct"};
  static const std::set<std::string, std::less<>> kReads = {"solve", "analyze", "getQuestions", "validate"};
  if (!kEdits.contains(operation) && !kReads.contains(operation)) return drawingRefusal("tool.input.invalid");
  // An asked refusal comes before the draft is looked up, so a demo gets it even with an outdated
  // document. Creations have returned by now and are not affected.
  if (const char* asked = askedRefusal(payload)) return drawingRefusal(asked);
  const std::optional<Json> row = editedDrawingDraft(backend, request, caller);
  // A draft that does not exist, one that belongs to someone else and one at another revision all
  // give this same answer, so the reply does not tell which it was.
  if (!row) return drawingRefusal("drawing.reconstruct.revision_conflict");
  const Json& stored = (*row)["document"];
  // The stand-in solves and checks as it edits: the stored revision already answers these.
  if (kReads.contains(operation)) {
    // Only solve, and only when asked with exactly true, builds the solid for a preview. Reads
    // store nothing and leave the revision as it is.
    if (operation == "solve" && payload["preview3d"] == Json(true))
      return drawingDraftReply(stored, Json::object({{"preview3d", drawingPreviewOf(stored)}}));
    return drawingDraftReply(stored);
  }
  // The edit starts as the stored state with no refusal. The operations with a helper replace it
  // whole, while setFeature changes only the feature list inside it.
  DrawingEdit edit{drawingStateOf(stored)};
  if (operation == "applyAnswer") {
    edit = answeredDrawing(stored, payload);
  } else if (operation == "bindGeometry") {
    edit = boundDrawing(stored, payload);
  } else if (operation == "correct") {
    edit = correctedDrawing(stored, payload);
  } else if (operation == "setFeature") {
    const Json& feature = payload["feature"];
    if (!feature.isObject() || !feature["id"].isString())
      return drawingRefusal("drawing.reconstruct.invalid_dimension");
    kit::JsonArrayBuilder next;
    bool replaced = false;
    // A feature with the same id is replaced in its place, which keeps the order of the list; an
    // unknown id is added at the end. The new feature is taken whole, so a parameter it leaves out
    // is gone.
    for (const Json& existing : edit.state.features.elements()) {
      const bool same = existing["id"] == feature["id"];
      next.push(same ? feature : existing);
      replaced = replaced || same;
    }
    if (!replaced) next.push(feature);
    edit.state.features = std::move(next).build();
  } else {
    // setMetadata is the only edit left at this point, as the other four names in kEdits have
    // their own branch. A name added to that set without a branch would land here.
    edit = metadataDrawing(stored, payload);
  }
  if (edit.refusal != nullptr) return drawingRefusal(edit.refusal);
  // The whole document is made again from the edited state, so entities, status and hashes follow
  // the features. The id stays and the revision rises by one.
  const BuiltDocument built = buildDrawingDocument(std::string(stored["documentId"].asString()),
                                                   stored["revision"].asInt() + 1, edit.state);
  if (built.refusal != nullptr) return drawingRefusal(built.refusal);
  // The draft keeps the request id that created it, not the id of this edit. The lookup for
  // repeated creations depends on that.
  keepDocumentDraft(backend, kDrawingDrafts, caller, built.document, (*row)["request_id"]);
  return drawingDraftReply(built.document);
}

// Here problems go through refuse() instead of a refusal reply. The document is checked for
// precise export before its plate is read, and the outline before any file is made.
DrawingDelivery drawingDelivery(const Json& document) {
  try {
    if (!GeometryDocument::fromJson(document).canExportPrecise()) refuse("22023", "document not complete");
  } catch (const kit::FormatError& error) {
    refuse("22023", std::string("not a geometry document: ") + error.what());
  }
  const DrawingPlate plate = plateOfDocument(document);
  if (plate.outline.empty()) refuse("22023", "no outline");
  const auto file = [](const char* id, const char* name, const char* mime, std::string bytes) {
    return Json::object(
        {{"artifactId", id}, {"safeFileName", name}, {"mimeType", mime}, {"bytes", std::move(bytes)}});
  };
  DrawingDelivery delivery;
  delivery.files.push_back(file("drawing-dxf", "drawing.dxf", "application/dxf", plateDxf(plate)));
  const std::string title =
      "Talvaris - " + std::string(document["material"].isString() ? document["material"].asString() : "part");
  // The flat drawing does not depend on a solid: with one there are six files, without one only
  // the DXF, the PDF and the SVG, and sheetSolid then carries the reason.
  if (const std::optional<PlateSolid> solid = plateSolid(plate)) {
    delivery.files.push_back(file("solid-dxf", "sheet-metal-3d.dxf", "application/dxf", solidDxf(*solid)));
    delivery.files.push_back(file("solid-step", "sheet-metal.step", "model/step", solid->step));
    delivery.files.push_back(file("solid-stl", "sheet-metal.stl", "model/stl", solidStl(*solid)));
    delivery.sheetSolid = Json::object({{"status", "ok"}});
  } else {
    // With a thickness given, the code here asks for one part, whereas drawingPreviewOf reports an
    // invalid binding for the same plate.
    delivery.sheetSolid =
        Json::object({{"status", "unavailable"},
                      {"code", plate.thickness ? "drawing.reconstruct.solid_one_part_required"
                                               : "drawing.reconstruct.solid_thickness_required"}});
  }
  delivery.files.push_back(file("drawing-pdf", "drawing.pdf", "application/pdf", platePdf(plate, title)));
  delivery.files.push_back(file("drawing-svg", "drawing.svg", "image/svg+xml", plateSvg(plate)));
  return delivery;
}

namespace {

// What the reading proposes for the bracket's right end: an arc of 60 mm in place of the edge, with the
// sketch's stroke of that end (segments in source pixels, 4 px to the millimetre) and the outline's box.
Json bracketWithRoundedEnd(const Json& features, double width, double height) {
  // The plate's corner 0, 0 lies at pixel 40, 30, and every point below is converted by this
  // offset and scale.
  constexpr double kPx = 4, kLeft = 40, kTop = 30;
  const double radius = 60;
  // The sagitta is how far the arc rises above its chord. For a height of 100 it is 60 - sqrt(3600
  // - 2500), about 26.83. The height must not exceed twice the radius, or the root has no real
  // value.
  const double half = height / 2, sagitta = radius - std::sqrt(radius * radius - half * half);
  kit::JsonArrayBuilder stroke;
  // The stroke begins where the arc leaves the top edge, at 200 - 26.83 = 173.17 mm, or about
  // pixel 732.7. This is the point for i = 0, which is why the loop starts at 1.
  std::array<double, 2> last{kLeft + (width - sagitta) * kPx, kTop};
  for (int i = 1; i <= 16; ++i) {
    const double across = height * i / 16 - half;
    // Halfway, at i = 8, across is 0 and along comes to exactly 200, so the arc touches the
    // plate's right end at pixel 840, 230. At i = 16 it is back at 173.17 on the opposite edge.
    const double along = width - sagitta + std::sqrt(radius * radius - across * across) - (radius - sagitta);
    const std::array<double, 2> next{kLeft + along * kPx, kTop + (across + half) * kPx};
    stroke.push(Json::array({last[0], last[1], next[0], next[1]}));
    // Each segment starts where the one before ended, which keeps the sixteen pieces a connected
    // stroke.
    last = next;
  }
  // The first feature is taken to be the plate, so the list must not be empty and the outline has
  // to come first.
  const Json& plate = features[0];
  // The plate's own options are kept and the proposal is added to them. The bounds hold the box
  // twice: as 40, 30 with a size of 800 by 400, then as the corners 40, 30 and 840, 430.
  const Json options =
      kit::JsonObjectBuilder(plate["options"])
          .set("roundedEndCandidate", Json::object({{"edge", "right"}}))
          .set("arcRadiusProposal",
               Json::object(
                   {{"value", Json::object({{"value", radius}, {"unit", "mm"}})}, {"status", "proposed"}}))
          .set("candidateStrokePx", std::move(stroke).build())
          .set("candidateBoundsPx", Json::array({kLeft, kTop, width * kPx, height * kPx, kLeft, kTop,
                                                 kLeft + width * kPx, kTop + height * kPx}))
          .build();
  kit::JsonArrayBuilder next;
  next.push(kit::JsonObjectBuilder(plate).set("options", options).build());
  for (std::size_t i = 1; i < features.size(); ++i) next.push(features[i]);
  return std::move(next).build();
}

}  // namespace

// All six drafts belong to the demo owner and start at revision 0 under fixed ids, so a test can
// load them by name and get the same content in every new backend.
void seedDrawingDrafts(FakeBackend& backend) {
  const BuiltDocument plate =
      buildDrawingDocument(kDrawingDemoDraft, 0,
                           {.features = drawingPlateFeatures(
                                120, 80, {{15, 15, 8}, {105, 15, 8}, {105, 65, 8}, {15, 65, 8}}, true, false),
                            .material = Json("S235"),
                            .thickness = drawingValueRecord("thickness", 2)});
  const BuiltDocument bracket = buildDrawingDocument(
      kDrawingDemoBracket, 0,
      {.features = bracketWithRoundedEnd(
           drawingPlateFeatures(200, 100, {{40, 50, 12}, {160, 50, 12}}, false, false), 200, 100),
       .material = Json("DC01")});
  kit::JsonArrayBuilder rows;
  std::vector<Json> documents{plate.document, bracket.document};
  for (const auto& [id, state] : {std::pair{kDrawingDemoPattern, drawingHolePatternDemo()},
                                  std::pair{kDrawingDemoRoundedEnd, drawingRoundedEndDemo()},
                                  std::pair{kDrawingDemoSourceReview, drawingSourceReviewDemo()},
                                  std::pair{kDrawingDemoQuestions, drawingQuestionsDemo()}}) {
    // These four states are built by the same function as a user's edits. One that it refuses
    // stops the seeding with the draft's id and the code, before the table is set.
    const BuiltDocument built = buildDrawingDocument(id, 0, state);
    if (built.refusal != nullptr)
      throw kit::StateError(std::string("demo draft ") + id + ": " + built.refusal);
    documents.push_back(built.document);
  }
  // Saved a few minutes apart, as a person would have saved them.
  int minute = 0;
  // The order of the list sets the times: 09:00, 09:07 and so on up to 09:35 for the sixth draft.
  // The minute has to stay below 60, which leaves room for nine drafts at this spacing.
  for (const Json& document : documents) {
    char updatedAt[40];
    std::snprintf(updatedAt, sizeof updatedAt, "2026-12-01T09:%02d:00.000000Z", minute);
    minute += 7;
    // Seeded drafts carry no request id. A creation always has a UUID there, so it can never be
    // answered with one of these.
    rows.push(Json::object({{"id", document["documentId"]},
                            {"owner_id", demo::kOwnerId},
                            {"request_id", nullptr},
                            {"revision", document["revision"]},
                            {"document", document},
                            {"updated_at", updatedAt}}));
  }
  backend.setTable(kDrawingDrafts, std::move(rows).build());
}

}  // namespace talvaris::localbackend
