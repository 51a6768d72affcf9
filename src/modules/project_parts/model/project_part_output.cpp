// The tool-result snapshot reader and its identifier patterns.
#include "src/modules/project_parts/model/project_part_output.h"

#include <set>

#include "kit/core/errors.h"
#include "kit/text/utf8.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_parts {
namespace {

// Checks a tool-result snapshot member by member and gives back a copy of it, or throws at the
// first broken rule. parseProjectPartOutput tests the common members, then branches on
// schemaVersion to the two hashes and specification or to checkModel and checkSourceData, and last
// walks the file manifest while adding up the sizes. The small character tests serve the public
// identifier checks, which the candidate reader shares in part. outputFiles makes no checks of its
// own and expects a snapshot that has already passed.
bool isLowerAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool isAlnum(char c) {
  return isLowerAlnum(c) || (c >= 'A' && c <= 'Z');
}
// Refusing empty text matters to isPartProductVersion: in "1..2" the middle part is empty and must
// not count as a number.
bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// [A-Za-z0-9][A-Za-z0-9!#$&^_.+-]{0,126}
bool isMimeToken(std::string_view text) {
  // The first character is held to a stricter set than the rest, so a token cannot start with
  // punctuation. The empty test also has to come before front().
  if (text.empty() || text.size() > 127 || !isAlnum(text.front())) return false;
  for (char c : text.substr(1)) {
    if (isAlnum(c)) continue;
    if (std::string_view("!#$&^_.+-").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Takes the pointer that find returns, so one call covers both a missing key and a wrong kind.
// Callers rely on it before they dereference.
bool isInteger(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer;
}
bool isText(const kit::Json* value) {
  return value != nullptr && value->isString();
}
bool hasHash(const kit::Json& object, std::string_view key) {
  const kit::Json* value = object.find(key);
  return isText(value) && isPartHash(value->asString());
}

// Never returns, so code after a failed check can rely on the condition without an else or a
// return.
[[noreturn]] void fail(const char* message) {
  throw kit::FormatError(message);
}

void checkModel(const kit::Json& value) {
  const kit::Json model = partObject(value);
  const kit::Json* schema = model.find("schemaId");
  const kit::Json* version = model.find("schemaVersion");
  const kit::Json* documentId = model.find("documentId");
  const kit::Json* revision = model.find("revision");
  // The count of 6 matches the six members tested here, so an additional key is refused; the
  // snapshot around the model does keep unknown keys. Each pointer is tested before it is read, so
  // the order inside the condition matters.
  if (model.size() != 6 || !isText(schema) || schema->asString() != "talvaris.geometry_document" ||
      !isInteger(version) || version->asInt() != 1 || !isText(documentId) ||
      !projects::isProjectUuid(documentId->asString()) || !isInteger(revision) || revision->asInt() < 0 ||
      !hasHash(model, "documentHash") || !hasHash(model, "geometryHash"))
    fail("Invalid project result model");
}

void checkSourceData(const kit::Json* value) {
  // A missing key and an explicit null differ: the first is refused, the second means that there
  // is no source data and is accepted by the next line.
  if (value == nullptr) fail("Invalid project result source data");
  if (value->isNull()) return;
  const kit::Json* kind = value->find("kind");
  const kit::Json* version = value->find("schemaVersion");
  const kit::Json* data = value->find("value");
  if (!value->isObject() || value->size() != 3 || !isText(kind) || !isPartToolKey(kind->asString()) ||
      !isInteger(version) || version->asInt() < 1 || data == nullptr || !data->isObject())
    fail("Invalid project result source data");
}

}  // namespace

bool isPartToolKey(std::string_view text) {
  if (text.empty() || text.size() > 64 || text.front() < 'a' || text.front() > 'z') return false;
  for (char c : text.substr(1))
    if (!isLowerAlnum(c) && c != '_' && c != '.' && c != '-') return false;
  return true;
}

// Splits the text by position instead of using a regular expression. For "2.4.1-rc.1" the suffix
// starts at 5, the core is "2.4.1", its dots are at 1 and 3, and the tail is "rc.1".
bool isPartProductVersion(std::string_view text) {
  if (text.size() > kProductVersionLimit) return false;
  const std::size_t suffix = text.find_first_of("-+");
  const std::string_view core = text.substr(0, suffix);
  // The dots are searched in the core only, so those in the tail are not counted. Without a
  // suffix, the core is the whole text.
  const std::size_t first = core.find('.');
  const std::size_t second = first == std::string_view::npos ? first : core.find('.', first + 1);
  if (second == std::string_view::npos) return false;
  if (!isDigits(core.substr(0, first)) || !isDigits(core.substr(first + 1, second - first - 1)) ||
      !isDigits(core.substr(second + 1)))
    return false;
  if (suffix == std::string_view::npos) return true;
  const std::string_view tail = text.substr(suffix + 1);
  if (tail.empty()) return false;
  // A plus sign is not allowed inside the tail, so "1.0.0-a+b" is refused although either sign may
  // start a suffix.
  for (char c : tail)
    if (!isAlnum(c) && c != '.' && c != '-') return false;
  return true;
}

// Capital hexadecimal digits are refused, so one hash has one spelling and can be compared as
// text.
bool isPartHash(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool isPartArtifactId(std::string_view text) {
  if (text.empty() || text.size() > 128) return false;
  for (char c : text)
    if (!isAlnum(c) && c != '_' && c != '-') return false;
  return true;
}

bool isPartSafeFileName(std::string_view text) {
  if (text.empty() || !kit::text::isValidUtf8(text) || kit::text::utf16Length(text) > kOutputFileNameLimit ||
      text.find("..") != std::string_view::npos)
    return false;
  for (char c : text) {
    // Where char is signed, the bytes of a non-ASCII letter are negative; without the cast they
    // would count as below 0x20 and such names would be refused.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

bool isPartMimeType(std::string_view text) {
  // Splits at the first slash. In "a/b/c" the second half is "b/c", and isMimeToken refuses it
  // because a slash is not in its set.
  const std::size_t slash = text.find('/');
  return slash != std::string_view::npos && isMimeToken(text.substr(0, slash)) &&
         isMimeToken(text.substr(slash + 1));
}

kit::Json partObject(const kit::Json& value) {
  if (!value.isObject()) fail("Invalid project result object");
  return value;
}

kit::Json parseProjectPartOutput(const kit::Json& value) {
  const kit::Json snapshot = partObject(value);
  const kit::Json* schema = snapshot.find("schemaVersion");
  const kit::Json* sourceKey = snapshot.find("sourceKey");
  const kit::Json* resultId = snapshot.find("resultId");
  const kit::Json* productVersion = snapshot.find("productVersion");
  const kit::Json* retained = snapshot.find("retainedBytes");
  const kit::Json* files = snapshot.find("files");
  // At least one file is required, and the upper limit on their number also bounds the sum below.
  if (!isInteger(schema) || (schema->asInt() != 1 && schema->asInt() != 2) || !isText(sourceKey) ||
      !isPartToolKey(sourceKey->asString()) || !isText(resultId) ||
      !projects::isProjectUuid(resultId->asString()) || !isText(productVersion) ||
      !isPartProductVersion(productVersion->asString()) || !isInteger(retained) || retained->asInt() < 1 ||
      files == nullptr || !files->isArray() || files->empty() || files->size() > kOutputFileLimit)
    fail("Invalid project result snapshot");
  if (schema->asInt() == 1) {
    const kit::Json* specification = snapshot.find("specification");
    if (specification == nullptr || !specification->isObject() || !hasHash(snapshot, "documentHash") ||
        !hasHash(snapshot, "geometryHash"))
      fail("Invalid legacy project result");
  } else {
    checkModel(snapshot["model"]);
    // Passed as a pointer so that checkSourceData can tell a missing key from a null one.
    checkSourceData(snapshot.find("sourceData"));
  }
  std::set<std::string_view> artifacts;
  std::set<std::string_view> names;
  std::int64_t total = 0;
  for (const kit::Json& item : files->elements()) {
    const kit::Json file = partObject(item);
    const kit::Json* artifactId = file.find("artifactId");
    const kit::Json* name = file.find("safeFileName");
    const kit::Json* mime = file.find("mimeType");
    const kit::Json* length = file.find("byteLength");
    // The five members tested make up the whole entry, so an additional key is refused. insert
    // gives false for a repeat, so neither an artifact id nor a name may occur twice; names differ
    // by case.
    if (file.size() != 5 || !isText(artifactId) || !isPartArtifactId(artifactId->asString()) ||
        !isText(name) || !isPartSafeFileName(name->asString()) || !isText(mime) ||
        !isPartMimeType(mime->asString()) || !hasHash(file, "sha256") || !isInteger(length) ||
        length->asInt() < 1 || length->asInt() > kOutputFileByteLimit ||
        !artifacts.insert(artifactId->asString()).second || !names.insert(name->asString()).second)
      fail("Invalid project result file");
    // Cannot overflow: 16 files of at most 33554432 bytes add up to 536870912.
    total += length->asInt();
  }
  // The sum must match exactly: files of 100 and 50 bytes need a retainedBytes of 150.
  if (total != retained->asInt()) fail("Invalid result size");
  return snapshot;
}

// Reads the members without testing them, so it must be given only what parseProjectPartOutput
// returned.
std::vector<ProjectPartOutputFile> outputFiles(const kit::Json& snapshot) {
  std::vector<ProjectPartOutputFile> files;
  for (const kit::Json& file : snapshot["files"].elements())
    files.push_back(ProjectPartOutputFile{
        .artifactId = ToolArtifactId::require(file["artifactId"].asString(), "artifactId"),
        .safeFileName = std::string(file["safeFileName"].asString()),
        .mimeType = std::string(file["mimeType"].asString()),
        .sha256 = std::string(file["sha256"].asString()),
        .byteLength = file["byteLength"].asInt()});
  return files;
}

}  // namespace talvaris::project_parts
