// The sheet engine's request envelopes and the STEP source they carry: sheetRequest ("preview",
// "deliver") and sheetImportRequest ("import_step"), each {"request": envelope} with a new request id, the
// specification's revision and the payload's input hash. pickSheetStep lets the user choose a STEP file
// through the host's file dialog.
//
//   const kit::Json input = sheetRequest("preview", spec);        // the run controller's input
//   const SheetStepSource source(bytes, "plate.step");            // "sheet.invalid_step_source" if unfit
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace kit {
class FilePicker;
}

namespace talvaris::sheet_metal {

inline constexpr std::size_t kSheetStepByteLimit = 2097152;
inline constexpr std::string_view kSheetStepMime = "model/step";

// A STEP file to import: a simple name ending .step or .stp (any case) and 1 to 2 MiB of bytes.
class SheetStepSource {
 public:
  // A kit::FormatError "sheet.invalid_step_source" for an unfit name or size.
  SheetStepSource(std::string bytes, std::string safeFileName);

  const std::string& safeFileName() const { return safeFileName_; }
  const std::string& bytes() const { return bytes_; }
  // {safeFileName, mimeType, byteLength, sha256, bytesBase64}.
  kit::Json toJson() const;

 private:
  std::string bytes_;
  std::string safeFileName_;
};

// Whether the name is one a STEP source may carry.
bool isSheetStepName(std::string_view name);

// The import's consent block: {accepted: true, purpose: "sheet.step_import", version: 1}.
kit::Json sheetConsent();

// {"request": envelope} of a "preview" or "deliver" with the payload {specification}.
kit::Json sheetRequest(std::string_view operation, const SheetSpecification& specification);
// {"request": envelope} of an "import_step" with the payload {specification, source, consent}.
kit::Json sheetImportRequest(const SheetSpecification& specification, const SheetStepSource& source);

// An operation the platform does not offer (the desktop's STEP picker).
class SheetUnsupportedError : public kit::Error {
 public:
  using kit::Error::Error;
};

// The chosen STEP file through the host's open dialog (STEP filter), or none when the user cancels. Without
// a dialog it fails at once with a SheetUnsupportedError "sheet.import_unavailable"; a file over 2 MiB
// (not read past the limit) or with an unfit name fails with "sheet.invalid_step_source".
kit::Future<std::optional<SheetStepSource>> pickSheetStep(std::shared_ptr<kit::FilePicker> picker);

}  // namespace talvaris::sheet_metal
