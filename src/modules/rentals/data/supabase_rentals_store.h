// SupabaseRentalsStore: the rentals port over the backend, one RPC per operation. Every reply must be an
// object of the requested organization ("Rental organization mismatch"); listed records of another
// organization reject the page ("Rental records organization mismatch"). Refusals become WriteFailure
// kinds by `rentalRefusalKind`; malformed replies and transport faults pass unchanged, so a caller treats
// a command whose reply it could not read as possibly applied.
//
//   talvaris::rentals::SupabaseRentalsStore store(client);
//   talvaris::rentals::RentalRecord after = co_await store.command(organizationId, command);
#pragma once

#include <memory>
#include <string_view>

#include "src/modules/rentals/model/rentals_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris::rentals {

// The kind of a backend refusal code (exact text; any other code, or none, is unavailable).
WriteOutcome rentalRefusalKind(std::string_view code);

class SupabaseRentalsStore final : public RentalsStore {
 public:
  explicit SupabaseRentalsStore(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  kit::Future<RentalPage> list(OrganizationId organizationId, std::optional<RentalId> afterId) override;
  kit::Future<std::vector<RentalOption>> options(OrganizationId organizationId, std::string kind,
                                                 std::string query,
                                                 std::optional<ResourceId> resourceId) override;
  kit::Future<RentalRecord> command(OrganizationId organizationId, RentalCommand command) override;
  kit::Future<bool> isCommandConfirmed(OrganizationId organizationId, std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::rentals
