// A person running one tool against the stand-in's tools area as the product does: the personal tools
// adapter over the wire, its credit port, and runs settled on the manual clock.
//
//   struct SheetWorld : ToolAreaWorld<sheet_metal::SheetMetalTool> {
//     SheetWorld() : ToolAreaWorld(sheet_metal::makeSheetMetalTool()) {}
//   };
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "kit/json/json.h"
#include "localbackend/areas/area_test_support.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

namespace talvaris::localbackend {

// "pending", "none", or the failure's tool code.
template <class T>
std::string toolFailureOf(const kit::Future<T>& future) {
  if (!future.isReady()) return "pending";
  return future.hasError() ? personalToolFailureCode(future.error()) : "none";
}

// A row of a table of who may run the tool: the person signed in (`who` as the call tables name them, `id`
// their profile) with `credits` in their wallet (-1: as seeded), and what starting a run gives ("none":
// it starts).
struct ToolAccessCase {
  const char* name;
  const char* who;
  const char* id;
  std::int64_t credits;
  const char* started;
};

template <class Tool>
struct ToolAreaWorld : talvaris::testing::StoreTestWorld {
  explicit ToolAreaWorld(std::shared_ptr<const Tool> made) : tool(std::move(made)) {
    installLocalAreas(*fake, {"accounts", "tools", "personal_commerce"});
    adapter = TalvarisPersonalToolsAdapter::create(client, session, {{tool->manifest().key(), tool}});
    port = std::make_shared<PersonalCreditExecutionPort>(adapter, nullptr);
  }
  // Signs in as a demo person of the call tables ("anonymous": nobody) and binds the tools' session to them.
  void signIn(const char* who, const char* id) {
    signInAs(*fake, *client, loop, who);
    if (std::string_view(who) != "anonymous") session->signIn(id, ++revision);
  }
  // Signs in as the person of `access` with the credits it names.
  void signIn(const ToolAccessCase& access) {
    if (access.credits >= 0) setCredits(*fake, access.id, access.credits);
    signIn(access.who, access.id);
  }
  // The future once the loop has run, half a second of the manual clock a turn, until it settles (at most
  // 150 s).
  kit::Future<kit::Json> settled(kit::Future<kit::Json> future) {
    return talvaris::testing::settledByPolls(loop, std::move(future), 300);
  }
  static std::string failureOf(const kit::Future<kit::Json>& future) { return toolFailureOf(future); }

  std::shared_ptr<const Tool> tool;
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  std::shared_ptr<PersonalCreditExecutionPort> port;
  std::int64_t revision = 0;
};

}  // namespace talvaris::localbackend
