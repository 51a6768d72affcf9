// The preflight's formats and strict readers.
#include "src/tools/dxf_step_preflight/preflight_model.h"

#include <cmath>
#include <set>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/hashed_base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/filled_text.h"
#include "kit/text/case_mapping.h"
#include "kit/text/char_category.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"

namespace talvaris::dxf_step_preflight {

namespace {

using kit::Json;

// Ends a check by throwing PreflightFailure with a short code such as "files" or "invalidOutput".
// [[noreturn]] lets decodeOr end on a call to it without a return value.
[[noreturn]] void fail(const char* code) {
  throw PreflightFailure(code);
}

// Hands back the same reference it was given, so the result lives only as long as the caller's
// document.
const Json& listOf(const Json& value) {
  if (!value.isArray()) fail("invalidOutput");
  return value;
}

// Both bounds are inclusive. The isfinite test also refuses NaN and the infinities, so a range of
// -HUGE_VAL to HUGE_VAL means "any finite number".
bool isNumberWithin(const Json& value, double min, double max) {
  if (!value.isNumber()) return false;
  const double x = value.asDouble();
  return std::isfinite(x) && x >= min && x <= max;
}

// A string of 1 to `max` UTF-16 code units.
bool isText(const Json& value, std::size_t max) {
  if (!value.isString()) return false;
  // Counted in UTF-16 units, so a character outside the basic plane takes two of the `max`.
  const std::size_t length = kit::text::utf16Length(value.asString());
  return length >= 1 && length <= max;
}

// The value's kind has to be integer; a number held as another kind fails even when it is whole.
bool isIntegerWithin(const Json& value, std::int64_t min, std::int64_t max) {
  if (value.kind() != Json::Kind::integer) return false;
  const std::int64_t n = value.asInt();
  return n >= min && n <= max;
}

// Exactly 64 lowercase hex digits; uppercase ones are refused.
bool isSha256(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool isSha256(const Json& value) {
  return value.isString() && isSha256(value.asString());
}

// Length of padded base64: four characters for each started group of three bytes, so 1 and 3 bytes
// give 4 characters and 4 bytes give 8. Callers range-check `bytes` first, so a negative or huge
// length never gets here.
std::size_t base64LengthOf(std::int64_t bytes) {
  return static_cast<std::size_t>(4 * ((bytes + 2) / 3));
}

bool isOneOf(const Json& value, std::initializer_list<std::string_view> allowed) {
  if (!value.isString()) return false;
  for (std::string_view a : allowed) {
    if (value.asString() == a) return true;
  }
  return false;
}

// An equal count plus the presence of each listed key rules out extra keys. This holds only while
// `keys` names no key twice.
bool hasExactlyKeys(const Json& object, std::initializer_list<std::string_view> keys) {
  if (!object.isObject() || object.size() != keys.size()) return false;
  for (std::string_view key : keys) {
    if (!object.contains(key)) return false;
  }
  return true;
}

// Points into the static table of preflightKinds(), so the result stays valid; null for an unknown
// key.
const PreflightKind* kindOf(std::string_view key) {
  for (const PreflightKind& kind : preflightKinds()) {
    if (kind.key == key) return &kind;
  }
  return nullptr;
}

bool validLayerName(const Json& value) {
  if (!value.isString()) return false;
  const std::string_view name = value.asString();
  // The length limit counts code points, not bytes, so a name of 255 accented letters still fits.
  if (kit::text::isBlank(name) || kit::text::codePointLength(name) > 255) return false;
  for (char c : name) {
    // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would be
    // negative there, compare below 0x20 and be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// Turns a base64 format error into a PreflightFailure with the caller's code, so the input reader
// can say "files" and the export reader "invalidOutput". Other exceptions pass through.
std::string decodeOr(std::string_view text, const char* code) {
  try {
    return kit::base64Decode(text);
  } catch (const kit::FormatError&) {
    fail(code);
  }
}

// The source-object check of one kind (input reader steps 4.1 to 4.4).
void checkInputSource(const Json& source, std::string_view kind) {
  if (!source.isObject()) fail("files");
  // The exact key set is settled before any field is read. A missing or extra key is reported as
  // "fileName", just like a bad name.
  if (!hasExactlyKeys(source, {"safeFileName", "byteLength", "sha256", "bytesBase64"}) ||
      !source["safeFileName"].isString() ||
      !validPreflightFileName(source["safeFileName"].asString(), kind)) {
    fail("fileName");
  }
  const Json& length = source["byteLength"];
  // Has to come before base64LengthOf, which relies on a bounded positive length.
  if (!isIntegerWithin(length, 1, kPreflightFileLimit)) fail("fileLimit");
  const Json& text = source["bytesBase64"];
  // Comparing the text's length first refuses a mismatched text without decoding it.
  if (!text.isString() || text.asString().size() != base64LengthOf(length.asInt())) fail("files");
  const std::string bytes = decodeOr(text.asString(), "files");
  // The decoded size still needs its own check: four base64 characters can hold 1, 2 or 3 bytes,
  // so a declared length of 2 with 3 real bytes passes the test above and fails here.
  if (static_cast<std::int64_t>(bytes.size()) != length.asInt() || !source["sha256"].isString() ||
      kit::sha256Hex(std::string_view(bytes)) != source["sha256"].asString()) {
    fail("files");
  }
}

// Extra keys in an issue are tolerated, unlike in the input's source objects.
void checkIssue(const Json& issue) {
  if (!issue.isObject() || !isText(issue["code"], 80) || !isText(issue["detail"], 2048) ||
      !isOneOf(issue["severity"], {"info", "warning", "error"})) {
    fail("invalidOutput");
  }
}

// A report has to carry each of these keys, though its value may be null. The "_unit" ending
// decides the type checkMetrics expects, so a new key with that ending is read as text.
constexpr std::string_view kMetricKeys[] = {
    "dxf_unit",      "step_unit",    "dxf_holes",           "step_holes",
    "thickness_mm",  "tolerance_mm", "outline_distance_mm", "dxf_only_mm2",
    "step_only_mm2", "applied_x_mm", "applied_y_mm"};

void checkMetrics(const Json& metrics) {
  if (!metrics.isObject()) fail("invalidOutput");
  // Presence is checked apart from the values: an absent key fails, while a key set to null passes
  // the loop below.
  for (std::string_view key : kMetricKeys) {
    if (!metrics.contains(key)) fail("invalidOutput");
  }
  for (std::string_view key : kMetricKeys) {
    const Json& value = metrics[key];
    if (value.isNull()) continue;
    const bool unit = key.ends_with("_unit");
    // Units are texts of 1 to 16 UTF-16 units. The rest, hole counts included, may be any finite
    // number.
    if (unit ? !isText(value, 16) : !isNumberWithin(value, -HUGE_VAL, HUGE_VAL)) fail("invalidOutput");
  }
}

// Looks up one source per known kind and holds its name to that kind's extensions, so a "step"
// source named "a.dxf" fails. Here the digest is checked for its form only, as there are no bytes
// to hash.
void checkReportSources(const Json& sources) {
  if (!sources.isObject()) fail("invalidOutput");
  for (const PreflightKind& kind : preflightKinds()) {
    const Json& source = sources[kind.key];
    if (!source.isObject() || !source["name"].isString() ||
        !validPreflightFileName(source["name"].asString(), kind.key) || !isSha256(source["sha256"]) ||
        !isIntegerWithin(source["bytes"], 1, kPreflightFileLimit)) {
      fail("invalidOutput");
    }
  }
}

// Nesting is layers, polygons, rings, points. The point total runs across all layers, so the point
// limit bounds the whole preview rather than one ring or layer.
void checkPreview(const Json& preview) {
  const Json& layers = listOf(preview["layers"]);
  if (layers.size() > 4) fail("invalidOutput");
  std::set<std::string> seen;
  std::size_t total = 0;
  for (const Json& layer : layers.elements()) {
    // The id test runs first, so asString() sees a string; insert() then returns false in `second`
    // for a repeated id.
    if (!layer.isObject() || !isOneOf(layer["id"], {"dxf", "step", "dxf_only", "step_only"}) ||
        !seen.insert(std::string(layer["id"].asString())).second) {
      fail("invalidOutput");
    }
    const Json& polygons = listOf(layer["polygons"]);
    if (polygons.size() > 3000) fail("invalidOutput");
    for (const Json& polygon : polygons.elements()) {
      if (!polygon.isArray() || polygon.empty() || polygon.size() > 3000) fail("invalidOutput");
      for (const Json& ring : polygon.elements()) {
        if (!ring.isArray()) fail("invalidOutput");
        total += ring.size();
        // A ring repeats its first point at the end, so the smallest one, a triangle, has 4
        // points.
        if (ring.size() < 4 || total > kPreflightPointLimit) fail("invalidOutput");
        for (const Json& point : ring.elements()) {
          if (!point.isArray() || point.size() != 2 || !isNumberWithin(point[0], -1e6, 1e6) ||
              !isNumberWithin(point[1], -1e6, 1e6)) {
            fail("invalidOutput");
          }
        }
        // Closing is compared exactly, without a tolerance. The size check above guarantees that
        // both points exist.
        const Json& first = ring[0];
        const Json& last = ring[ring.size() - 1];
        if (first[0].asDouble() != last[0].asDouble() || first[1].asDouble() != last[1].asDouble())
          fail("invalidOutput");
      }
    }
  }
  // Both "dxf" and "step" layers are required, the difference layers are optional. One layer may
  // have no polygons, but the preview as a whole needs at least one point.
  if (seen.count("dxf") == 0 || seen.count("step") == 0 || total == 0) fail("invalidOutput");
}

void checkReport(const Json& report) {
  // The range 1 to 1 accepts just the integer 1.
  if (!report.isObject() || !isIntegerWithin(report["schemaVersion"], 1, 1) ||
      !isOneOf(report["status"], {"match", "different", "uncertain", "blocked"}) ||
      !isText(report["summary"], 1024) || !isText(report["profile_version"], 100) ||
      !isNumberWithin(report["curve_tolerance_mm"], 0.000001, 0.005) || !report["previewOmitted"].isBool()) {
    fail("invalidOutput");
  }
  // The options in a report meet the same rules as those of an input.
  if (!validPreflightOptions(preflightObject(report["options"]))) fail("invalidOutput");
  const Json& issues = listOf(report["issues"]);
  if (issues.size() > 1024) fail("invalidOutput");
  for (const Json& issue : issues.elements()) checkIssue(issue);
  checkMetrics(report["metrics"]);
  checkReportSources(report["sources"]);
  // A missing preview and a null one are treated alike, and both are accepted whatever
  // previewOmitted says.
  const Json* preview = report.find("preview");
  if (preview == nullptr || preview->isNull()) return;
  // A preview contradicts a blocked status or a true previewOmitted, so either one fails the
  // report.
  if (report["status"].asString() == "blocked" || report["previewOmitted"].asBool()) fail("invalidOutput");
  checkPreview(preflightObject(*preview));
}

// An artifact's safe name: [a-zA-Z0-9][a-zA-Z0-9._-]{0,127}, without "..".
bool isArtifactName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string_view::npos) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && (i == 0 || (c != '.' && c != '_' && c != '-'))) return false;
  }
  return true;
}

// What one expected export has to look like; `ending` is matched against the end of its safe file
// name, case-sensitively.
struct ReportFile {
  std::string_view artifactId;
  std::string_view mimeType;
  std::string_view ending;
};
constexpr ReportFile kReportFiles[] = {{"report-pdf", "application/pdf", ".pdf"},
                                       {"report-csv", "text/csv", ".csv"}};

// Checks and decodes the artifacts in one pass and returns them in the order of the output, not of
// kReportFiles.
std::vector<ToolExportFile> readExports(const Json& output) {
  if (!output.isObject() || !isText(output["resultId"], 80) || !isText(output["operationId"], 80))
    fail("invalidOutput");
  const Json& artifacts = listOf(output["artifacts"]);
  // Two entries, each a known id and none repeated, mean exactly one PDF and one CSV.
  if (artifacts.size() != 2) fail("invalidOutput");
  std::vector<ToolExportFile> files;
  std::set<std::string> seen;
  std::int64_t total = 0;
  for (const Json& entry : artifacts.elements()) {
    const Json& descriptor = preflightObject(preflightObject(entry)["descriptor"]);
    const Json& id = descriptor["artifactId"];
    const Json& mime = descriptor["mimeType"];
    if (!id.isString() || !mime.isString()) fail("invalidOutput");
    const ReportFile* file = nullptr;
    for (const ReportFile& f : kReportFiles) {
      if (f.artifactId == id.asString()) file = &f;
    }
    if (file == nullptr || file->mimeType != mime.asString() ||
        !seen.insert(std::string(id.asString())).second)
      fail("invalidOutput");
    const Json& name = descriptor["safeFileName"];
    if (!name.isString() || !isArtifactName(name.asString()) || !name.asString().ends_with(file->ending))
      fail("invalidOutput");
    const Json& length = descriptor["byteLength"];
    const Json& text = entry["bytesBase64"];
    if (!isIntegerWithin(length, 1, kPreflightReportLimit) || !text.isString() ||
        text.asString().size() != base64LengthOf(length.asInt())) {
      fail("invalidOutput");
    }
    // The limit applies to each file and to their sum: two files of 60% of it pass one by one but
    // fail together. The sum is tested before the second text is decoded.
    total += length.asInt();
    if (total > kPreflightReportLimit) fail("invalidOutput");
    const std::string bytes = decodeOr(text.asString(), "invalidOutput");
    if (static_cast<std::int64_t>(bytes.size()) != length.asInt() || !descriptor["sha256"].isString() ||
        kit::sha256Hex(std::string_view(bytes)) != descriptor["sha256"].asString()) {
      fail("invalidOutput");
    }
    // substr() stops at the end of the data, so a file shorter than five bytes simply compares
    // unequal.
    if (file->artifactId == "report-pdf" && std::string_view(bytes).substr(0, 5) != "%PDF-")
      fail("invalidOutput");
    files.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::string(mime.asString()),
                       std::string(name.asString()));
  }
  return files;
}

}  // namespace

// The static array outlives the returned span. Its order, dxf then step, is the order in which
// sources are checked and returned.
std::span<const PreflightKind> preflightKinds() {
  static const PreflightKind kinds[] = {{"dxf", {"dxf"}}, {"step", {"step", "stp"}}};
  return kinds;
}

// Accepts a bare file name of up to 120 code points with one of the kind's extensions. Surrounding
// whitespace, control or format characters, slashes, backslashes and ".." are refused, as is an
// unknown kind.
bool validPreflightFileName(std::string_view name, std::string_view kind) {
  const PreflightKind* k = kindOf(kind);
  if (k == nullptr || !kit::text::isValidUtf8(name) || kit::text::trim(name) != name ||
      kit::text::codePointLength(name) > 120 ||
      kit::text::containsCategory(
          name, {kit::text::Category::control, kit::text::Category::format, kit::text::Category::surrogate,
                 kit::text::Category::lineSeparator, kit::text::Category::paragraphSeparator}) ||
      name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) {
    return false;
  }
  const std::string lower = kit::text::toLower(name);
  const std::size_t length = kit::text::utf16Length(name);
  for (std::string_view extension : k->extensions) {
    // The length test demands something before the dot: ".dxf" has 4 units, not more than 3 + 1,
    // and fails, while "a.dxf" has 5 and passes. Matching uses the lowercased name, so "A.DXF"
    // passes too.
    if (length > extension.size() + 1 && lower.ends_with("." + std::string(extension))) return true;
  }
  return false;
}

PreflightSource::PreflightSource(std::string name, std::string bytes)
    : PreflightSource(std::move(name), std::make_shared<const std::vector<std::string>>(
                                           std::vector<std::string>{std::move(bytes)})) {}

// Shares the chunk list instead of copying it; the pointer must not be null.
PreflightSource::PreflightSource(std::string name, std::shared_ptr<const std::vector<std::string>> chunks)
    : name_(std::move(name)), chunks_(std::move(chunks)) {
  // Reads the member because the parameter has already been moved from.
  for (const std::string& chunk : *chunks_) size_ += static_cast<std::int64_t>(chunk.size());
}

// Builds a fresh joined copy on each call, so large files cost their full size again.
std::string PreflightSource::bytes() const {
  std::string joined;
  joined.reserve(static_cast<std::size_t>(size_));
  for (const std::string& chunk : *chunks_) joined += chunk;
  return joined;
}

// Encodes and hashes the chunks in one pass, without joining them first. The digest is written by
// the callback, so the text has to be made before the object is built. The four keys are exactly
// those checkInputSource demands.
Json PreflightSource::toJson() const {
  std::string sha256;
  Json text = kit::json::filledText(
      kit::base64EncodedSize(static_cast<std::size_t>(size_)),
      [this, &sha256](char* out) { sha256 = kit::base64EncodeToHashing(*chunks_, out); });
  return kit::JsonObjectBuilder()
      .set("safeFileName", name_)
      .set("byteLength", size_)
      .set("sha256", std::move(sha256))
      .set("bytesBase64", std::move(text))
      .build();
}

// Applies the name and size rules of checkInputSource before anything is encoded, with the same
// codes. The name comes first, and an empty file counts as "fileLimit".
std::optional<std::string> PreflightSource::issue(std::string_view kind) const {
  if (!validPreflightFileName(name_, kind)) return "fileName";
  if (size_ == 0 || size_ > kPreflightFileLimit) return "fileLimit";
  return std::nullopt;
}

// These defaults have to keep passing validPreflightOptions, so a change to its keys or ranges
// needs a matching change here.
Json defaultPreflightOptions() {
  return kit::JsonObjectBuilder()
      .set("assumed_dxf_unit", "")
      .set("dxf_layers", Json::array())
      .set("step_plane", "xy")
      .set("alignment", "origin")
      .set("rotation_deg", 0)
      .set("offset_x_mm", 0)
      .set("offset_y_mm", 0)
      .set("tolerance_mm", 0.05)
      .build();
}

bool validPreflightOptions(const Json& options) {
  if (!hasExactlyKeys(options, {"assumed_dxf_unit", "dxf_layers", "step_plane", "alignment", "rotation_deg",
                                "offset_x_mm", "offset_y_mm", "tolerance_mm"})) {
    return false;
  }
  if (!isOneOf(options["assumed_dxf_unit"], {"", "mm", "cm", "m", "in"}) ||
      !isOneOf(options["step_plane"], {"xy", "xz", "yz"}) ||
      !isOneOf(options["alignment"], {"origin", "center"})) {
    return false;
  }
  const Json& rotation = options["rotation_deg"];
  // Leaves 0, 90, 180 and 270; 360 is out of range.
  if (!isIntegerWithin(rotation, 0, 270) || rotation.asInt() % 90 != 0) return false;
  if (!isNumberWithin(options["offset_x_mm"], -100000, 100000) ||
      !isNumberWithin(options["offset_y_mm"], -100000, 100000) ||
      !isNumberWithin(options["tolerance_mm"], 0.01, 1)) {
    return false;
  }
  const Json& layers = options["dxf_layers"];
  if (!layers.isArray() || layers.size() > 20) return false;
  std::set<std::string> lowered;
  for (const Json& layer : layers.elements()) {
    if (!validLayerName(layer)) return false;
    lowered.insert(kit::text::toLower(layer.asString()));
  }
  // Layer names must differ by more than case: "Cut" and "CUT" both lower to "cut", leaving one
  // entry for two layers, which fails.
  return lowered.size() == layers.size();
}

// Assembles the document without checking it: a bad name, size or option surfaces only when
// readPreflightInput reads the result. The keys must match that reader's exact sets.
Json makePreflightInput(const PreflightSource& dxf, const Json& options, const PreflightSource& step) {
  return kit::JsonObjectBuilder()
      .set("schemaId", kPreflightInputSchema)
      .set("schemaVersion", 1)
      .set("sources", kit::JsonObjectBuilder().set("dxf", dxf.toJson()).set("step", step.toJson()).build())
      .set("options", options)
      .set("consent", kit::JsonObjectBuilder()
                          .set("accepted", true)
                          .set("purpose", kPreflightCapability)
                          .set("version", 1)
                          .build())
      .build();
}

// Checks in a fixed order, and the first failure decides the code: schema and options give
// "options", then consent, then the files. A wrong schemaVersion is therefore reported as
// "options".
std::vector<std::pair<std::string, Json>> readPreflightInput(const Json& input) {
  if (!hasExactlyKeys(input, {"schemaId", "schemaVersion", "sources", "options", "consent"}) ||
      input["schemaId"] != Json(std::string_view(kPreflightInputSchema)) ||
      !isIntegerWithin(input["schemaVersion"], 1, 1) || !input["options"].isObject() ||
      !validPreflightOptions(input["options"])) {
    fail("options");
  }
  const Json& consent = input["consent"];
  if (!hasExactlyKeys(consent, {"accepted", "purpose", "version"}) || consent["accepted"] != Json(true) ||
      consent["purpose"] != Json(std::string_view(kPreflightCapability)) ||
      !isIntegerWithin(consent["version"], 1, 1)) {
    fail("consent");
  }
  const Json& sources = input["sources"];
  if (!sources.isObject() || sources.size() != 2) fail("files");
  std::vector<std::pair<std::string, Json>> read;
  for (const PreflightKind& kind : preflightKinds()) {
    const Json& source = sources[kind.key];
    checkInputSource(source, kind.key);
    // Pairs come out as dxf, then step, whatever the order in the input. The source is handed on
    // still in base64; the bytes decoded for the check are dropped.
    read.emplace_back(std::string(kind.key), source);
  }
  return read;
}

// Returns its argument, so a check can wrap a lookup in the middle of an expression, as
// readExports does for the descriptor.
const Json& preflightObject(const Json& value, const char* code) {
  if (!value.isObject()) fail(code);
  return value;
}

// Returning normally means the report was accepted. Callers see no exception type but
// PreflightFailure.
void readPreflightReport(const Json& report) {
  try {
    checkReport(report);
  } catch (const PreflightFailure&) {
    // This handler has to stand before the catch-all, which would otherwise replace the failure's
    // own code.
    throw;
  } catch (...) {
    fail("invalidOutput");
  }
}

// Gives back the decoded files, or throws PreflightFailure; one bad artifact rejects the whole
// output, so no partial list is returned.
std::vector<ToolExportFile> readPreflightExports(const Json& output) {
  try {
    return readExports(output);
  } catch (const PreflightFailure&) {
    throw;
  } catch (...) {
    fail("invalidOutput");
  }
}

}  // namespace talvaris::dxf_step_preflight
