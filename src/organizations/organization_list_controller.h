// OrganizationListController<T>: the load of one list of the active organization, published as a
// kit::ListLoad<T>. Every new context snapshot empties the list and loads it again for an owner or member;
// only the newest load of the still-current snapshot publishes (a kit::ListLoader keyed by the snapshot);
// a member is asked for the view capability first and refused lists are `denied`. With
// `followCapabilityKeys` a member who gains the view capability gets the list at once and one who loses it
// sees it denied. Members are defined in organization_list_controller_impl.h, for the files that
// instantiate it.
//
//   class PartController final : public OrganizationListController<Part> {
//     kit::Future<std::vector<Part>> read(OrganizationId id) override { return store_->list(id); }
//   };
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/async_value.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {

// The snapshot's fingerprint when its role (trimmed) is "owner" or "member".
std::optional<ActiveOrganizationContextFingerprint> organizationWorkspaceFingerprint(
    const ActiveOrganizationContextSnapshot& snapshot);

template <class T>
class OrganizationListController : public kit::Notifier<kit::ListLoad<T>> {
 public:
  using State = kit::ListLoad<T>;

  // Subscribes to the context (and the capability keys) and starts the first load after this build.
  State build() override;

  // Loads the current snapshot's list; never fails.
  kit::Future<void> reload();
  // Trimmed and lower-cased; survives reloads.
  void search(const std::string& text);
  const std::string& query() const { return query_; }
  // The full list of the last successful load, unfiltered.
  const std::vector<T>& all() const { return loader_.state().items(); }
  // The load started when the controller was built.
  kit::Future<void> initialLoad() const { return initialLoad_; }

 protected:
  struct Options {
    std::string viewCapability;
    // A refused load that propagates errors throws WriteFailure(denied, refusalKey): the key of the
    // refusal's failure row in the owner's text table, which shows it.
    std::string refusalKey;
    bool followCapabilityKeys = false;
    bool loadingAtBuild = false;  // the first state is loading (not idle) while a workspace is active
  };
  explicit OrganizationListController(Options options) : options_(std::move(options)) {}

  virtual kit::Future<std::vector<T>> read(OrganizationId organizationId) = 0;
  // Whether an item passes the search `query` (never empty); every item does by default.
  virtual bool matches(const T& item, const std::string& query) const;

  // Steps of a load; with `propagateErrors` a refusal throws the keyed denial and a failure rethrows.
  kit::Future<void> loadForSnapshot(ActiveOrganizationContextSnapshot snapshot, bool propagateErrors);
  ActiveOrganizationContextSnapshotTracker& tracker() const;
  bool canPerform(const ActiveOrganizationContextFingerprint& fingerprint, const std::string& key) const;
  // A member awaits its capability keys (keys that cannot be read give no right); an owner is answered at
  // once.
  kit::Future<bool> awaitCanPerform(ActiveOrganizationContextFingerprint fingerprint, std::string key);
  // The controller's provider was not rebuilt or disposed.
  bool live() const { return this->mounted(); }

 private:
  using Loader = kit::ListLoader<T, ActiveOrganizationContextSnapshot>;
  void onSnapshot(const ActiveOrganizationContextSnapshot& snapshot);
  kit::Future<void> reloadQuietly(ActiveOrganizationContextSnapshot snapshot);
  void onCapabilityKeys(const kit::AsyncValue<std::set<std::string>>* previous,
                        const kit::AsyncValue<std::set<std::string>>& next);
  bool settle(const typename Loader::Ticket& ticket, State outcome);
  void reset(State next);
  void publish();

  Options options_;
  Loader loader_;
  std::string query_;
  kit::Future<void> initialLoad_;
};

}  // namespace talvaris
