// The DXF/STEP preflight's formats and their strict readers: the tool input (both files in Base64 with
// their SHA-256), the comparison options, the server's report with its outline preview, and the tool
// output with its two report files. Every reader is all-or-nothing and refuses with one PreflightFailure
// code ("options", "consent", "files", "fileLimit", "fileName" or "invalidOutput").
//
//   PreflightSource dxf("plate.dxf", bytes);
//   kit::Json input = makePreflightInput(dxf, defaultPreflightOptions(), step);
//   auto sources = readPreflightInput(input);          // {"dxf": {...}, "step": {...}}
//   std::vector<ToolExportFile> files = readPreflightExports(output);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_files.h"

namespace talvaris::dxf_step_preflight {

inline constexpr std::int64_t kPreflightFileLimit = 8388608;
inline constexpr std::int64_t kPreflightReportLimit = 4194304;
inline constexpr std::size_t kPreflightPointLimit = 12000;
inline constexpr const char* kPreflightInputSchema = "dxf_step_preflight.input";
inline constexpr const char* kPreflightOutputSchema = "dxf_step_preflight.output";
inline constexpr const char* kPreflightCapability = "dxf_step.compare";

// A refusal of a reader; what() is the code.
class PreflightFailure : public std::runtime_error {
 public:
  explicit PreflightFailure(const std::string& code) : std::runtime_error(code) {}
  std::string code() const { return what(); }
};

// A source kind and its extensions, in the fixed order dxf, step.
struct PreflightKind {
  std::string_view key;
  std::vector<std::string_view> extensions;
};
std::span<const PreflightKind> preflightKinds();

// One picked file: its name as the picker reports it and an unmodifiable copy of its bytes, kept in the
// chunks the picker's stream delivered (the input's Base64 and SHA-256 run over them, never a joined copy).
class PreflightSource {
 public:
  PreflightSource(std::string name, std::string bytes);
  PreflightSource(std::string name, std::shared_ptr<const std::vector<std::string>> chunks);
  const std::string& name() const { return name_; }
  std::int64_t size() const { return size_; }
  // The bytes joined (a copy).
  std::string bytes() const;
  // {safeFileName, byteLength, sha256, bytesBase64}.
  kit::Json toJson() const;
  // "fileName" when the name fails the check of `kind`, "fileLimit" for 0 or more than 8 MiB, else none.
  std::optional<std::string> issue(std::string_view kind) const;

 private:
  std::string name_;
  std::shared_ptr<const std::vector<std::string>> chunks_;
  std::int64_t size_ = 0;
};

// The file-name check of a kind ("dxf" or "step").
bool validPreflightFileName(std::string_view name, std::string_view kind);

// The form's starting options: "", [], "xy", "origin", 0, 0, 0, 0.05.
kit::Json defaultPreflightOptions();
// The options check; never throws.
bool validPreflightOptions(const kit::Json& options);

// The input object; the options are used unchanged.
kit::Json makePreflightInput(const PreflightSource& dxf, const kit::Json& options,
                             const PreflightSource& step);
// The source objects by kind, dxf first.
std::vector<std::pair<std::string, kit::Json>> readPreflightInput(const kit::Json& input);

// The server's report; "invalidOutput" on any violation.
void readPreflightReport(const kit::Json& report);
// The two report files of a tool output, in artifact order; "invalidOutput" on any violation.
std::vector<ToolExportFile> readPreflightExports(const kit::Json& output);
// The value when it is a JSON object, else a PreflightFailure with `code`.
const kit::Json& preflightObject(const kit::Json& value, const char* code = "invalidOutput");

}  // namespace talvaris::dxf_step_preflight
