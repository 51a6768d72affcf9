// The history offer: every tool of a registry wrapped so that, after a signed-in run through the personal
// library, its result view shows a card offering to keep the result in the personal history.
//
//   ToolRegistry shown = talvaris::withPersonalHistoryOffers(registry, adapter, lookup, sessionPort);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_ids.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace kit {
template <class T>
class Future;
}  // namespace kit

namespace talvaris {

class TalvarisPersonalToolsAdapter;
class ToolRunResult;
class ToolSessionPort;

using HistoryLookup = std::function<kit::Future<std::optional<ToolResultId>>(const ToolRunResult&)>;

ToolRegistry withPersonalHistoryOffers(const ToolRegistry& registry,
                                       std::shared_ptr<TalvarisPersonalToolsAdapter> adapter,
                                       HistoryLookup lookup, std::shared_ptr<ToolSessionPort> sessionPort);

enum class HistoryOfferStatus { checking, offer, saving, saved, skipped, checkFailed, saveFailed };

struct HistoryOfferOptions {
  // While false the card changes nothing and shows nothing.
  std::function<bool()> isCurrent{};
  std::function<kit::Future<std::optional<ToolResultId>>()> lookup{};
  std::function<kit::Future<ToolResultId>(const std::string& requestId)> save{};
};

// The card under a result view: checks the history after its first frame, then offers save and skip; one
// request id for every save attempt of the card.
class HistoryOffer final : public kit::ui::StatefulWidget {
 public:
  explicit HistoryOffer(HistoryOfferOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const HistoryOfferOptions options;
};

}  // namespace talvaris
