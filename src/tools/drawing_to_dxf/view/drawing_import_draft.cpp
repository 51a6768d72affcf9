// The import holder and the reconstruction's saved-project kind.
#include "src/tools/drawing_to_dxf/view/drawing_import_draft.h"

#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

// Lets a late decoding result be thrown away: each load takes the next value of a counter that
// clearing also advances, and it stores its drawing or error code only while that value is still
// current. Decoding is left to an importer, and the one built here answers with failed futures, so
// being unable to import reaches the holder the same way as a decoding error.
class UnsupportedImporter final : public DrawingImporter {
 public:
  kit::Future<std::optional<std::string>> pick() override {
    return kit::Future<std::optional<std::string>>::failed(
        std::make_exception_ptr(DrawingException("browser")));
  }
  kit::Future<Json> decode(std::string) override {
    return kit::Future<Json>::failed(std::make_exception_ptr(DrawingException("browser")));
  }
  bool available() const override { return false; }
};

}  // namespace

SavedDraftKind drawingDraftKind() {
  return SavedDraftKind{.toolKey = "drawing_to_dxf",
                        .serviceKey = kDrawingEngineKey,
                        .bodyKey = "document",
                        .requestLimit = std::chrono::milliseconds(kDraftRequestLimit)};
}

std::shared_ptr<DrawingImporter> createDrawingImporter() {
  return std::make_shared<UnsupportedImporter>();
}

kit::Future<bool> DrawingImportDraft::load(std::string bytes) {
  // The coroutine's own reference keeps the holder alive while decoding is pending, so the holder
  // must be owned by a shared_ptr.
  auto self = shared_from_this();
  const std::int64_t generation = ++generation_;
  error_.reset();
  std::optional<std::string> code;
  try {
    Json drawing = co_await importer_->decode(std::move(bytes));
    // Two loads started in a row hold 1 and 2; when the first resumes, generation_ is 2, so it
    // leaves the second's outcome alone.
    if (disposed_ || generation != generation_) co_return false;
    imported_ = std::move(drawing);
    co_return true;
  } catch (const DrawingException& failure) {
    code = failure.key();
  } catch (...) {
    code = "corrupt";
  }
  // A late failure must pass the same test, or it would show an error after a clear.
  if (disposed_ || generation != generation_) co_return false;
  error_ = code;
  co_return true;
}

void DrawingImportDraft::clear() {
  ++generation_;
  imported_.reset();
  error_.reset();
}

void DrawingImportDraft::dispose() {
  disposed_ = true;
  clear();
}

}  // namespace talvaris::drawing_to_dxf
