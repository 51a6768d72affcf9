// The launch intent read from the host's address, the launch and help services, and the order the
// external service registry keeps.
#include "src/tools/platform/sdk/tool_launch_services.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {
namespace {

// Checks how addresses become launch intents, how the launch and help services treat cancelled
// runs, and how the registry orders its services. The service tests create a ManualEventLoop first
// and run it until idle before they read an answer that should succeed. Counters and captured
// variables show whether a callback really ran.
TEST(ContractLaunchIntentTest, OnlyUsableQueryValuesCount) {
  struct Case {
    const char* name;
    const char* address;
    std::optional<std::string> type;
    const char* mode;
  };
  // Each case spoils at most one part, and the other must keep its value or default. In the last
  // one "%5F" has to be decoded to "_" before the match, as the pattern allows no percent sign.
  const Case cases[] = {
      {"type and draft", "/tools/contracts_b2b?contractType=pl.civil.mandate&mode=draft", "pl.civil.mandate",
       "draft"},
      {"blank", "https://app.test/x?mode=blank", std::nullopt, "blank"},
      {"no query", "https://app.test/", std::nullopt, "draft"},
      {"an empty address", "", std::nullopt, "draft"},
      {"another country's type", "/t?contractType=de.civil.mandate", std::nullopt, "draft"},
      {"capitals in the type", "/t?contractType=pl.Civil", std::nullopt, "draft"},
      {"an unknown mode", "/t?contractType=pl.business.b2b_services&mode=final", "pl.business.b2b_services",
       "draft"},
      {"an encoded type", "/t?contractType=pl.employment.fixed%5Fterm", "pl.employment.fixed_term", "draft"},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, since all of them share the same two expectations.
    SCOPED_TRACE(c.name);
    const ContractLaunchIntent intent = ContractLaunchIntent::fromUri(c.address);
    EXPECT_EQ(intent.contractType, c.type);
    EXPECT_EQ(intent.mode, c.mode);
  }
  // A default intent carries its missing type as an explicit null.
  EXPECT_EQ(ContractLaunchIntent{}.toJson(), (kit::Json{{"contractType", nullptr}, {"mode", "draft"}}));
}

TEST(ContractLaunchServiceTest, AnswersTheIntentAndItsStampUntilCancelled) {
  kit::ManualEventLoop loop;
  int epoch = 1;
  ContractLaunchService launch(
      [&epoch] { return std::to_string(epoch); },
      [] { return std::string("/tools/contracts_b2b?contractType=pl.civil.mandate"); });
  EXPECT_EQ(launch.contextStamp(), "1");
  // The lambda holds epoch by reference, so a second stamp of "2" proves that the stamp is taken
  // on each call and not stored.
  epoch = 2;
  EXPECT_EQ(launch.contextStamp(), "2");
  auto answer = launch.invoke(kit::Json::object(), ToolRunContext{});
  loop.runUntilIdle();
  EXPECT_EQ(answer.value(), (kit::Json{{"contractType", "pl.civil.mandate"}, {"mode", "draft"}}));

  // An empty capture function means no stamp, which differs from an empty text.
  ContractLaunchService without({}, [] { return std::string(); });
  EXPECT_EQ(without.contextStamp(), std::nullopt);

  // The token is set before the request, so the service must refuse without giving an intent.
  ToolRunContext cancelled;
  cancelled.cancellation = std::make_shared<ToolCancellationToken>();
  cancelled.cancellation->cancel();
  EXPECT_THROW(launch.invoke(kit::Json::object(), cancelled).value(), ToolExecutionCancelled);
}

TEST(SheetHelpServiceTest, RunsItsActionAndAnswersAnEmptyObject) {
  kit::ManualEventLoop loop;
  int opened = 0;
  SheetHelpService help([&opened] {
    ++opened;
    return kit::Future<void>::ready();
  });
  auto answer = help.invoke(kit::Json::object(), ToolRunContext{});
  loop.runUntilIdle();
  EXPECT_EQ(answer.value(), kit::Json::object());
  // Exactly one call: the action ran, and only once.
  EXPECT_EQ(opened, 1);
  ToolRunContext cancelled;
  cancelled.cancellation = std::make_shared<ToolCancellationToken>();
  cancelled.cancellation->cancel();
  auto refused = help.invoke(kit::Json::object(), cancelled);
  loop.runUntilIdle();
  EXPECT_TRUE(refused.hasError());
  // Still 1 after the refused request, so cancellation was noticed before the action.
  EXPECT_EQ(opened, 1);
}

TEST(ToolExternalServiceRegistryTest, KeepsTheOrderOfEntryAndReplacesInPlace) {
  // The services have no action because they are never invoked; only their pointers are compared.
  auto a = std::make_shared<SheetHelpService>(nullptr);
  auto b = std::make_shared<SheetHelpService>(nullptr);
  const ToolExternalServiceRegistry registry({{"sheet_help", a}, {"sheet_engine", a}, {"sheet_history", a}});
  EXPECT_EQ(registry.keys(), (std::vector<std::string>{"sheet_help", "sheet_engine", "sheet_history"}));
  const ToolExternalServiceRegistry replaced = registry.with("sheet_engine", b);
  // Replacing the middle key must not move it to the end.
  EXPECT_EQ(replaced.keys(), registry.keys());
  EXPECT_EQ(replaced.find("sheet_engine"), b);
  // The source registry keeps its old port, as with() works on a copy.
  EXPECT_EQ(registry.find("sheet_engine"), a);
  const ToolExternalServiceRegistry added = registry.with("sheet_launch", b);
  // A new key goes last, and the source registry does not gain it.
  EXPECT_EQ(added.keys().back(), "sheet_launch");
  EXPECT_FALSE(registry.has("sheet_launch"));
}

}  // namespace
}  // namespace talvaris
