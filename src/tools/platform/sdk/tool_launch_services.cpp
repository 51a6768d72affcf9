// The host's launch services.
#include "src/tools/platform/sdk/tool_launch_services.h"

#include <regex>

#include "kit/core/errors.h"
#include "src/core/web_address.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {

namespace {

// Answers the requests that tools send to the host's launch services. The help and contract
// services check for cancellation before they do anything else, and the throw reaches the caller
// through the returned future. The contract service reads its launch address anew on each request
// and turns it into an intent.
void throwIfCancelled(const ToolRunContext& context) {
  if (context.cancellation && context.cancellation->isCancelled()) throw ToolExecutionCancelled();
}

}  // namespace

kit::Future<kit::Json> ToolFilePickerService::invoke(const kit::Json&, const ToolRunContext&) {
  return kit::Future<kit::Json>::failed(
      std::make_exception_ptr(kit::StateError("a file dialog answers no requests")));
}

kit::Future<kit::Json> SheetHelpService::invoke(const kit::Json&, const ToolRunContext& context) {
  throwIfCancelled(context);
  // Without an action the answer is still an empty object.
  if (action_) co_await action_();
  co_return kit::Json::object();
}

ContractLaunchIntent ContractLaunchIntent::fromUri(const std::string& address) {
  ContractLaunchIntent intent;
  const std::optional<WebAddress> parsed = WebAddress::parse(address);
  // The intent still holds its defaults: no type and "draft".
  if (!parsed) return intent;
  static const std::regex type("^pl\\.[a-z0-9_.]{1,100}$");
  const std::vector<std::string> types = parsed->queryValues("contractType");
  // Only the first value counts, and the type is judged apart from the mode, so an unknown mode
  // does not discard a good type.
  if (!types.empty() && std::regex_match(types.front(), type)) intent.contractType = types.front();
  const std::vector<std::string> modes = parsed->queryValues("mode");
  if (!modes.empty() && (modes.front() == "blank" || modes.front() == "draft")) intent.mode = modes.front();
  return intent;
}

kit::Json ContractLaunchIntent::toJson() const {
  // A missing type is written as null, so both members are present in every answer.
  return kit::Json{{"contractType", contractType ? kit::Json(*contractType) : kit::Json()}, {"mode", mode}};
}

kit::Future<kit::Json> ContractLaunchService::invoke(const kit::Json&, const ToolRunContext& context) {
  throwIfCancelled(context);
  co_return ContractLaunchIntent::fromUri(launchAddress()).toJson();
}

std::optional<std::string> ContractLaunchService::contextStamp() const {
  if (!capture_) return std::nullopt;
  return capture_();
}

}  // namespace talvaris
