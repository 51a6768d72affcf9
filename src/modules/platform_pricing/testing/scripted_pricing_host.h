// A pricing command host the test scripts: the authentication answer, the second factor, the replies or
// refusals of each execution, the preview's answer; it records what was sent, shown and reloaded, and can
// make the section stale at one step.
//
//   auto host = std::make_shared<ScriptedPricingHost>();
//   host->replies = {kit::Json::object({{"familyId", "f-1"}, {"revision", 2}})};
//   auto reply = runPricingCommand(host, {.name = "organization.price_version", .target = "new"});
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/platform_pricing/logic/pricing_command.h"

namespace talvaris::platform_pricing::testing {

struct SentCommand {
  std::string name;
  kit::Json payload;
  std::string target;
  std::int64_t expectedRevision = 0;
};

class ScriptedPricingHost final : public PricingCommandHost {
 public:
  bool isBusy = false;
  bool stale = false;  // the section is no longer current
  kit::Json authenticationAnswer = kit::Json::object({{"requiresMfa", true}});
  std::exception_ptr authenticationFailure{};
  bool verified = true;
  // One per execute, in order; an exception_ptr entry is a refusal. Missing entries answer null.
  std::vector<kit::Json> replies{};
  std::vector<std::exception_ptr> refusals{};
  std::optional<bool> publicationAnswer = true;
  // "authentication", "stepUp", "execute" or "preview": the section goes stale during that step.
  std::string staleAt{};

  int stepUps = 0;
  int reloads = 0;
  std::vector<SentCommand> sent{};
  std::vector<std::string> messages{};
  std::vector<kit::Json> previews{};

  bool busy() const override { return isBusy; }
  std::function<bool()> noteCurrent() override {
    return [this] { return !stale; };
  }
  void setBusy() override { isBusy = true; }
  void finishAndReload() override {
    isBusy = false;
    ++reloads;
  }
  kit::Future<kit::Json> authentication(const std::string&, const kit::Json&) override {
    goStale("authentication");
    if (authenticationFailure) return kit::Future<kit::Json>::failed(authenticationFailure);
    return kit::Future<kit::Json>::ready(authenticationAnswer);
  }
  kit::Future<bool> stepUp() override {
    ++stepUps;
    goStale("stepUp");
    return kit::Future<bool>::ready(verified);
  }
  kit::Future<kit::Json> execute(const std::string& command, const kit::Json& payload,
                                 const std::string& target, std::int64_t expectedRevision) override {
    const std::size_t index = sent.size();
    sent.push_back({command, payload, target, expectedRevision});
    goStale("execute");
    if (index < refusals.size() && refusals[index]) return kit::Future<kit::Json>::failed(refusals[index]);
    return kit::Future<kit::Json>::ready(index < replies.size() ? replies[index] : kit::Json());
  }
  kit::Future<std::optional<bool>> confirmPublication(const kit::Json& definition,
                                                      const kit::Json&) override {
    previews.push_back(definition);
    goStale("preview");
    return kit::Future<std::optional<bool>>::ready(publicationAnswer);
  }
  void showMessage(const std::string& key) override { messages.push_back(key); }

 private:
  void goStale(const char* step) {
    if (staleAt == step) stale = true;
  }
};

}  // namespace talvaris::platform_pricing::testing
