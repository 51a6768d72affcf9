// A host service for executor tests: it records each request and answers with its reply, fails with an
// issue, or holds the answer until the test completes it; and the outcome of a run's future as one word.
//
//   auto engine = std::make_shared<talvaris::testing::ScriptedService>();
//   engine->reply = kit::Json{{"ok", true}};
//   EXPECT_EQ(talvaris::testing::runOutcome(future), "sheet.failed");
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris::testing {

class ScriptedService final : public ToolExternalServicePort {
 public:
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override;

  kit::Json reply;
  std::optional<std::string> failure;  // set: a ToolExecutionFailure with this issue
  bool hold = false;
  std::vector<kit::Json> requests;
  std::deque<kit::Completer<kit::Json>> held;
};

// "pending", "ok", "cancelled", the first issue's code of a ToolExecutionFailure, or "error: " and the
// message of any other error.
std::string runOutcome(const kit::Future<kit::Json>& future);

}  // namespace talvaris::testing
