// ServiceCompanyRepository: the platform operator's register of organizations over `service_companies`
// and the organization administration RPCs (bare parameter names).
//
//   talvaris::ServiceCompanyRepository companies(client);
//   co_await companies.updateStatus("sc-1", talvaris::ServiceCompanyStatus::active);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/organizations/service_company.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

// Values are sent as given. Backend and edge-function errors pass unchanged.
class ServiceCompanyRepository {
 public:
  explicit ServiceCompanyRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  // archived false: "archived_at" is null; true: set. Newest first.
  kit::Future<std::vector<ServiceCompany>> getCompanies(bool archived = false) const;
  // Nothing also for an archived company.
  kit::Future<std::optional<ServiceCompany>> getById(OrganizationId companyId) const;
  // An absent e-mail, phone or tax number is sent as null.
  kit::Future<void> addCompany(std::optional<std::string> email, bool demo, std::string name,
                               std::optional<std::string> phone, std::optional<std::string> taxNumber) const;
  kit::Future<void> updateCompany(OrganizationId companyId, std::optional<std::string> email, bool demo,
                                  std::string name, std::optional<std::string> phone,
                                  std::optional<std::string> taxNumber) const;
  kit::Future<void> archiveCompany(OrganizationId companyId) const;
  kit::Future<void> restoreCompany(OrganizationId companyId) const;
  // pendingApproval is an ArgumentError "Nie można ręcznie przywrócić statusu oczekującego." without a
  // call; active approves a company pending approval and reactivates any other.
  kit::Future<void> updateStatus(OrganizationId companyId, ServiceCompanyStatus status) const;
  // The edge function's own message, none when it names none (a screen shows its own row); its "error"
  // text, or an English developer message for a refusal that names none, as a StateError.
  kit::Future<std::optional<std::string>> seedDemoData(OrganizationId companyId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// One instance per provider scope over the bound backend client; without its binding it fails as that port
// does.
extern const kit::Provider<std::shared_ptr<const ServiceCompanyRepository>> serviceCompanyRepositoryProvider;

}  // namespace talvaris
