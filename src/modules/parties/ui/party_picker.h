// PartyPicker: the one way a form chooses a customer, supplier or other counterparty. It searches the
// parties of one kind visible to the acting user (optionally in one organization), page by page, and
// hands the chosen projection to its owner; it also accepts a shared card by code, shows the registry
// lookup for organizations and, when the owner offers it, the hand-off to manual creation. Results are
// bound to the context and session they were found in: any change empties them and the query.
//
//   #include "src/modules/parties/ui/party_picker.h"
//   make<talvaris::parties::PartyPicker>(talvaris::parties::PartyPickerOptions{
//       .kind = talvaris::PartyKind::organization,
//       .organizationId = organizationId,
//       .onSelected = [this](const talvaris::PartyProjection& party) { choose(party); },
//       .onCreateManual = [this] { openManualEditor(); }});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

class PartySearchSource;

struct PartyPickerOptions {
  PartyKind kind = PartyKind::organization;
  std::optional<OrganizationId> organizationId{};  // none: the personal scope
  std::function<void(const PartyProjection&)> onSelected{};
  std::function<void()> onCreateManual{};  // none: no manual creation offered
  // None: a DirectoryPartySearchSource over the bound directory for each search.
  std::shared_ptr<PartySearchSource> searchSource{};
  // A name the form already holds: the field starts with it and it is searched at once.
  std::string initialQuery{};
};

class PartyPicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PartyPicker(PartyPickerOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PartyPickerOptions options;
};

}  // namespace talvaris::parties
