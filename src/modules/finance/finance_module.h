// The finance module's entry: its definition with the "finance_primary" navigation item, the finance page
// ("/finance", whose action opens "/extensions"), SupabaseFinanceStore over the backend client, the PDF
// saver through the native save dialog, and its sections on other pages: "project_finance" on the project
// page (order 250), "service_finance" on the work-order page and "cost_finance" under each cost, each a
// FinanceSection for that object without the import tools. The accounting service's addresses come from
// the product's settings; the extensions page's provider cards are bound by the composition root.
#pragma once

#include "src/module_entry/module_entry.h"
#include "src/modules/projects/ui/project_details_sections.h"

namespace talvaris::finance {

ModuleEntry moduleEntry();

// The section this module adds to the project page.
projects::ProjectDetailsSection projectFinanceSection();

}  // namespace talvaris::finance
