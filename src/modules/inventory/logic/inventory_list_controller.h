// InventoryListController: the load of one inventory list for the active organization, shared by the
// parts, categories, suppliers and stock movements controllers. Every new context snapshot empties the
// list and loads it again for an owner or member; only the newest load of the still-current snapshot
// publishes; a member is asked for the view capability first. With `followCapabilityKeys` a member who
// gains the view capability gets the list at once and one who loses it sees it emptied.
//
//   auto parts = container.read(talvaris::inventoryControllerProvider.notifier());
//   co_await parts->loadParts();
//   parts->search("filtr");
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/async_value.h"
#include "kit/state/notifier_provider.h"
#include "src/modules/inventory/logic/inventory_list_state.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {

class ActiveOrganizationContextSnapshotTracker;

inline constexpr const char* kInventoryViewCapability = "inventory.view";
inline constexpr const char* kInventoryManageCapability = "inventory.manage";

// The snapshot's fingerprint when its role (trimmed) is "owner" or "member".
std::optional<ActiveOrganizationContextFingerprint> inventoryWorkspaceFingerprint(
    const ActiveOrganizationContextSnapshot& snapshot);

template <class T>
class InventoryListController : public kit::Notifier<InventoryListState<T>> {
 public:
  using State = InventoryListState<T>;

  // Subscribes to the context (and the capability keys) and starts the first load after this build.
  State build() override;

  // Loads the current snapshot's list; never fails.
  kit::Future<void> reload();
  // Trimmed and lower-cased; survives reloads.
  void search(const std::string& text);
  const std::string& query() const { return query_; }
  // The full list of the last successful load, unfiltered.
  const std::vector<T>& all() const { return *all_; }
  // The load started when the controller was built.
  kit::Future<void> initialLoad() const { return initialLoad_; }

 protected:
  explicit InventoryListController(bool followCapabilityKeys) : followCapabilityKeys_(followCapabilityKeys) {}

  virtual kit::Future<std::vector<T>> read(OrganizationId organizationId) = 0;
  virtual bool matches(const T& item, const std::string& query) const = 0;

  // Steps of a load; with `propagateErrors` a refusal throws `refusalMessage` and a failure rethrows.
  kit::Future<void> loadForSnapshot(ActiveOrganizationContextSnapshot snapshot, bool propagateErrors,
                                    std::string refusalMessage = "Brak uprawnień do odczytu magazynu.");
  bool isCurrentLoad(std::int64_t load, const ActiveOrganizationContextSnapshot& snapshot) const;
  ActiveOrganizationContextSnapshotTracker& tracker() const;
  bool canPerform(const ActiveOrganizationContextFingerprint& fingerprint, const std::string& key) const;
  // A member awaits its capability keys; an owner is answered at once.
  kit::Future<bool> awaitCanPerform(ActiveOrganizationContextFingerprint fingerprint, std::string key);
  void clear(InventoryLoadStatus status);
  void publishFiltered(InventoryLoadStatus status);
  // The controller's provider was not rebuilt or disposed.
  bool live() const { return this->mounted(); }

 private:
  void onSnapshot(const ActiveOrganizationContextSnapshot& snapshot);
  kit::Future<void> reloadQuietly(ActiveOrganizationContextSnapshot snapshot);
  void onCapabilityKeys(const kit::AsyncValue<std::set<std::string>>* previous,
                        const kit::AsyncValue<std::set<std::string>>& next);

  bool followCapabilityKeys_;
  std::shared_ptr<const std::vector<T>> all_ = std::make_shared<const std::vector<T>>();
  std::int64_t loadGeneration_ = 0;
  std::string query_;
  kit::Future<void> initialLoad_;
};

}  // namespace talvaris

namespace talvaris {

struct Part;
struct InventoryCategory;
struct Supplier;
struct StockMovement;

extern template class InventoryListController<Part>;
extern template class InventoryListController<InventoryCategory>;
extern template class InventoryListController<Supplier>;
extern template class InventoryListController<StockMovement>;

}  // namespace talvaris
