// GeometryDocument: the validated, frozen geometry document ("talvaris.geometry_document" version 1) that
// the drawing, photo and sheet-metal tools receive from their engines and send back. fromJson freezes the
// JSON (nesting at most 40 levels, finite numbers, UTF-8 texts), checks every member and both content
// hashes (the document this thread accepted last, held as the same node, is taken without checking again),
// and fails with a kit::FormatError whose message is a "geometry." code:
//   geometry.invalid_json, geometry.nesting_limit, geometry.invalid_document, geometry.duplicate_id,
//   geometry.false_complete, geometry.invalid_document_schema, geometry.hash_mismatch.
//
//   const auto doc = talvaris::geometry::GeometryDocument::fromJson(reply["document"]);
//   if (doc.canExportPrecise()) ...   // complete, no questions, entities, units "mm"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris::geometry {

inline constexpr std::string_view kGeometrySchemaId = "talvaris.geometry_document";
inline constexpr int kGeometryMaxDepth = 40;

class GeometryDocument {
 public:
  static GeometryDocument fromJson(const kit::Json& json);

  // The frozen document (kit::Json is immutable: nothing can change it).
  const kit::Json& document() const { return document_; }
  std::string_view documentId() const { return document_["documentId"].asString(); }
  std::int64_t revision() const { return document_["revision"].asInt(); }
  std::string_view documentHash() const { return document_["documentHash"].asString(); }
  std::string_view geometryHash() const { return document_["geometryHash"].asString(); }
  std::string_view status() const { return document_["status"].asString(); }
  const kit::Json& entities() const { return document_["entities"]; }
  const kit::Json& questions() const { return document_["questions"]; }
  // Complete, no questions, at least one entity and units "mm": the condition of the precise export.
  bool canExportPrecise() const;

 private:
  explicit GeometryDocument(kit::Json document) : document_(std::move(document)) {}
  kit::Json document_;
};

// The freezing check: the same value when every level is at most kGeometryMaxDepth below `value` (else
// "geometry.nesting_limit", checked before the kind), every real is finite and every text and name is
// UTF-8 (else "geometry.invalid_json").
kit::Json freezeGeometryJson(const kit::Json& value, int depth = 0);

// toolInputHash of the document without its documentHash member.
std::string geometryDocumentHash(const kit::Json& document);
// toolInputHash of {"units": units or null, "entities": the entities' {kind, role, geometry} objects sorted
// by their canonical texts in UTF-16 code-unit order}: entity ids and order do not count.
std::string geometryContentHash(const kit::Json& document);

}  // namespace talvaris::geometry
