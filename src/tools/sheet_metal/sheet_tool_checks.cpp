// The sheet tool's checks of a run's input and output.
#include "src/tools/sheet_metal/sheet_tool_checks.h"

#include <algorithm>
#include <set>
#include <string>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/sheet_requests.h"

namespace talvaris::sheet_metal {

namespace {

using kit::Json;

// Decides whether a sheet run's input and output may be used, and turns delivered artifacts into
// export files. The two validate functions run checkInput and checkOutput through passes, where a
// thrown fault from a check or a reader becomes false. A delivery is tied together step by step:
// the document must belong to the specification, the file count must fit its formats, and each
// entry must match its descriptor, the file table and the entries before it. sheetExportFiles
// stands apart: it throws, and it leaves hashes, lengths and counts to validateSheetOutput.
struct SheetFileRow {
  std::string_view name;
  std::string_view mime;
  std::string_view format;  // the export format that allows it; empty: always
};

// A new export format needs a row here and its name in kSheetFormats; with only one of them, the
// format is refused or its file is.
constexpr SheetFileRow kSheetFiles[] = {{"part.dxf", "application/dxf", ""},
                                        {"part.step", "model/step", "step"},
                                        {"part.stl", "model/stl", "stl"},
                                        {"part.pdf", "application/pdf", "pdf"},
                                        {"part.svg", "image/svg+xml", "svg"},
                                        {"part.skp", "application/vnd.sketchup.skp", "skp"},
                                        {"specification.json", "application/json", ""},
                                        {"geometry.json", "application/json", ""}};

// "dxf_2d" has no row that names it in kSheetFiles, because part.dxf is allowed whatever the
// formats are.
constexpr std::string_view kSheetFormats[] = {"dxf_2d", "step", "stl", "pdf", "svg", "skp"};

// Thrown inside the checks; every fault ends as false.
struct CheckFault {};

// Ends the check at the first false condition. Call it only beneath passes, which does the
// catching.
void require(bool condition) {
  if (!condition) throw CheckFault{};
}

// A value that is not an object and a missing key are the same fault, so callers can go down level
// by level without testing first.
const Json& member(const Json& object, std::string_view key) {
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  require(value != nullptr);
  return *value;
}

const Json& objectMember(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  require(value.isObject());
  return value;
}

std::string textMember(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  require(value.isString());
  return std::string(value.asString());
}

// Takes 36 characters, the length of a UUID with its dashes, and only lower-case hex digits and
// "-".
bool isLowerHexId(std::string_view text) {
  return text.size() == 36 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
         });
}

// Versions 3 and 4: a list of distinct known formats that names "dxf_2d".
bool isDeliverableFormatList(const Json& formats) {
  if (!formats.isArray()) return false;
  // The views point into the strings of formats, which outlives the set. insert reports false for
  // a name already seen, so ["dxf_2d", "pdf", "pdf"] is refused at its third element.
  std::set<std::string_view> seen;
  for (const Json& format : formats.elements()) {
    if (!format.isString() || !isSheetExportFormat(format.asString()) ||
        !seen.insert(format.asString()).second)
      return false;
  }
  return seen.contains("dxf_2d");
}

void checkImport(const Json& payload) {
  const Json& consent = objectMember(payload, "consent");
  // Three members and three required names leave no room for another key; the size of 5 does the
  // same for source below.
  require(consent.size() == 3 && member(consent, "accepted") == Json(true) &&
          member(consent, "purpose") == Json("sheet.step_import") && member(consent, "version") == Json(1));
  const Json& source = objectMember(payload, "source");
  require(source.size() == 5 && member(source, "mimeType") == Json(kSheetStepMime));
  const std::string name = textMember(source, "safeFileName");
  // The SheetStepSource made from these bytes is dropped at once. It is built for what its
  // constructor refuses, such as the name "dir/a.step".
  const std::string bytes = kit::base64Decode(textMember(source, "bytesBase64"));
  (void)SheetStepSource(bytes, name);
  const Json& length = member(source, "byteLength");
  // intIfWithin gives an empty optional for a value that is no fitting integer, and an empty
  // optional equals no size, so a mistyped length fails here too.
  require(kit::json::intIfWithin(length) == static_cast<std::int64_t>(bytes.size()));
  require(member(source, "sha256") == Json(kit::sha256Hex(std::string_view(bytes))));
}

void checkInput(const Json& input) {
  const Json& request = objectMember(input, "request");
  const Json& payload = objectMember(request, "payload");
  // Read first because the revision and format checks below need it; an unreadable specification
  // throws and so refuses the whole input.
  const SheetSpecification spec = SheetSpecification::fromJson(objectMember(payload, "specification"));
  require(input.size() == 1);
  require(member(request, "apiVersion") == Json(1));
  const std::string operation = textMember(request, "operation");
  require(operation == "preview" || operation == "deliver" || operation == "import_step");
  require(isLowerHexId(textMember(request, "requestId")));
  const Json& revision = member(request, "expectedRevision");
  // The envelope repeats the revision, and it has to be the one inside the specification.
  require(kit::json::intIfWithin(revision) == spec.revision());
  // The hash covers the payload only, so the operation and the request id can differ without
  // changing it.
  require(member(request, "inputHash") == Json(toolInputHash(payload)));
  // Closes the payload to other keys: "specification" alone, or with the "source" and "consent"
  // that checkImport asks for by name.
  require(payload.size() == (operation == "import_step" ? 3u : 1u));
  // Only a delivery writes the listed formats, so a preview may still carry an unknown one.
  // Versions 1 and 2 are not held to the list rule.
  if (operation == "deliver") {
    const Json& version = spec.toJson()["schemaVersion"];
    if (version == Json(3) || version == Json(4))
      require(isDeliverableFormatList(spec.toJson()["exportFormats"]));
  }
  if (operation == "import_step") checkImport(payload);
}

// The number of files a delivery of the specification carries.
std::size_t expectedFileCount(const SheetSpecification& spec) {
  const Json& version = spec.toJson()["schemaVersion"];
  // The list already counts part.dxf as "dxf_2d", so 2 adds just the two JSON files: ["dxf_2d",
  // "pdf"] gives 2 + 2 = 4.
  if (version == Json(3) || version == Json(4)) return spec.toJson()["exportFormats"].size() + 2;
  // Older versions carry part.dxf and the two JSON files, which makes 3, and part.step as the
  // fourth when it is wanted.
  return spec.wantsStep() ? 4 : 3;
}

std::string decodedBytes(const Json& entry) {
  return kit::base64Decode(textMember(entry, "bytesBase64"));
}

// names and ids are shared by all entries of one delivery; the caller starts them empty and each
// call adds to them.
void checkEntry(const Json& entry, const SheetSpecification& spec, const geometry::GeometryDocument& document,
                std::set<std::string>& names, std::set<std::string>& ids) {
  const Json& descriptor = objectMember(entry, "descriptor");
  const std::optional<std::int64_t> length = kit::json::intIfWithin(member(descriptor, "byteLength"));
  // Must come before *length is read below.
  require(length.has_value());
  const ToolArtifactDescriptor checked({.artifactId = toolArtifactId(textMember(descriptor, "artifactId")),
                                        .safeFileName = textMember(descriptor, "safeFileName"),
                                        .mimeType = textMember(descriptor, "mimeType"),
                                        .sha256 = textMember(descriptor, "sha256"),
                                        .byteLength = *length});
  const std::string bytes = decodedBytes(entry);
  const std::string& name = checked.safeFileName();
  // Distinct names matter for the count: four different allowed files out of four possible ones
  // mean that none is missing.
  require(names.insert(name).second && ids.insert(checked.artifactId().value()).second);
  require(static_cast<std::int64_t>(bytes.size()) == checked.byteLength());
  require(kit::sha256Hex(std::string_view(bytes)) == checked.sha256());
  const std::optional<std::string_view> mime = sheetFileMime(name);
  // Three tests in one: the name is in the table, the descriptor has the table's type, and the
  // specification asks for that file.
  require(mime && *mime == checked.mimeType() && isSheetFileAllowed(name, spec.toJson()));
  if (name == "specification.json") {
    const Json stored = kit::json::parseStrict(bytes, "specification.json");
    // Compares hashes, not bytes, so a stored specification with its keys in another order still
    // matches.
    require(stored.isObject() && toolInputHash(stored) == toolInputHash(spec.toJson()));
  } else if (name == "geometry.json") {
    const geometry::GeometryDocument stored =
        geometry::GeometryDocument::fromJson(kit::json::parseStrict(bytes, "geometry.json"));
    // The stored geometry must be the same document as the one in the output, judged by its own
    // hash.
    require(stored.documentHash() == document.documentHash());
  }
}

void checkOutput(const Json& output) {
  const SheetSpecification spec = SheetSpecification::fromJson(objectMember(output, "specification"));
  const geometry::GeometryDocument document =
      geometry::GeometryDocument::fromJson(objectMember(output, "document"));
  const Json& partId = spec.toJson()["partId"];
  // A part and its document share one id, and the next line asks for the same revision; this stops
  // a document of another part or an older state.
  require(partId.isString() && document.documentId() == partId.asString());
  require(document.revision() == spec.revision());
  require(document.document()["producer"]["toolKey"] == Json("sheet_metal"));
  require(document.canExportPrecise());
  // A preview has no artifacts and is complete at this point. A delivery must also have its two
  // ids as text.
  if (!output.contains("artifacts")) return;
  (void)textMember(output, "resultId");
  (void)textMember(output, "operationId");
  const Json& artifacts = member(output, "artifacts");
  // The exact count is checked before any entry is decoded.
  require(artifacts.isArray() && artifacts.size() == expectedFileCount(spec));
  std::set<std::string> names;
  std::set<std::string> ids;
  for (const Json& entry : artifacts.elements()) checkEntry(entry, spec, document, names, ids);
}

template <class Check>
bool passes(Check check, const Json& value) {
  try {
    check(value);
    return true;
  } catch (...) {
    // Every fault of a check, a reader's included, is a refusal.
    return false;
  }
}

}  // namespace

std::optional<std::string_view> sheetFileMime(std::string_view safeFileName) {
  for (const SheetFileRow& row : kSheetFiles) {
    if (row.name == safeFileName) return row.mime;
  }
  return std::nullopt;
}

bool isSheetExportFormat(std::string_view format) {
  return std::find(std::begin(kSheetFormats), std::end(kSheetFormats), format) != std::end(kSheetFormats);
}

bool isSheetFileAllowed(std::string_view safeFileName, const Json& specification) {
  for (const SheetFileRow& row : kSheetFiles) {
    if (row.name != safeFileName) continue;
    if (row.format.empty()) return true;
    // Without a list of formats, only the files that need no format are allowed.
    const Json& formats = specification["exportFormats"];
    return formats.isArray() && std::any_of(formats.elements().begin(), formats.elements().end(),
                                            [&](const Json& format) { return format == Json(row.format); });
  }
  return false;
}

bool validateSheetInput(const Json& input) {
  return passes(checkInput, input);
}

bool validateSheetOutput(const Json& output) {
  return passes(checkOutput, output);
}

std::vector<ToolExportFile> sheetExportFiles(const Json& payload) {
  std::vector<ToolExportFile> files;
  const Json& artifacts = payload["artifacts"];
  // Output without artifacts, such as a preview's, is an error here and not an empty list.
  if (!artifacts.isArray()) throw kit::FormatError("sheet.artifact_mismatch");
  for (const Json& entry : artifacts.elements()) {
    const Json& descriptor = entry["descriptor"];
    if (!descriptor["safeFileName"].isString() || !descriptor["mimeType"].isString() ||
        !entry["bytesBase64"].isString()) {
      throw kit::FormatError("sheet.artifact_mismatch");
    }
    // The decoder returns a string, and the export file takes the same bytes as a byte vector.
    const std::string bytes = kit::base64Decode(entry["bytesBase64"].asString());
    files.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                       std::string(descriptor["mimeType"].asString()),
                       std::string(descriptor["safeFileName"].asString()));
  }
  return files;
}

}  // namespace talvaris::sheet_metal
