// Who owns an organization and how its owner may use it: the operator's owner-access record (read, and
// saved as a commerce command against its revision), making a profile the owner, and creating an
// organization owned by the signed-in identity.
//
//   auto creator = ref.read(talvaris::ownedOrganizationCreatorProvider);
//   talvaris::OwnedOrganizationDraft draft{.name = "Serwis Nowak", .requestId = setupRequestId};
//   talvaris::OrganizationId id = co_await creator->createForCurrentIdentity(std::move(draft));
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/organizations/people/texts/organization_people_strings.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class CommerceCommandGateway;

struct OrganizationOwnerAccess {
  OrganizationId organizationId;
  std::int64_t revision = 0;
  std::string configurationVersion{};  // the optimistic-concurrency token of the configuration
  bool enabled = false;                // the operator's switch
  bool active = false;                 // in force now, as the backend judges it
  std::set<std::string> licensedModuleKeys{};
  std::set<std::string> configuredModuleKeys{};  // within the licensed keys
  std::set<std::string> availableModuleKeys{};

  // kit::FormatError "Incomplete owner access response", "Invalid owner access field: <name>" or
  // "Configured owner modules must be licensed".
  static OrganizationOwnerAccess fromJson(const kit::Json& reply);
  friend bool operator==(const OrganizationOwnerAccess&, const OrganizationOwnerAccess&) = default;
};

struct OrganizationOwnerAccessChange {
  std::set<std::string> configuredModuleKeys{};
  bool enabled = false;
  std::set<std::string> licensedModuleKeys{};
  std::string reason{};  // 1 to 500 characters once trimmed
};

class OrganizationOwnerAccessPort {
 public:
  virtual ~OrganizationOwnerAccessPort() = default;
  virtual kit::Future<OrganizationOwnerAccess> read(OrganizationId organizationId) = 0;
  virtual kit::Future<OrganizationOwnerAccess> save(OrganizationOwnerAccess access,
                                                    OrganizationOwnerAccessChange change) = 0;
};

// The save as the commerce command "organization.owner_access".
class OrganizationOwnerAccessCommand {
 public:
  explicit OrganizationOwnerAccessCommand(std::shared_ptr<CommerceCommandGateway> gateway)
      : gateway_(std::move(gateway)) {}
  // kit::ArgumentError "Invalid owner access selection or reason" before any call; kit::StateError
  // "Owner access response mismatch" unless the reply names the organization at revision + 1.
  kit::Future<OrganizationOwnerAccess> save(OrganizationOwnerAccess access,
                                            OrganizationOwnerAccessChange change);

 private:
  std::shared_ptr<CommerceCommandGateway> gateway_;
};

class SupabaseOrganizationOwnerAccessPort final : public OrganizationOwnerAccessPort {
 public:
  SupabaseOrganizationOwnerAccessPort(std::shared_ptr<kit::backend::Client> client,
                                      OrganizationOwnerAccessCommand command)
      : client_(std::move(client)), command_(std::move(command)) {}
  // kit::StateError "Owner access organization mismatch" for another organization's record.
  kit::Future<OrganizationOwnerAccess> read(OrganizationId organizationId) override;
  kit::Future<OrganizationOwnerAccess> save(OrganizationOwnerAccess access,
                                            OrganizationOwnerAccessChange change) override {
    return command_.save(std::move(access), std::move(change));
  }

 private:
  std::shared_ptr<kit::backend::Client> client_;
  OrganizationOwnerAccessCommand command_;
};

class OrganizationOwnerAssigner {
 public:
  virtual ~OrganizationOwnerAssigner() = default;
  // Completes when assigned; any error means "not confirmed" to the caller.
  virtual kit::Future<void> assignOwner(OrganizationId organizationId, ProfileId ownerProfileId) = 0;
};

class SupabaseOrganizationOwnerAssigner final : public OrganizationOwnerAssigner {
 public:
  explicit SupabaseOrganizationOwnerAssigner(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<void> assignOwner(OrganizationId organizationId, ProfileId ownerProfileId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

struct OwnedOrganizationDraft {
  std::string name{};
  std::optional<std::string> taxNumber{};
  std::optional<std::string> companyEmail{};
  std::optional<std::string> companyPhone{};
  std::optional<std::string> requestId{};  // the set-up flow's idempotency id
  friend bool operator==(const OwnedOrganizationDraft&, const OwnedOrganizationDraft&) = default;
};

class OwnedOrganizationCreator {
 public:
  virtual ~OwnedOrganizationCreator() = default;
  // The new organization's id.
  virtual kit::Future<OrganizationId> createForCurrentIdentity(OwnedOrganizationDraft draft) = 0;
};

// The error of a creation whose reply is not an organization id: the organization may exist, so the
// caller reports it as not confirmed.
inline const char* const kOwnedOrganizationNotConfirmed =
    "organization creation: the reply is not an organization id";

class SupabaseOwnedOrganizationCreator final : public OwnedOrganizationCreator {
 public:
  explicit SupabaseOwnedOrganizationCreator(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  // A KernelArgumentError on "name" ("the name must not be blank") for a blank name, before any call. With a
  // request id the set-up RPC, which creates one organization per id. Only a UUID reply is an id;
  // anything else is kit::StateError kOwnedOrganizationNotConfirmed.
  kit::Future<OrganizationId> createForCurrentIdentity(OwnedOrganizationDraft draft) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

extern const kit::Provider<std::shared_ptr<OrganizationOwnerAccessPort>> organizationOwnerAccessPortProvider;
extern const kit::Provider<std::shared_ptr<OrganizationOwnerAssigner>> organizationOwnerAssignerProvider;
extern const kit::Provider<std::shared_ptr<OwnedOrganizationCreator>> ownedOrganizationCreatorProvider;
// The owner access of one organization; a read that finishes under another sign-in is the state error
// "Session changed".
extern const kit::FutureProvider<OrganizationOwnerAccess>::Family<OrganizationId>
    organizationOwnerAccessAdministrationProvider;

}  // namespace talvaris
