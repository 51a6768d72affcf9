// EntityNumberingDialog: how new records of a kind get their numbers: automatically with a prefix, or
// typed by hand. Saves once per request id (kept only after an unconfirmed outcome), closes with true
// after a save, and closes without a result when the organization context or the session changes.
//
//   std::optional<bool> saved = co_await showEntityNumberingDialog(context, scope, "projects", policy);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/numbering/entity_numbering_store.h"

namespace talvaris::organization_settings {

class EntityNumberingDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  EntityNumberingDialog(ScopeRecord scope, std::string entityType, EntityNumberingPolicy policy)
      : scope(std::move(scope)), entityType(std::move(entityType)), policy(std::move(policy)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const std::string entityType;
  const EntityNumberingPolicy policy;
};

// Opens the dialog (a tap outside does not close it); true after a save.
kit::Future<std::optional<bool>> showEntityNumberingDialog(kit::ui::BuildContext& context, ScopeRecord scope,
                                                           std::string entityType,
                                                           EntityNumberingPolicy policy);

}  // namespace talvaris::organization_settings
