// The pricing section's one write path: `runPricingCommand` serialises commands with the section's busy
// flag, asks the backend whether the command needs a second factor (anything but `requiresMfa` false asks
// for it), sends it through the commerce command gateway, optionally previews and publishes the saved
// version, maps refusals with `commercePriceFailureKey` (an editor command's refusal comes back as a
// PriceFieldError of the field "command"), and reloads the section. After every wait the command goes on
// only while the section is current (shown, same session, acting context and load).
//
//   PricingCommand withdraw{.name = "organization.price_withdraw", .target = familyId, .expectedRevision =
//   3}; kit::Future<std::optional<kit::Json>> running = runPricingCommand(host, std::move(withdraw));
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/platform_pricing/data/pricing_failure.h"

namespace talvaris::platform_pricing {

class PricingTexts;

struct PricingCommand {
  std::string name;
  std::string target;
  std::int64_t expectedRevision = 0;
  kit::Json payload = kit::Json::object();
  bool publishAfter = false;
};

// The commands whose refusals the editor that asked shows in its own error line.
bool isEditorCommand(std::string_view command);

// What the command needs of the section that runs it.
class PricingCommandHost {
 public:
  virtual ~PricingCommandHost() = default;
  virtual bool busy() const = 0;
  // Notes the session, acting context and load now; the check answers whether they still hold and the
  // section is still shown.
  virtual std::function<bool()> noteCurrent() = 0;
  virtual void setBusy() = 0;
  // Clears busy and reloads the section.
  virtual void finishAndReload() = 0;
  virtual kit::Future<kit::Json> authentication(const std::string& command, const kit::Json& payload) = 0;
  virtual kit::Future<bool> stepUp() = 0;
  virtual kit::Future<kit::Json> execute(const std::string& command, const kit::Json& payload,
                                         const std::string& target, std::int64_t expectedRevision) = 0;
  // The publication preview: true to publish, false or none otherwise.
  virtual kit::Future<std::optional<bool>> confirmPublication(const kit::Json& definition,
                                                              const kit::Json& reply) = 0;
  virtual void showMessage(const std::string& key) = 0;
};

// The reply (an empty reply as an empty object) or none; an editor command's refusal is a PriceFieldError.
kit::Future<std::optional<kit::Json>> runPricingCommand(std::shared_ptr<PricingCommandHost> host,
                                                        PricingCommand command);

// One line of the publication preview: a text, or a heading, or the module chips.
struct PublicationPreviewLine {
  enum class Kind { text, heading, modules };
  Kind kind = Kind::text;
  std::string text{};
  std::vector<std::string> moduleKeys{};
};
// The preview's lines for a saved definition and the command's reply.
std::vector<PublicationPreviewLine> publicationPreviewLines(const kit::Json& definition,
                                                            const kit::Json& reply,
                                                            const PricingTexts& texts);

}  // namespace talvaris::platform_pricing
