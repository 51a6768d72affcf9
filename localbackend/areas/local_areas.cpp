#include "localbackend/local_area.h"

#include "localbackend/areas/accounts.h"

namespace talvaris::localbackend {

// One declaration and one line below per area (areas/<name>.cpp).
LocalArea devicesArea();
LocalArea deviceServiceArea();
LocalArea inventoryArea();
LocalArea partiesArea();
LocalArea personalAccountArea();
LocalArea organizationSettingsArea();
LocalArea invitationsArea();
LocalArea calendarSettingsArea();
LocalArea calendarArea();
LocalArea peopleArea();
LocalArea serviceRequestsArea();
LocalArea commercialArea();
LocalArea pricingArea();
LocalArea workOrdersArea();
LocalArea customerCasesArea();
LocalArea projectsArea();
LocalArea projectWorkArea();
LocalArea workOrderSectionsArea();
LocalArea customerPortalArea();
LocalArea customersArea();
LocalArea dashboardArea();
LocalArea deviceAnalyticsArea();
LocalArea commerceArea();
LocalArea rentalsArea();
LocalArea toolsArea();
LocalArea costsArea();
LocalArea financeArea();
LocalArea personalCommerceArea();
LocalArea workforceArea();
LocalArea projectFinanceArea();
LocalArea resourcesArea();
LocalArea projectDocumentsArea();
LocalArea projectPartsArea();
LocalArea workerDocumentsArea();
LocalArea moduleCatalogArea();
LocalArea workforceCostsArea();
LocalArea workforceTargetsArea();
LocalArea calendarSourcesArea();
LocalArea platformAdminArea();
LocalArea platformSettingsArea();
LocalArea brevantoPricingArea();
LocalArea designIntakesArea();

std::vector<LocalArea> localAreas() {
  return {
      accountsArea(),  // first: the people and organizations the other areas' rows point at
      devicesArea(),
      deviceServiceArea(),
      inventoryArea(),
      partiesArea(),
      personalAccountArea(),
      organizationSettingsArea(),
      invitationsArea(),
      calendarSettingsArea(),
      peopleArea(),
      serviceRequestsArea(),
      commercialArea(),
      pricingArea(),
      workOrdersArea(),
      customerCasesArea(),
      workOrderSectionsArea(),
      projectsArea(),
      customerPortalArea(),  // after devices: it adds the organization_id column to their rows
      customersArea(),       // after devices: its customers
      dashboardArea(),
      deviceAnalyticsArea(),
      calendarArea(),
      commerceArea(),  // after commercial: its orders join the payment ledger
      rentalsArea(),   // after customers: its customer lookups
      toolsArea(),
      personalCommerceArea(),  // after tools and commerce: its history rows and the payment functions
      costsArea(),             // after projects: its demo costs are booked against them
      projectWorkArea(),       // after projects: its items belong to their projects
      financeArea(),           // after projects and work orders: its demo documents are linked to them
      workforceArea(),         // after parties and invitations: its persons and the invitation it points at
      projectFinanceArea(),    // after projects and costs: its overview reads their rows
      resourcesArea(),  // after devices, projects and workforce: its demo links and the device it takes over
      projectDocumentsArea(),  // after projects and their work plan: its documents sit on their stages
      projectPartsArea(),      // after documents, tools and personal commerce: its reports and results
      workerDocumentsArea(),   // after workforce: its documents sit on the workers' files
      moduleCatalogArea(),     // after commercial: its definitions join the catalogue's table
      workforceCostsArea(),    // after workforce and costs: its time statuses and the costs it books
      workforceTargetsArea(),
      calendarSourcesArea(),
      platformAdminArea(),     // after accounts: its organizations and people join theirs
      platformSettingsArea(),  // after the personal account: its publications join the published versions
      brevantoPricingArea(),
      designIntakesArea(),  // after accounts: its intakes name their organizations
  };
}

}  // namespace talvaris::localbackend
