// The sheet engine's request envelopes.
#include "src/tools/sheet_metal/sheet_requests.h"

#include <algorithm>
#include <cctype>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/os/file_picker.h"
#include "kit/os/picked_file_reader.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::sheet_metal {

namespace {

// Builds the JSON envelopes for the sheet engine and checks the STEP file that an import carries.
// The two request functions only assemble a payload; envelope() then adds the operation, a new id,
// the revision and a hash of that payload. The SheetStepSource constructor throws for an unfit
// name or size, so toJson() encodes without checking again. A file picked in the dialog ends in
// the same constructor and so meets the same rules as one built from bytes in code.
std::string lowered(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, so each char goes through unsigned char first.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The length of a ".step" or ".stp" ending (any case), else 0.
std::size_t stepSuffixLength(std::string_view name) {
  // The name must be longer than the ending: a bare ".step" has no stem and yields 0.
  if (name.size() > 5 && lowered(name.substr(name.size() - 5)) == ".step") return 5;
  if (name.size() > 4 && lowered(name.substr(name.size() - 4)) == ".stp") return 4;
  return 0;
}

// The hash is taken from the same payload that is stored beside it, so the payload has to be
// complete before this call.
kit::Json envelope(std::string_view operation, const SheetSpecification& specification, kit::Json payload) {
  return kit::Json{{"request", kit::JsonObjectBuilder()
                                   .set("apiVersion", 1)
                                   .set("operation", operation)
                                   .set("requestId", newOperationRequestId())
                                   .set("expectedRevision", specification.revision())
                                   .set("inputHash", toolInputHash(payload))
                                   .set("payload", payload)
                                   .build()}};
}

}  // namespace

bool isSheetStepName(std::string_view name) {
  const std::size_t suffix = stepSuffixLength(name);
  // The search covers the whole name, ending included: "a..step" has the stem "a.", which the
  // character check alone would let through.
  if (name.find("..") != std::string_view::npos || suffix == 0) return false;
  const std::size_t stem = name.size() - suffix;
  // The stem: a letter or digit, then at most 114 letters, digits, "_", "." or "-".
  if (stem < 1 || stem > 115 || !std::isalnum(static_cast<unsigned char>(name[0]))) return false;
  // Slashes and spaces are not in the set, so a path such as "dir/plate.step" fails here.
  return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(stem), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
  });
}

SheetStepSource::SheetStepSource(std::string bytes, std::string safeFileName)
    : bytes_(std::move(bytes)), safeFileName_(std::move(safeFileName)) {
  // Tests the members, because the initialisers have already moved the parameters away.
  if (!isSheetStepName(safeFileName_) || bytes_.empty() || bytes_.size() > kSheetStepByteLimit)
    throw kit::FormatError("sheet.invalid_step_source");
}

// Length and hash describe the raw bytes, not the longer base64 text.
kit::Json SheetStepSource::toJson() const {
  return kit::JsonObjectBuilder()
      .set("safeFileName", safeFileName_)
      .set("mimeType", kSheetStepMime)
      .set("byteLength", static_cast<std::int64_t>(bytes_.size()))
      .set("sha256", kit::sha256Hex(std::string_view(bytes_)))
      .set("bytesBase64", kit::base64Encode(std::string_view(bytes_)))
      .build();
}

kit::Json sheetConsent() {
  return kit::Json{{"accepted", true}, {"purpose", "sheet.step_import"}, {"version", 1}};
}

kit::Json sheetRequest(std::string_view operation, const SheetSpecification& specification) {
  return envelope(operation, specification, kit::Json{{"specification", specification.toJson()}});
}

// Source and consent are part of the payload, so the input hash covers both.
kit::Json sheetImportRequest(const SheetSpecification& specification, const SheetStepSource& source) {
  return envelope("import_step", specification,
                  kit::JsonObjectBuilder()
                      .set("specification", specification.toJson())
                      .set("source", source.toJson())
                      .set("consent", sheetConsent())
                      .build());
}

namespace {

// The picker is held by value, so the coroutine keeps it alive across both waits.
kit::Future<std::optional<SheetStepSource>> pickWith(std::shared_ptr<kit::FilePicker> picker) {
  kit::OpenFileOptions options{.filters = {{"STEP", {"step", "stp"}}}};
  std::optional<kit::PickedFile> file = co_await picker->pickFileToOpen(std::move(options));
  if (!file) co_return std::nullopt;
  // Copied out first, because the whole file is moved into the reader on the next line.
  std::string name = file->name;
  std::optional<std::string> bytes = co_await kit::readPickedFile(std::move(*file), kSheetStepByteLimit);
  // Shares its code with the constructor, so callers handle one failure for every unfit file.
  if (!bytes) throw kit::FormatError("sheet.invalid_step_source");
  co_return SheetStepSource(std::move(*bytes), std::move(name));
}

}  // namespace

kit::Future<std::optional<SheetStepSource>> pickSheetStep(std::shared_ptr<kit::FilePicker> picker) {
  // This function is no coroutine, so a plain throw would hit the caller directly; the failed
  // future delivers the error the same way as later failures.
  if (!picker) {
    return kit::Future<std::optional<SheetStepSource>>::failed(
        std::make_exception_ptr(SheetUnsupportedError("sheet.import_unavailable")));
  }
  return pickWith(std::move(picker));
}

}  // namespace talvaris::sheet_metal
