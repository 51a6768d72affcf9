// The service-request integrations: module availability answered from the access decisions (read-only
// counts, a failed decision fails the question), and the reference-data source asking before it reads.
#include "src/modules/service_requests/service_requests_bindings.h"

#include <gtest/gtest.h>

#include <map>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::service_requests {
namespace {

// Runs the real access provider and the real reference-data source against scripted module
// decisions on a manual event loop. ask() reads the access object, puts one question and drives
// the loop before it looks at the answer. The first test compares the answers for both modules
// case by case. The second counts how often the option store providers are built while both
// modules are denied.
struct Answer {
  std::optional<ModuleAccessDecision> decision;  // none: the decision fails
};

// The result is nullopt for a failed answer and also for one still pending once the loop is idle,
// so a case that expects nullopt accepts either.
std::optional<bool> ask(kit::ManualEventLoop& loop, kit::ProviderContainer& container, bool customers) {
  auto access = container.read(serviceRequestOptionalIntegrationAccessProvider);
  kit::Future<bool> answer = customers ? access->isCustomersAvailable() : access->isDevicesAvailable();
  // The answer passes through a coroutine, so the loop is run before the future is checked.
  loop.runUntilIdle();
  if (!answer.isReady() || answer.hasError()) return std::nullopt;
  return answer.value();
}

TEST(ServiceRequestIntegrations, AvailabilityFollowsEachModulesAccessDecision) {
  struct Case {
    const char* name;
    Answer customers, devices;
    std::optional<bool> customersAvailable, devicesAvailable;
  };
  const auto denied = ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled);
  // Each row gives the customers decision, the devices decision and the two expected answers.
  // allowed(true) is the read-only grant: with customers denied and devices read-only, the answers
  // are false and true. In the last row customers has no decision and ends in nullopt, while
  // devices still answers true, so one module's failure does not spread to the other.
  const std::vector<Case> cases{
      {"both allowed", {ModuleAccessDecision::allowed()}, {ModuleAccessDecision::allowed()}, true, true},
      {"devices not enabled", {ModuleAccessDecision::allowed()}, {denied}, true, false},
      {"read-only devices count", {denied}, {ModuleAccessDecision::allowed(true)}, false, true},
      {"a failed decision fails the question",
       {std::nullopt},
       {ModuleAccessDecision::allowed()},
       std::nullopt,
       true},
  };
  for (const Case& c : cases) {
    // Loop and container are new for each case, so no decision carries over from the row before.
    kit::ManualEventLoop loop;
    std::map<std::string, Answer> answers{{"customers", c.customers}, {"devices", c.devices}};
    kit::ProviderContainer container(
        {currentModuleAccessProvider.overrideWith([answers](kit::Ref&, const ModuleKey& key) {
          // at() throws for a key other than these two, so a question about an unexpected module
          // cannot pass unnoticed.
          const Answer& a = answers.at(key.value());
          if (!a.decision)
            return kit::Future<ModuleAccessDecision>::failed(
                std::make_exception_ptr(kit::StateError("read")));
          return kit::Future<ModuleAccessDecision>::ready(*a.decision);
        })});
    EXPECT_EQ(ask(loop, container, true), c.customersAvailable) << c.name;
    EXPECT_EQ(ask(loop, container, false), c.devicesAvailable) << c.name;
  }
}

TEST(ServiceRequestIntegrations, TheOptionStoresAreReadOnlyForGrantedIntegrations) {
  kit::ManualEventLoop loop;
  int customerStores = 0;
  int deviceStores = 0;
  // The module's own overrides do not bind the three providers replaced below, so joining the two
  // lists overrides no provider twice.
  std::vector<kit::Override> overrides = serviceRequestProviderOverrides();
  std::vector<kit::Override> fixed{
      currentModuleAccessProvider.overrideWith([](kit::Ref&, const ModuleKey&) {
        return kit::Future<ModuleAccessDecision>::ready(
            ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
      }),
      serviceRequestCustomerStoreProvider.overrideWith([&customerStores](kit::Ref&) {
        // Counting happens when the provider is built. The null store returned here is enough
        // because the test expects no build at all.
        ++customerStores;
        return std::shared_ptr<const customers::CustomerStore>();
      }),
      serviceRequestOrganizationDeviceStoreProvider.overrideWith([&deviceStores](kit::Ref&) {
        ++deviceStores;
        return std::shared_ptr<const devices::OrganizationDeviceStore>();
      })};
  for (kit::Override& o : fixed) overrides.push_back(std::move(o));
  kit::ProviderContainer container(std::move(overrides));
  auto source = container.read(organizationServiceRequestFormReferenceDataSourceProvider);
  // Reading the source alone must build neither store.
  EXPECT_EQ(customerStores + deviceStores, 0);
  kit::Future<ServiceRequestFormReferenceData> data =
      source->getForOrganization(OrganizationId::require("org-1"));
  loop.runUntilIdle();
  // Stops the test here if the future is still pending, since value() is read next.
  ASSERT_TRUE(data.isReady());
  EXPECT_EQ(data.value(), ServiceRequestFormReferenceData::notGranted());
  // Still zero after a full read: both denials were answered before either store callback was
  // needed.
  EXPECT_EQ(customerStores + deviceStores, 0);
}

}  // namespace
}  // namespace talvaris::service_requests
