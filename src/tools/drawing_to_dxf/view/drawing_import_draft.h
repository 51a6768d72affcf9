// `DrawingImportDraft` holds a drawing file being imported; this platform's importer cannot choose or decode
// files and fails with "browser". `drawingDraftKind` names the reconstruction's saved projects in the engine
// ("drawing_engine": listDrafts, loadDraft; each request ends after 45 s) for the shared panel.
//
//   auto draft = std::make_shared<DrawingImportDraft>();  bool stored = co_await draft->load(bytes);
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/view/saved_draft_picker.h"

namespace talvaris::drawing_to_dxf {

inline constexpr std::chrono::seconds kDraftRequestLimit{45};

SavedDraftKind drawingDraftKind();

// The importer of a platform: the bytes of a chosen file (none when cancelled) and their decoding.
class DrawingImporter {
 public:
  virtual ~DrawingImporter() = default;
  virtual kit::Future<std::optional<std::string>> pick() = 0;
  virtual kit::Future<kit::Json> decode(std::string bytes) = 0;
  // Whether this platform can pick a file at all.
  virtual bool available() const { return true; }
};
// This platform's: both fail with DrawingException "browser".
std::shared_ptr<DrawingImporter> createDrawingImporter();

class DrawingImportDraft : public std::enable_shared_from_this<DrawingImportDraft> {
 public:
  explicit DrawingImportDraft(std::shared_ptr<DrawingImporter> importer = createDrawingImporter())
      : importer_(std::move(importer)) {}
  // True when its outcome (the drawing or the failure's code) is stored; false once cleared, disposed or
  // superseded meanwhile. Never fails.
  kit::Future<bool> load(std::string bytes);
  void clear();
  void dispose();
  const std::optional<kit::Json>& imported() const { return imported_; }
  const std::optional<std::string>& error() const { return error_; }
  const std::shared_ptr<DrawingImporter>& importer() const { return importer_; }

 private:
  std::shared_ptr<DrawingImporter> importer_;
  std::int64_t generation_ = 0;
  bool disposed_ = false;
  std::optional<kit::Json> imported_;
  std::optional<std::string> error_;
};

}  // namespace talvaris::drawing_to_dxf
