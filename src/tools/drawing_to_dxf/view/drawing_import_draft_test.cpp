// The import holder: this platform cannot import, and a clear wins over a late decode.
#include "src/tools/drawing_to_dxf/view/drawing_import_draft.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::Json;

TEST(DrawingImportDraft, ThisPlatformCannotImportAndAClearWins) {
  kit::ManualEventLoop loop;
  auto draft = std::make_shared<DrawingImportDraft>();
  kit::Future<bool> stored = draft->load("bytes");
  loop.runUntilIdle();
  ASSERT_TRUE(stored.isReady());
  EXPECT_TRUE(stored.value());
  EXPECT_EQ(draft->error(), "browser");
  // The review shows its honest "not available here" text for it.
  EXPECT_EQ(failureMessageKey(std::make_exception_ptr(DrawingException(*draft->error()))),
            "sourceImportUnavailable");

  // A load cleared before the importer answers stores nothing.
  struct Slow final : DrawingImporter {
    kit::Completer<Json> decoded;
    kit::Future<std::optional<std::string>> pick() override {
      return kit::Future<std::optional<std::string>>::ready(std::nullopt);
    }
    kit::Future<Json> decode(std::string) override { return decoded.future(); }
  };
  auto slow = std::make_shared<Slow>();
  auto pending = std::make_shared<DrawingImportDraft>(slow);
  kit::Future<bool> late = pending->load("bytes");
  pending->clear();
  slow->decoded.complete(Json::object({{"drawing", 1}}));
  loop.runUntilIdle();
  ASSERT_TRUE(late.isReady());
  EXPECT_FALSE(late.value());
  EXPECT_FALSE(pending->imported());
}

TEST(DrawingDraftKind, TheReconstructionsProjects) {
  const SavedDraftKind kind = drawingDraftKind();
  EXPECT_EQ(kind.toolKey, "drawing_to_dxf");
  EXPECT_EQ(kind.serviceKey, kDrawingEngineKey);
  EXPECT_EQ(kind.bodyKey, "document");
  EXPECT_EQ(kind.requestLimit, std::chrono::milliseconds(45000));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
