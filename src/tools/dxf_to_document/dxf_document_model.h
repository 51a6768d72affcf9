// The DXF-to-document request and the SVG check: `validateDxfInput` refuses a run input that may not
// leave the device, `validateDxfSvg` an SVG that may not be shown or saved. Both throw (kit::FormatError or
// the error of the reader that refused) and never say which rule failed; the tool turns any throw into one
// issue code. `makeDxfRunInput` builds the request the editor sends.
//
//   kit::Json input = makeDxfRunInput("preview", requestId, source, settings);
//   validateDxfInput(input);                 // throws when refused
//   validateDxfSvg(bytes);                   // throws when refused
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris::dxf_to_document {

inline constexpr std::int64_t kDxfFileLimit = 10485760;
inline constexpr std::int64_t kDxfSvgLimit = 20971520;
inline constexpr const char* kDxfToolKey = "dxf_to_document";
inline constexpr const char* kDxfEngineKey = "dxf_document_engine";
inline constexpr const char* kDxfExportCapability = "dxf.document_export";
inline constexpr const char* kDxfInputSchema = "dxf_to_document.input";
inline constexpr const char* kDxfOutputSchema = "dxf_to_document.output";
inline constexpr const char* kDxfProductVersion = "0.1.1";

// One chosen drawing: a lower-case UUID of its own, an unmodifiable copy of its bytes and their SHA-256.
class DxfSource {
 public:
  DxfSource(std::string id, std::string name, std::string bytes);
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::string& bytes() const { return *bytes_; }
  const std::string& sha256() const { return sha256_; }

 private:
  std::string id_;
  std::string name_;
  std::shared_ptr<const std::string> bytes_;
  std::string sha256_;
};

// {"request": {apiVersion 1, operation, requestId, inputHash, payload}} with the payload {sourceRef
// {sourceId, revision 1}, sourceHash, settings} and, for "inspect", the file as "bytesBase64".
kit::Json makeDxfRunInput(std::string_view operation, std::string_view requestId, const DxfSource& source,
                          const kit::Json& settings);

// The unit a DXF $INSUNITS code names: 1 "in", 2 "ft", 4 "mm", 5 "cm", 6 "m"; none for any other.
std::optional<std::string> dxfUnitOfCode(const kit::Json& code);

void validateDxfInput(const kit::Json& input);
void validateDxfSvg(std::string_view bytes);

}  // namespace talvaris::dxf_to_document
