// What the sheet tool's tests build on: a part of each schema version, its geometry document as the engine
// sends it, and a delivery output with its files (tests only).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal::testing {

// Version 1: the blank's form; version 2 with STEP; versions 3 and 4 a constructed 120 by 80 rectangle with
// one hole and the export formats given.
inline kit::Json sheetPart(int version, std::vector<std::string> formats = {"dxf_2d"}) {
  if (version <= 2) {
    kit::JsonObjectBuilder part;
    part.set("schemaVersion", version)
        .set("partId", kTestPartId)
        .set("revision", 3)
        .set("name", "Plate")
        .set("outer", kit::Json{{"kind", "rectangle"}, {"width", 120}, {"height", 80}})
        .set("cuts", kit::Json::array({kit::Json{{"id", "cut_h1"},
                                                 {"kind", "circle"},
                                                 {"x", 30},
                                                 {"y", 40},
                                                 {"width", 10},
                                                 {"height", 10},
                                                 {"rotation", 0}}}))
        .set("material", "S235")
        .set("thickness", 2)
        .set("quantity", 1);
    if (version == 2) {
      kit::JsonArrayBuilder list;
      for (const std::string& f : formats) list.push(f);
      part.set("importedProfile", nullptr).set("exportFormats", std::move(list).build());
    }
    return part.build();
  }
  kit::JsonArrayBuilder list;
  for (const std::string& f : formats) list.push(f);
  return with(
      constructed(version, outerShape("rectangle", 120, 80), {cutShape("cut_h1", "circle", 10, 10, 30, 40)}),
      "exportFormats", std::move(list).build());
}

// The engine's geometry document of a part: its id and revision, made by the sheet tool, precise.
inline kit::Json sheetDocument(const kit::Json& part) {
  namespace g = talvaris::geometry::testing;
  kit::Json document = g::edited(g::baseDocument(), "documentId", part["partId"]);
  document = g::edited(document, "revision", part["revision"]);
  const std::int64_t revision = part["revision"].asInt();
  document = g::edited(document, "parentRevision", revision > 0 ? kit::Json(revision - 1) : kit::Json());
  document = g::edited(document, "producer.toolKey", kit::Json("sheet_metal"));
  return g::sealed(document);
}

struct SheetTestFile {
  std::string name;
  std::string mime;
  std::string bytes;
};

// The files a delivery of `part` carries: part.dxf, the formats' files, specification.json, geometry.json.
inline std::vector<SheetTestFile> sheetFiles(const kit::Json& part) {
  std::vector<SheetTestFile> files{{"part.dxf", "application/dxf", "0\nEOF\n"}};
  const kit::Json& formats = part["exportFormats"];
  if (formats.isArray()) {
    for (const kit::Json& format : formats.elements()) {
      if (format == kit::Json("step")) files.push_back({"part.step", "model/step", "ISO-10303-21;"});
      if (format == kit::Json("stl")) files.push_back({"part.stl", "model/stl", "solid part"});
      if (format == kit::Json("pdf")) files.push_back({"part.pdf", "application/pdf", "%PDF-1.4"});
      if (format == kit::Json("svg")) files.push_back({"part.svg", "image/svg+xml", "<svg/>"});
    }
  }
  files.push_back({"specification.json", "application/json", kit::json::compact(part)});
  files.push_back({"geometry.json", "application/json", kit::json::compact(sheetDocument(part))});
  return files;
}

inline kit::Json artifactEntry(const SheetTestFile& file, std::string id = "") {
  if (id.empty()) id = file.name;
  return kit::Json{{"descriptor", kit::Json{{"artifactId", id},
                                            {"safeFileName", file.name},
                                            {"mimeType", file.mime},
                                            {"sha256", kit::sha256Hex(std::string_view(file.bytes))},
                                            {"byteLength", static_cast<std::int64_t>(file.bytes.size())}}},
                   {"bytesBase64", kit::base64Encode(std::string_view(file.bytes))}};
}

// The output of a delivery of `part` with `files`.
inline kit::Json deliveryOutput(const kit::Json& part, const std::vector<SheetTestFile>& files) {
  kit::JsonArrayBuilder artifacts;
  for (const SheetTestFile& file : files) artifacts.push(artifactEntry(file));
  return kit::Json{{"specification", part},
                   {"document", sheetDocument(part)},
                   {"resultId", "22222222-2222-4222-8222-222222222222"},
                   {"operationId", "11111111-1111-4111-8111-111111111111"},
                   {"isDurable", true},
                   {"artifacts", std::move(artifacts).build()}};
}

}  // namespace talvaris::sheet_metal::testing
