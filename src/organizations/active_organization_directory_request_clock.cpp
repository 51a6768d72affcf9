/*
 * Builds the clock in the provider's factory and hands it out by shared pointer, so a request can
 * hold it across an await.
 */
#include "src/organizations/active_organization_directory_request_clock.h"

namespace talvaris {

const kit::Provider<std::shared_ptr<ActiveOrganizationDirectoryRequestClock>>
    activeOrganizationDirectoryRequestClockProvider =
        kit::Provider<std::shared_ptr<ActiveOrganizationDirectoryRequestClock>>([](kit::Ref&) {
          return std::make_shared<ActiveOrganizationDirectoryRequestClock>();
        }).named("activeOrganizationDirectoryRequestClockProvider");

}  // namespace talvaris
