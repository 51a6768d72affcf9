// CommercialConfigurationRepository over `service_company_recruitment_applications` and its review RPC.
#include "src/repositories/commercial_configuration_repository.h"

#include "kit/backend/client.h"
#include "src/repositories/row_reader.h"
#include "src/repositories/service_company_rows.h"

namespace talvaris {
namespace {

// Both reads start from the same newest-first query and turn the replied rows into models, while
// the review goes through an RPC and brings nothing back, so a caller who wants the new state has
// to read again. The client pointer is the one thing the methods share.
constexpr const char* kApplicationsTable = "service_company_recruitment_applications";

kit::backend::FilterBuilder newestApplicationsFirst(kit::backend::Client& client) {
  kit::backend::FilterBuilder query = client.from(kApplicationsTable).select();
  // PostgreSQL puts nulls first in a descending order unless told otherwise; without nullsFirst =
  // false a row lacking created_at would count as the newest.
  query.order("created_at", {.ascending = false, .nullsFirst = false});
  return query;
}

}  // namespace

kit::Future<std::optional<ServiceCompanyRecruitmentApplication>>
CommercialConfigurationRepository::getMyRecruitmentApplication() const {
  // The copy lives in the coroutine frame and keeps the client alive while the request is pending,
  // even if the repository is destroyed meanwhile; no member is used after this line.
  auto client = client_;
  kit::backend::FilterBuilder query = newestApplicationsFirst(*client);
  // The limit leaves one row when several are visible; no row arrives as null data, handled below.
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

kit::Future<void> CommercialConfigurationRepository::reviewRecruitmentApplication(
    std::string applicationId, std::optional<std::string> ownerNote,
    RecruitmentApplicationStatus status) const {
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("application_id_input", applicationId);
  params.set("status_input", std::string(recruitmentApplicationStatusDatabaseValue(status)));
  params.set("owner_note_input", textOrNull(ownerNote));
  params.set("service_company_id_input", nullptr);
  params.set("program_key_input", nullptr);
  co_await client->rpc("review_service_company_recruitment_application", params.build());
}

}  // namespace talvaris
