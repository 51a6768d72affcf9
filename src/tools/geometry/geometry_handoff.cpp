// The hand-off check.
#include "src/tools/geometry/geometry_handoff.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"

namespace talvaris::geometry {

namespace {

using kit::Json;

// The code becomes the exception's message. Callers rely on this never returning: they dereference
// iterators and read members right after a failed check would have called it.
[[noreturn]] void failHandoff(const char* code) {
  throw kit::FormatError(code);
}

// 1 to 128 characters of letters, digits, ".", "_" and "-", first a letter or digit, no "..".
bool isSafeName(std::string_view name) {
  // Compares ASCII ranges directly, so the locale has no influence and bytes above 127 are
  // refused.
  const auto alnum = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  // The empty test must come first, because front() on an empty view is undefined.
  if (name.empty() || name.size() > 128 || !alnum(name.front())) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(),
                     [&](char c) { return alnum(c) || c == '.' || c == '_' || c == '-'; });
}

}  // namespace

// Checks run from the outside in: the manifest's shape, each listed file against its entry, the
// geometry file's own content, and last the manifest's claims about that document.
GeometryHandoff GeometryHandoff::verify(const Json& raw, const HandoffFiles& files) {
  // This local value must outlive the loop: `entries` points into it and `names` holds views of
  // its texts.
  const Json manifest = freezeGeometryJson(raw);
  if (manifest["schemaId"] != Json("talvaris.geometry_handoff") || manifest["schemaVersion"] != Json(1) ||
      !manifest["geometry"].isObject() || !manifest["pdf"].isObject() || !manifest["resources"].isArray()) {
    failHandoff("geometry.invalid_handoff_schema");
  }
  std::vector<const Json*> entries = {&manifest["geometry"], &manifest["pdf"]};
  for (const Json& resource : manifest["resources"].elements()) entries.push_back(&resource);
  std::set<std::string_view> names;
  for (const Json* entry : entries) {
    if (!entry->isObject()) failHandoff("geometry.invalid_handoff_schema");
    const Json& name = (*entry)["name"];
    // The failed insert catches a repeated name, so one file cannot serve as both geometry and
    // pdf.
    if (!name.isString() || !isSafeName(name.asString()) || !names.insert(name.asString()).second) {
      failHandoff("geometry.handoff_artifact_mismatch");
    }
    const auto file = files.find(name.asString());
    if (file == files.end() || file->second.empty()) failHandoff("geometry.handoff_artifact_mismatch");
    // The kind is checked before the value, so a length written as a real or a text is refused.
    const Json& length = (*entry)["byteLength"];
    if (length.kind() != Json::Kind::integer ||
        length.asInt() != static_cast<std::int64_t>(file->second.size())) {
      failHandoff("geometry.handoff_artifact_mismatch");
    }
    const Json& sha = (*entry)["sha256"];
    if (!sha.isString() || sha.asString() != kit::sha256Hex(file->second))
      failHandoff("geometry.handoff_artifact_mismatch");
  }
  // No end() check is needed: the loop above has already found this name in `files`.
  const std::vector<std::uint8_t>& bytes = files.find(manifest["geometry"]["name"].asString())->second;
  const Json parsed = kit::json::parseStrict(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "geometry file");
  if (!parsed.isObject()) failHandoff("geometry.invalid_document");
  GeometryDocument document = GeometryDocument::fromJson(parsed);
  // Ties the manifest to the document, since a valid file of another revision would pass every
  // check above. Comparing as Json makes a revision given as the text "3" a mismatch with the
  // number 3.
  if (manifest["documentId"] != Json(document.documentId()) ||
      manifest["revision"] != Json(document.revision()) ||
      manifest["documentHash"] != Json(document.documentHash())) {
    failHandoff("geometry.handoff_document_mismatch");
  }
  return GeometryHandoff(std::move(document));
}

// Builds the manifest that verify reads, with lengths and hashes taken from `files`. An empty file
// gets an entry with byteLength 0 here, but verify refuses it.
kit::Json geometryHandoffManifest(const GeometryDocument& document, const std::string& geometryName,
                                  const std::string& pdfName, const HandoffFiles& files) {
  const auto entry = [&](const std::string& name) {
    const auto file = files.find(name);
    if (file == files.end()) throw kit::FormatError("hand-off file missing: " + name);
    return Json::object({{"name", name},
                         {"byteLength", static_cast<std::int64_t>(file->second.size())},
                         {"sha256", kit::sha256Hex(file->second)}});
  };
  kit::JsonArrayBuilder resources;
  for (const auto& [name, bytes] : files) {
    // The two main files are skipped because verify refuses a name listed twice.
    if (name != geometryName && name != pdfName) resources.push(entry(name));
  }
  return Json::object({{"schemaId", "talvaris.geometry_handoff"},
                       {"schemaVersion", 1},
                       {"geometry", entry(geometryName)},
                       {"pdf", entry(pdfName)},
                       {"resources", std::move(resources).build()},
                       {"documentId", document.documentId()},
                       {"revision", document.revision()},
                       {"documentHash", document.documentHash()}});
}

}  // namespace talvaris::geometry
