// Who sees and writes which rows of the local backend, as the hosted database's row-level security does.
//
//   backend.setRowRule(talvaris::localbackend::organizationRowRule(backend));
//
// - A row of an organization (its `service_company_id` or `organization_id`, or that of the row it points
//   at through `<thing>_id`, e.g. a location's customer) is for the organization's active members: owners
//   read and write it, members read it and write it when they hold the capability the application names
//   for the table (work orders, their reports and part usages: `machine_service_work_orders.manage`;
//   customers, locations, devices, service history, maintenance, service requests, inventory: theirs); a
//   customer-portal member reads only rows of their customer. A row written points only at rows of its
//   own organization (a device at its customers, a location at its customer).
// - An organization's member capabilities, billing profile, calendar zone, numbering and network listing
//   are written by its owners only; its module setup, configuration version and file budget through their
//   calls only.
// - Only the tables and views clients reach over plain REST (the older areas' records, the organization's
//   own settings, the platform's catalogues; listed in row_rules.cpp) pass the rules below; every other
//   table (invitations, commerce, the customer card and cases, the party registry, projects, workers,
//   resources, rentals, costs, finance, tool runs, their documents ...) is reached through its calls only.
// - `service_companies` rows are the organizations themselves: members read them, owners write them but
//   not their `status` or `archived_at` (the operator's approval, suspension and archive).
// - `organization_memberships`: a person reads their own and, as a member, their organization's; only
//   owners write them.
// - `profiles`: a person reads and writes their own and reads those of people sharing an organization.
// - Rows of a person (`profile_id`) are theirs alone; the module catalogue, the technical registry, the
//   role assignments (a person's own), base plans, access programmes and the global parts and suppliers
//   catalogue are read by the signed-in and written by platform owners only; the operator's other tables
//   (legal drafts, module distribution, ...) only through the operator's calls.
// - Any other row (one of nobody) is reached through its calls only.
// Nobody signed in sees no rows and writes none. RPC handlers act as the database's own functions and
// pass no rule.
#pragma once

#include <cstddef>

#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {

kit::backend::testing::RowRule organizationRowRule(const kit::backend::testing::FakeBackend& backend);

// The largest value of a column (a text's bytes, another value's JSON) and the largest row a REST write or a
// call may bring: far above any the application writes, far below what would slow every later save.
inline constexpr std::size_t kValueLimitBytes = 256 * 1024;
inline constexpr std::size_t kRowLimitBytes = 1024 * 1024;
// A tool operation's input: the largest a tool takes (a photo's working PNG in Base64 with its document).
inline constexpr std::size_t kToolInputLimitBytes = 32 * 1024 * 1024;

// What the database's update triggers refuse, as a BackendError (P0001 with the trigger's text): archiving a
// global supplier while an active global part still names it.
void refuseRowUpdate(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                     const kit::Json& before, const kit::Json& after);

// Every access rule of the hosted backend the stand-in keeps: the row rule, the storage rule, the row
// limits and the refusing update triggers (a trigger set later must call `refuseRowUpdate` itself).
void installAccessRules(kit::backend::testing::FakeBackend& backend);

// Who reaches the storage objects, by bucket and by the folders of their path ("<organization>/..."): a logo
// is downloaded by the organization's people (owners, members, its portal customers), a case's document by
// its staff and by the customer whose case it is; other buckets by nobody. Uploads go through the calls
// that own the files (the logo and case-document functions), never straight to storage.
//
//   backend.setStorageRule(talvaris::localbackend::organizationStorageRule(backend));
kit::backend::testing::StorageRule organizationStorageRule(const kit::backend::testing::FakeBackend& backend);

// The organization a row belongs to (directly or through the rows it points at), or empty.
std::string organizationOfRow(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                              const kit::Json& row);

}  // namespace talvaris::localbackend
