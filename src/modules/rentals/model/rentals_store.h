// The rentals module's port and its values: lookups, pages, commands and the failure kinds the store
// raises. The composition root binds `rentalsStoreProvider` to the backend adapter.
//
//   std::shared_ptr<talvaris::rentals::RentalsStore> store =
//   ref.read(talvaris::rentals::rentalsStoreProvider); talvaris::rentals::RentalPage page = co_await
//   store->list(organizationId, std::nullopt);
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/core/write_failure.h"
#include "src/modules/rentals/model/rental_ids.h"
#include "src/modules/rentals/model/rental_record.h"

namespace talvaris::rentals {

// The store's refusals are WriteFailure (denied, conflict, invalid, mfaRequired; the outcome's key is the key
// of its text); anything else a store raises is a malformed reply or a transport fault.

// One entry of a lookup: "resource", "customer" or "document" (a document version of one resource).
struct RentalOption {
  std::string id{};
  std::string label{};
  friend bool operator==(const RentalOption&, const RentalOption&) = default;
};

struct RentalPage {
  std::vector<RentalRecord> records{};
  std::optional<RentalId> nextCursor{};  // the last record's id; none on the last page
  bool readOnly = false;                 // the backend reports the acting member's rentals as read-only
};

// One write. `changes` is the dialog's map, sent unchanged; a "create" has no rental id or revision.
struct RentalCommand {
  std::string operation{};  // "create", "update", "reserve", "issue", "return", "settle", "cancel"
  std::string requestId{};  // made once per user intent, re-sent unchanged while the outcome is unknown
  kit::Json changes = kit::Json::object();
  std::optional<RentalId> rentalId{};
  std::optional<std::int64_t> expectedRevision{};
};

class RentalsStore {
 public:
  virtual ~RentalsStore() = default;
  // One page of the organization's rentals after the record `afterId` (none: the first page).
  virtual kit::Future<RentalPage> list(OrganizationId organizationId, std::optional<RentalId> afterId) = 0;
  // The options of `kind` matching the trimmed `query`, of one resource when `resourceId` is given.
  virtual kit::Future<std::vector<RentalOption>> options(OrganizationId organizationId, std::string kind,
                                                         std::string query,
                                                         std::optional<ResourceId> resourceId) = 0;
  // Applies one command; the rental after it.
  virtual kit::Future<RentalRecord> command(OrganizationId organizationId, RentalCommand command) = 0;
  // Whether the backend holds a confirmed command with this request id.
  virtual kit::Future<bool> isCommandConfirmed(OrganizationId organizationId, std::string requestId) = 0;
};

// Fails with StateError("RentalsStore must be bound by product composition") until bound.
extern const kit::Provider<std::shared_ptr<RentalsStore>> rentalsStoreProvider;

}  // namespace talvaris::rentals
