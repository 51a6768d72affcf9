// Who sees and writes which rows of the local backend, as the hosted database's row-level security does.
//
//   backend.setRowRule(talvaris::localbackend::organizationRowRule(backend));
//
// - A row of an organization (its `service_company_id` or `organization_id`, or that of the row it points
//   at through `<thing>_id`, e.g. a location's customer) is for the organization's active members: owners
//   read and write it, members read it and write it when they hold the capability the application names
//   for the table (work orders, their reports and part usages: `machine_service_work_orders.manage`;
//   customers, locations, devices, service history, maintenance, service requests, inventory, customer
//   cases: theirs); a customer-portal member reads only rows of their customer.
// - An organization's member capabilities, billing profile, calendar zone, numbering and network listing
//   are written by its owners only; its module setup, configuration version and file
//   budget through their calls only.
// - Invitations, commerce step-up grants, owner access, the preset catalogue, the payment ledger (orders,
//   transfer settings), organization logos and member relationships are reached through their calls only.
// - `service_companies` rows are the organizations themselves: members read them, owners write them.
// - `organization_memberships`: a person reads their own and, as a member, their organization's; only
//   owners write them.
// - `profiles`: a person reads and writes their own and reads those of people sharing an organization.
// - Rows of a person (`profile_id`) are theirs alone; `platform_*` tables, base plans and access
//   programmes are read by the signed-in and written by platform owners only.
// - Any other row (catalogues shared by everyone) is read and written by the signed-in.
// Nobody signed in sees no rows and writes none. RPC handlers act as the database's own functions and
// pass no rule.
#pragma once

#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {

kit::backend::testing::RowRule organizationRowRule(const kit::backend::testing::FakeBackend& backend);

// The organization a row belongs to (directly or through the rows it points at), or empty.
std::string organizationOfRow(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                              const kit::Json& row);

}  // namespace talvaris::localbackend
