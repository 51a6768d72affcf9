// CommercialConfigurationRepository over `service_company_recruitment_applications` and its review RPC.
#include "src/commerce/commercial_configuration_repository.h"

#include "kit/async/event_loop.h"
#include "kit/backend/client.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/commerce/platform_module_catalog_write_policy.h"
#include "src/core/write_failure.h"
#include "src/organizations/service_company_rows.h"

namespace talvaris {
namespace {

// Reads and changes the commercial setup: base plans, access programs, the module catalogue and
// recruitment applications. Reads query a table or call an RPC through the client, then turn the
// JSON rows into typed values. Plan and program changes go through the command gateway, with a
// command name, a target id and the revision the caller expects. Catalogue changes take another
// path: creating, updating and archiving each build a draft and hand it to saveCatalog, which has
// the policy validate it and then makes one RPC. The object holds just three shared pointers, and
// methods copy the client or gateway into a local before awaiting, so that the coroutine itself
// keeps it alive.
constexpr const char* kApplicationsTable = "service_company_recruitment_applications";

// Returns the query without running it, so that a caller can still narrow it: one caller adds a
// limit of one row, the other runs it as it is. Rows without a creation time sort last, so they
// can't take the place of the newest application.
kit::backend::FilterBuilder newestApplicationsFirst(kit::backend::Client& client) {
  kit::backend::FilterBuilder query = client.from(kApplicationsTable).select();
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  return query;
}

constexpr const char* kPlans = "subscription_base_plans";
constexpr const char* kPrograms = "commercial_access_programs";
constexpr const char* kCatalog = "platform_module_catalog";
constexpr const char* kTechnicalRegistry = "platform_technical_catalog_registry";

// Turns a failed key lookup into an explicit JSON null. A missing key and a key holding null
// therefore look the same to the receiver, which matters in writeBasePlan.
kit::Json orNull(const kit::Json* value) {
  return value == nullptr ? kit::Json(nullptr) : *value;
}

// An empty optional becomes a JSON null under its key instead of the key being left out, so the
// set of parameters sent stays the same whatever is filled in.
template <class T>
kit::Json optionalJson(const std::optional<T>& value) {
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

// Prices travel as the JSON numbers they were.
kit::Json optionalJson(const std::optional<kit::Decimal>& value) {
  // For an optional Decimal, overload resolution prefers this non-template function to the
  // template above. Price fields thus reach decimalNumber without the call sites having to choose;
  // without this overload they would fall to the generic conversion.
  return value ? kit::json::decimalNumber(*value) : kit::Json(nullptr);
}

// Writes a stored catalogue entry back out under plain column names, the form that
// fromCatalogValues takes in updateModule. Every value is set, with null for the empty ones, so
// the result is a complete base to lay edits over. A field left out here would be lost from the
// draft on each update that doesn't mention it.
kit::Json catalogValuesOf(const CommercialModuleDefinition& m, const CatalogModuleId& catalogId) {
  kit::JsonObjectBuilder values;
  values.set("id", catalogId.value());
  values.set("module_key", m.moduleKey);
  values.set("name", m.name);
  values.set("description", optionalJson(m.description));
  values.set("category", optionalJson(m.category));
  values.set("module_type", m.moduleType);
  values.set("lifecycle_status", m.lifecycleStatus);
  values.set("visibility", m.visibility);
  values.set("commercial_model", m.commercialModel);
  values.set("reuse_policy", m.reusePolicy);
  values.set("origin_service_company_id", idOrNull(m.originServiceCompanyId));
  values.set("general_price", optionalJson(m.generalPrice));
  values.set("implementation_cost", optionalJson(m.implementationCost));
  values.set("currency", optionalJson(m.currency));
  values.set("billing_period", optionalJson(m.billingPeriod));
  values.set("is_free", m.isFree);
  values.set("scope_description", optionalJson(m.scopeDescription));
  values.set("version", optionalJson(m.version));
  values.set("display_order", m.displayOrder);
  // Carrying the archive time along means that editing an archived module doesn't clear it, unless
  // the edit itself sets this key.
  values.set("archived_at", m.archivedAt ? kit::Json(timestampForWrite(*m.archivedAt)) : kit::Json(nullptr));
  return values.build();
}

// Takes the time from the current event loop, so it has to be called from code running on one.
kit::DateTime nowUtc() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), true);
}

}  // namespace

CommercialConfigurationRepository::CommercialConfigurationRepository(
    std::shared_ptr<kit::backend::Client> client, std::shared_ptr<CommerceCommandGateway> gateway,
    std::shared_ptr<const PlatformModuleCatalogWritePolicy> policy)
    : client_(std::move(client)), gateway_(std::move(gateway)), policy_(std::move(policy)) {
  // The fallback gateway is built from the member, not from the constructor parameter, which has
  // already been moved from. The policy gets no fallback: a null one is accepted here and stops
  // only saveCatalog.
  if (!gateway_) gateway_ = std::make_shared<SupabaseCommerceCommandGateway>(client_);
}

kit::Future<CommercialProgramAvailability> CommercialConfigurationRepository::getPublicProgramAvailability()
    const {
  auto client = client_;
  kit::Json reply = co_await client->rpc("get_public_commercial_program_availability", kit::Json::object());
  co_return commercialProgramAvailabilityFromJson(reply);
}

kit::Future<std::vector<CommercialAccessProgram>>
CommercialConfigurationRepository::getAccessProgramsForPlatformOwner() const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kPrograms).select();
  query.order("name", {.ascending = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kPrograms, [](const kit::Json& row, const std::string& context) {
    return commercialAccessProgramFromRow(row, context);
  });
}

kit::Future<std::vector<CommercialBasePlan>> CommercialConfigurationRepository::getBasePlansForPlatformOwner()
    const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kPlans).select();
  query.order("display_order", {.ascending = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kPlans, [](const kit::Json& row, const std::string& context) {
    return commercialBasePlanFromRow(row, context);
  });
}

kit::Future<std::vector<CommercialModuleDefinition>>
CommercialConfigurationRepository::getModulesForPlatformOwner() const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kCatalog).select();
  query.order("display_order", {.ascending = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kCatalog, [](const kit::Json& row, const std::string& context) {
    return commercialModuleDefinitionFromRow(row, context);
  });
}

kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>>
CommercialConfigurationRepository::getTechnicalCatalogRegistryForOwner() const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kTechnicalRegistry).select();
  query.order("technical_key", {.ascending = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kTechnicalRegistry, [](const kit::Json& row, const std::string& context) {
    return platformTechnicalCatalogRegistryEntryFromJson(row, context);
  });
}

// With a module id the RPC is asked about that module; without one it receives an explicit null.
// archiveModule uses the first form to collect a module's present targets.
kit::Future<std::vector<PlatformModuleDistributionTarget>>
CommercialConfigurationRepository::getDistributionTargetsForOwner(
    std::optional<CatalogModuleId> moduleId) const {
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("module_id_input", idOrNull(moduleId));
  kit::Json reply =
      co_await client->rpc("get_platform_module_distribution_targets_for_owner", params.build());
  co_return rowsOf(reply, "get_platform_module_distribution_targets_for_owner",
                   [](const kit::Json& row, const std::string& context) {
                     return platformModuleDistributionTargetFromJson(row, context);
                   });
}

kit::Future<std::optional<kit::Json>>
CommercialConfigurationRepository::getOrganizationCommercialSnapshotForOwner(
    OrganizationId organizationId) const {
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("company_id_input", organizationId.value());
  kit::Json reply = co_await client->rpc("get_organization_commercial_snapshot_for_owner", params.build());
  // A reply that isn't an object, null included, is reported as having no snapshot and not as an
  // error. Callers must handle the empty optional.
  if (!reply.isObject()) co_return std::nullopt;
  co_return std::optional<kit::Json>(reply);
}

kit::Future<CommercialBasePlanId> CommercialConfigurationRepository::saveBasePlan(CommercialBasePlan plan,
                                                                                  kit::Json values) const {
  return writeBasePlan(std::move(plan), std::move(values));
}

kit::Future<CommercialBasePlanId> CommercialConfigurationRepository::createBasePlan(kit::Json values) const {
  return writeBasePlan(std::nullopt, std::move(values));
}

// Serves both creating and saving; whether a stored plan is given decides which. Without one, the
// plan id is null, the target is "new" and no revision is expected. With a stored plan of id "p1"
// at revision 4, the id and target are "p1" and the expected revision is 4.
kit::Future<CommercialBasePlanId> CommercialConfigurationRepository::writeBasePlan(
    std::optional<CommercialBasePlan> stored, kit::Json values) const {
  kit::JsonObjectBuilder params;
  params.set("plan_id_input", stored ? kit::Json(stored->id.value()) : kit::Json(nullptr));
  // Each of these columns is sent on every call, and one missing from the values goes out as null.
  // Callers should therefore pass the full set of values, not just the changed ones: nothing is
  // filled in from the stored plan.
  for (const char* key : kCommercialBasePlanSavedColumns)
    params.set(std::string(key) + "_input", orNull(values.find(key)));
  // Unlike the columns above, this parameter is left out altogether when the key is missing. A key
  // that is present with a null value is still sent as null, so the two cases stay distinct.
  if (const kit::Json* projects = values.find(kCommercialBasePlanProjectsColumn))
    params.set(std::string(kCommercialBasePlanProjectsColumn) + "_input", *projects);
  auto gateway = gateway_;
  const std::optional<std::int64_t> expected =
      stored ? std::optional<std::int64_t>(stored->revision) : std::nullopt;
  const std::string target = stored ? stored->id.value() : std::string("new");
  kit::Json reply = co_await gateway->execute("plan.save", params.build(), target, expected);
  std::optional<CommercialBasePlanId> id;
  if (reply.isObject() && reply["id"].isString()) id = CommercialBasePlanId::from(reply["id"].asString());
  // The gateway has already answered at this point, so this error means that the new or saved
  // plan's id is unknown, not that the plan was left unwritten. Retrying a create blindly could
  // add a second plan.
  if (!id) throw kit::FormatError("plan.save: the reply carries no id");
  co_return std::move(*id);
}

kit::Future<void> CommercialConfigurationRepository::archiveBasePlan(CommercialBasePlan plan) const {
  kit::JsonObjectBuilder params;
  params.set("plan_id_input", plan.id.value());
  auto gateway = gateway_;
  // The revision comes from the plan object the caller loaded, so that object should be passed on
  // unaltered. The rest of the plan's values are not sent.
  const std::optional<std::int64_t> expected = plan.revision;
  co_await gateway->execute("plan.archive", params.build(), plan.id.value(), expected);
}

kit::Future<void> CommercialConfigurationRepository::deleteUnusedBasePlan(CommercialBasePlan plan) const {
  kit::JsonObjectBuilder params;
  params.set("plan_id_input", plan.id.value());
  auto gateway = gateway_;
  const std::optional<std::int64_t> expected = plan.revision;
  co_await gateway->execute("plan.delete_unused", params.build(), plan.id.value(), expected);
}

// Uses the same command as updateAccessProgram, so the price, currency, duration and description
// are sent again from the given program beside the new status. The id comes from programId, but
// the values and the revision come from program, so both must describe the same program.
kit::Future<void> CommercialConfigurationRepository::setAccessProgramStatus(
    CommercialAccessProgramId programId, std::string status, CommercialAccessProgram program) const {
  kit::JsonObjectBuilder params;
  params.set("program_id_input", programId.value());
  params.set("status", status);
  params.set("final_price", optionalJson(program.finalPrice));
  params.set("currency", optionalJson(program.currency));
  params.set("duration_months", optionalJson(program.durationMonths));
  params.set("public_description", optionalJson(program.publicDescription));
  auto gateway = gateway_;
  const std::optional<std::int64_t> expected = program.commerceRevision;
  co_await gateway->execute("program.save", params.build(), programId.value(), expected);
}

// Edits the terms of a program but not its status, which is copied from the given program. The
// arguments replace the stored terms outright: an empty price or duration is sent as null, not
// filled in from the program.
kit::Future<void> CommercialConfigurationRepository::updateAccessProgram(
    std::optional<std::string> currency, std::optional<std::int64_t> durationMonths,
    std::optional<kit::Decimal> finalPrice, CommercialAccessProgram program,
    std::optional<std::string> publicDescription) const {
  // For the program with this key the price, currency and duration arguments are ignored, and 0,
  // PLN and 36 months are sent instead. The description is still taken from the caller.
  const bool beta = program.programKey == "beta";
  // Blank text counts as no text: "  " becomes an empty optional and is later sent as null, while
  // " eur " becomes "eur".
  auto trimmedOrNull = [](const std::optional<std::string>& text) -> std::optional<std::string> {
    if (!text) return std::nullopt;
    std::string t(kit::text::trim(*text));
    if (t.empty()) return std::nullopt;
    return t;
  };
  kit::JsonObjectBuilder params;
  params.set("program_id_input", program.id.value());
  params.set("status", program.status);
  params.set("final_price", beta ? kit::Json(0) : optionalJson(finalPrice));
  const std::optional<std::string> code = trimmedOrNull(currency);
  // Upper-casing comes after trimming, so " eur " is sent as "EUR" and a blank currency as null.
  params.set("currency",
             beta ? kit::Json("PLN") : (code ? kit::Json(kit::text::toUpper(*code)) : kit::Json(nullptr)));
  params.set("duration_months", beta ? kit::Json(36) : optionalJson(durationMonths));
  params.set("public_description", optionalJson(trimmedOrNull(publicDescription)));
  auto gateway = gateway_;
  const std::optional<std::int64_t> expected = program.commerceRevision;
  co_await gateway->execute("program.save", params.build(), program.id.value(), expected);
}

kit::Future<kit::Json> CommercialConfigurationRepository::configureAndApproveProgramOffer(
    CommercialProgramOfferRequest r) const {
  // Checked before anything is built, since the target below dereferences applicationId whenever
  // there is no organization. Without this check, a request with neither id would read an empty
  // optional.
  if (!r.organizationId && !r.applicationId) {
    throw kit::ArgumentError("An explicit organization or application is required.");
  }
  // When both ids are given, the organization becomes the command's target, but both are still
  // sent as parameters.
  const std::string target = r.organizationId ? r.organizationId->value() : r.applicationId->value();
  kit::JsonArrayBuilder moduleIds;
  for (const CatalogModuleId& id : r.moduleIds) moduleIds.push(id.value());
  kit::JsonArrayBuilder prices;
  // An unset price is pushed as null and not skipped, so the later ones keep their positions: 10,
  // unset, 5 becomes [10, null, 5]. Skipping it would move 5 into the second module's place. The
  // lengths of the two lists are not compared here.
  for (const std::optional<kit::Decimal>& price : r.modulePrices) prices.push(optionalJson(price));
  kit::JsonObjectBuilder params;
  // Two revisions travel with this command: the plan's goes in the parameters, while the program's
  // is passed to the gateway as the expected revision.
  params.set("expected_plan_revision_input", optionalJson(r.expectedPlanRevision));
  params.set("application_id_input", idOrNull(r.applicationId));
  params.set("company_id_input", idOrNull(r.organizationId));
  params.set("program_key_input", r.programKey);
  params.set("base_plan_id_input", r.basePlanId.value());
  params.set("module_ids_input", std::move(moduleIds).build());
  params.set("module_prices_input", std::move(prices).build());
  params.set("final_price_input", optionalJson(r.finalPrice));
  params.set("currency_input", optionalJson(r.currency));
  params.set("billing_period_input", optionalJson(r.billingPeriod));
  params.set("max_users_input", optionalJson(r.maxUsers));
  params.set("max_customers_input", optionalJson(r.maxCustomers));
  params.set("max_devices_input", optionalJson(r.maxDevices));
  // Both validity dates are always sent as null; the only time span a request can give is the
  // duration in months.
  params.set("valid_from_input", nullptr);
  params.set("valid_until_input", nullptr);
  params.set("duration_months_input", optionalJson(r.durationMonths));
  params.set("owner_note_input", optionalJson(r.ownerNote));
  auto gateway = gateway_;
  const std::optional<std::int64_t> expected = r.expectedProgramRevision;
  kit::Json reply = co_await gateway->execute("program.configure", params.build(), target, expected);
  if (!reply.isObject()) throw kit::FormatError("program.configure: the reply is not an object");
  co_return reply;
}

// Loads the stored entry that updateModule and archiveModule start from. No matching row yields
// null data, which is raised as a write conflict because both callers are about to write to that
// entry.
kit::Future<CommercialModuleDefinition> CommercialConfigurationRepository::currentEntry(
    CatalogModuleId catalogId) const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kCatalog).select();
  query.eq("id", catalogId.value()).limit(1).maybeSingle();
  kit::backend::QueryResult result = co_await query.execute();
  if (result.data.isNull()) throw WriteFailure(WriteOutcome::conflict, "catalogEntryDoesNotExist");
  co_return commercialModuleDefinitionFromRow(result.data, kCatalog);
}

// The single way out for catalogue writes, shared by createModule, updateModule and archiveModule.
// A missing policy is a set-up error raised here, before any request, so a repository built
// without one can still serve reads.
kit::Future<void> CommercialConfigurationRepository::saveCatalog(
    PlatformModuleCatalogWriteDraft draft) const {
  if (!policy_) {
    throw kit::StateError(
        "saving the module catalogue requires a PlatformModuleCatalogWritePolicy over the ModuleRegistry and "
        "the ModulePresetRegistry");
  }
  // Everything sent below is read from the draft the policy returns, not from the one passed in.
  // New parameters should also be taken from d, or they would bypass whatever the policy returned.
  const PlatformModuleCatalogWriteDraft d = policy_->validateOrThrow(draft);
  kit::JsonArrayBuilder targets;
  for (const OrganizationId& id : d.targetOrganizationIds) targets.push(id.value());
  kit::JsonObjectBuilder params;
  params.set("catalog_id_input", idOrNull(d.id));
  params.set("module_key_input", d.moduleKey);
  params.set("name_input", d.name);
  params.set("description_input", optionalJson(d.description));
  params.set("category_input", optionalJson(d.category));
  params.set("module_type_input", d.moduleType);
  params.set("lifecycle_status_input", d.lifecycleStatus);
  params.set("visibility_input", d.visibility);
  params.set("commercial_model_input", d.commercialModel);
  params.set("reuse_policy_input", d.reusePolicy);
  params.set("origin_service_company_id_input", idOrNull(d.originServiceCompanyId));
  params.set("general_price_input", optionalJson(d.generalPrice));
  params.set("implementation_cost_input", optionalJson(d.implementationCost));
  params.set("currency_input", optionalJson(d.currency));
  params.set("billing_period_input", optionalJson(d.billingPeriod));
  params.set("is_free_input", d.isFree);
  params.set("scope_description_input", optionalJson(d.scopeDescription));
  params.set("version_input", optionalJson(d.version));
  params.set("display_order_input", d.displayOrder);
  params.set("archived_at_input",
             d.archivedAt ? kit::Json(timestampForWrite(*d.archivedAt)) : kit::Json(nullptr));
  // The target list goes out with every save, as an empty array when there are no targets. Callers
  // that mean to keep the present targets must therefore supply them.
  params.set("target_organization_ids_input", std::move(targets).build());
  auto client = client_;
  co_await client->rpc("save_platform_module_catalog_item_for_owner", params.build());
}

kit::Future<void> CommercialConfigurationRepository::createModule(kit::Json values,
                                                                  std::vector<OrganizationId> targets) const {
  PlatformModuleCatalogWriteDraft draft =
      PlatformModuleCatalogWriteDraft::fromCatalogValues(values, std::move(targets));
  co_await saveCatalog(std::move(draft));
}

// Reads the entry first and then saves a complete draft, so the edit may hold just the changed
// columns. The targets are not read back: the caller passes the whole list wanted. The repository
// must outlive the call, because saveCatalog is called on it after the first await.
kit::Future<void> CommercialConfigurationRepository::updateModule(CatalogModuleId catalogId, kit::Json edited,
                                                                  std::vector<OrganizationId> targets) const {
  const CommercialModuleDefinition current = co_await currentEntry(catalogId);
  kit::JsonObjectBuilder merged(catalogValuesOf(current, catalogId));
  // The edits are laid over the stored values, so their order matters. With a stored currency of
  // "PLN", an edit without that key keeps "PLN", while an edit that holds it as null clears it.
  for (const kit::JsonMember& member : edited.members()) merged.set(member.key, member.value);
  PlatformModuleCatalogWriteDraft draft =
      PlatformModuleCatalogWriteDraft::fromCatalogValues(merged.build(), std::move(targets), catalogId);
  co_await saveCatalog(std::move(draft));
}

// Archiving is a normal catalogue save with the archive time set to now, built from the entry as
// it is stored. As in updateModule, the repository must stay alive until the call ends, since its
// own methods are called after an await.
kit::Future<void> CommercialConfigurationRepository::archiveModule(CatalogModuleId catalogId) const {
  const CommercialModuleDefinition current = co_await currentEntry(catalogId);
  PlatformModuleCatalogWriteDraft draft;
  // A public custom module doesn't keep its visibility when archived. With an origin company it
  // becomes "origin_only", otherwise "selected_organizations", and in both cases the draft carries
  // no targets. Other modules keep their visibility and their targets.
  if (current.moduleType == "custom" && current.visibility == "public") {
    const bool hasOrigin = current.originServiceCompanyId.has_value();
    const std::optional<std::string> visibility =
        std::string(hasOrigin ? "origin_only" : "selected_organizations");
    draft = PlatformModuleCatalogWriteDraft::fromDefinition(current, {}).copyWith(nowUtc(), visibility);
  } else {
    std::vector<OrganizationId> targets;
    const std::optional<CatalogModuleId> moduleId = catalogId;
    const std::vector<PlatformModuleDistributionTarget> distribution =
        co_await getDistributionTargetsForOwner(moduleId);
    // The stored definition is passed separately from its targets, so they are fetched and put
    // back into the draft. Without this step, archiving would send an empty target list.
    for (const PlatformModuleDistributionTarget& t : distribution) targets.push_back(t.organizationId);
    draft = PlatformModuleCatalogWriteDraft::fromDefinition(current, std::move(targets)).copyWith(nowUtc());
  }
  co_await saveCatalog(std::move(draft));
}

kit::Future<std::optional<ServiceCompanyRecruitmentApplication>>
CommercialConfigurationRepository::getMyRecruitmentApplication() const {
  auto client = client_;
  kit::backend::FilterBuilder query = newestApplicationsFirst(*client);
  // Taking one row after the newest-first sort gives the latest application among those this
  // client can read. Having none is a normal result and comes back as an empty optional.
  query.limit(1).maybeSingle();
  kit::backend::QueryResult result = co_await query.execute();
  if (result.data.isNull()) co_return std::nullopt;
  co_return recruitmentApplicationFromRow(result.data, kApplicationsTable);
}

kit::Future<std::vector<ServiceCompanyRecruitmentApplication>>
CommercialConfigurationRepository::getRecruitmentApplicationsForPlatformOwner() const {
  auto client = client_;
  kit::backend::FilterBuilder query = newestApplicationsFirst(*client);
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kApplicationsTable, [](const kit::Json& row, const std::string& context) {
    return recruitmentApplicationFromRow(row, context);
  });
}

// Sends a decision on one application: its id, the new status in its database spelling and an
// optional note. Unlike the plan and program commands, it calls the RPC directly and passes no
// expected revision.
kit::Future<void> CommercialConfigurationRepository::reviewRecruitmentApplication(
    RecruitmentApplicationId applicationId, std::optional<std::string> ownerNote,
    RecruitmentApplicationStatus status) const {
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("application_id_input", applicationId.value());
  params.set("status_input", std::string(recruitmentApplicationStatusDatabaseValue(status)));
  params.set("owner_note_input", textOrNull(ownerNote));
  // This method never ties the review to a company or a program, so both parameters go out as
  // explicit nulls.
  params.set("service_company_id_input", nullptr);
  params.set("program_key_input", nullptr);
  co_await client->rpc("review_service_company_recruitment_application", params.build());
}

}  // namespace talvaris
