// The sheet designer's launch service: what it tells the designer, its context stamp and its return.
#include "src/tools/platform/launch/sheet_launch_service.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::sheet_metal {
namespace {

// Plays the host for the launch service: a counter serves as the context stamp and a list catches
// the returned ids. The first service checks that the stamp, the specification and the return
// action are passed through; a second one without specification or stamp checks the null answer
// and the refusal of a cancelled run. The loop is run after each call that gives a future, before
// that future is read.
TEST(SheetLaunchService, HandsTheSpecificationTheStampAndTheReturnOn) {
  kit::ManualEventLoop loop;
  int epoch = 1;
  std::vector<ToolResultId> returned;
  const SheetSpecification spec = SheetSpecification::blank();
  SheetLaunchService launch(
      spec, [&epoch] { return std::to_string(epoch); },
      [&returned](ToolResultId resultId) {
        returned.push_back(std::move(resultId));
        return kit::Future<void>::ready();
      });
  EXPECT_EQ(launch.contextStamp(), "1");
  epoch = 2;
  // The stamp is asked for anew on each call, so a change on the host's side shows at once.
  EXPECT_EQ(launch.contextStamp(), "2");
  auto answer = launch.invoke(kit::Json::object(), ToolRunContext{});
  loop.runUntilIdle();
  EXPECT_EQ(answer.value()["specification"], spec.toJson());
  auto attached = launch.attachResult(ToolResultId::require("r-1"));
  loop.runUntilIdle();
  EXPECT_FALSE(attached.hasError());
  ASSERT_EQ(returned.size(), 1u);
  EXPECT_EQ(returned[0], "r-1");

  SheetLaunchService fresh(std::nullopt, {}, [](ToolResultId) { return kit::Future<void>::ready(); });
  auto none = fresh.invoke(kit::Json::object(), ToolRunContext{});
  loop.runUntilIdle();
  EXPECT_TRUE(none.value()["specification"].isNull());
  ToolRunContext cancelled;
  cancelled.cancellation = std::make_shared<ToolCancellationToken>();
  cancelled.cancellation->cancel();
  auto refused = fresh.invoke(kit::Json::object(), cancelled);
  loop.runUntilIdle();
  EXPECT_TRUE(refused.hasError());
}

}  // namespace
}  // namespace talvaris::sheet_metal
