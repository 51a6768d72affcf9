// Service requests from any input (organization, statuses, replies between NUL bytes): the row mapper maps a
// list or one row of the asked organization or refuses with the one read failure; the read store and the
// writer over a backend answered from the input settle with rows or the read failure, and with a write result
// (the writer never throws).
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_writer.h"

namespace {

using talvaris::fuzz::require;

// The asked organization is trimmed before comparing because the input may pad it: for " org-1 "
// the rows must carry "org-1".
void requireOwnRows(const std::vector<talvaris::service_requests::ServiceRequestReadModel>& rows,
                    std::string_view organization) {
  for (const talvaris::service_requests::ServiceRequestReadModel& row : rows) {
    require(row.organizationId == kit::text::trim(organization), "every mapped row is the organization's");
    require(!row.id.value().empty(), "a mapped row has an id");
  }
}

// One reply goes to both the list and the single mapper, so each also meets the shape meant for
// the other. Separate try blocks keep a refusal by the first from skipping the second, and an
// exception of another type escapes and ends the run.
void mapReply(const kit::Json& reply, const talvaris::OrganizationId& organization) {
  const talvaris::service_requests::ServiceRequestReadRowMapper mapper;
  try {
    requireOwnRows(mapper.mapList(reply, organization), organization.value());
  } catch (const talvaris::service_requests::ServiceRequestReadFailure&) {
  }
  try {
    std::optional<talvaris::service_requests::ServiceRequestReadModel> one =
        mapper.mapSingle(reply, organization);
    // The single mapper may also give none, which is no failure and leaves nothing to check.
    if (one) requireOwnRows({*one}, organization.value());
  } catch (const talvaris::service_requests::ServiceRequestReadFailure&) {
  }
  // The outcome has no expected value here. The call stands outside the try blocks, so it must
  // return for any reply and not throw even the read failure.
  for (std::string_view flag : {"updated", "cancelled"}) {
    (void)talvaris::service_requests::serviceRequestMutationOutcome(reply, flag);
  }
}

// The caller must have made sure that the organization forms an id, since it is required here.
// parts[1] holds the statuses, and the next two parts are the replies for the two reads.
void readOverBackend(const std::vector<std::string_view>& parts, const std::string& organization) {
  talvaris::fuzz::ScriptedBackend backend(parts[1], {parts[2], parts[3]});
  const talvaris::service_requests::SupabaseOrganizationServiceRequestReadStore store(backend.client());
  const talvaris::OrganizationId id = talvaris::OrganizationId::require(organization);
  auto list = store.getForOrganization(id);
  // The list read is settled before the read by id starts, so the two are not pending together.
  backend.settle(list);
  auto one = store.getByIdForOrganization(id, talvaris::ServiceRequestId::require("sr-1"));
  backend.settle(one);
  // An exception_ptr does not show its type, so the error is rethrown to test it. A null pointer
  // means the read gave a value; an error other than the read failure is not caught and ends the
  // run.
  for (const std::exception_ptr& error : {list.error(), one.error()}) {
    if (!error) continue;
    try {
      std::rethrow_exception(error);
    } catch (const talvaris::service_requests::ServiceRequestReadFailure&) {
    }
  }
  if (list.hasValue()) requireOwnRows(list.value(), organization);
}

// A fresh backend is scripted for the writer, so the reads before it use up none of its replies.
// It starts again at parts[2] and adds parts[4] for the third command.
void writeOverBackend(const std::vector<std::string_view>& parts, const std::string& organization) {
  talvaris::fuzz::ScriptedBackend backend(parts[1], {parts[2], parts[3], parts[4]});
  const talvaris::service_requests::SupabaseOrganizationServiceRequestWriter writer(backend.client());
  // The version is a constant and not the current time, so the same input gives the same run each
  // time.
  const kit::DateTime version = kit::DateTime::utc(2026, 3, 1, 8, 0);
  // A blank organization is no id: no command can name it.
  const std::optional<talvaris::OrganizationId> id = talvaris::OrganizationId::from(organization);
  if (!id) return;
  const talvaris::OrganizationId& org = *id;
  const talvaris::ServiceRequestId request = talvaris::ServiceRequestId::require("sr-1");
  auto created = writer.create({.organizationId = org, .title = "Awaria", .description = "Pompa"});
  auto updated = writer.update({.organizationId = org,
                                .requestId = request,
                                .title = "Awaria",
                                .description = "Pompa",
                                .expectedUpdatedAt = version});
  auto cancelled = writer.cancel({.organizationId = org, .requestId = request, .expectedUpdatedAt = version});
  // All three commands are started before the first is settled. Each must then hold a value: a
  // refused or unreadable reply has to arrive as a write result, and a call that ends in an error
  // fails the check.
  for (auto* call : {&created, &updated, &cancelled}) {
    require(backend.settle(*call).hasValue(), "the writer answers every reply with a result");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The organization, the reply statuses, then the replies.
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 5);
  // An empty first part gets a usable name, so an input that begins with a NUL byte still reaches
  // the mappers and stores.
  const std::string organization = parts[0].empty() ? std::string("org-1") : std::string(parts[0]);
  const std::optional<talvaris::OrganizationId> id = talvaris::OrganizationId::from(organization);
  // A first part of blanks is not empty, so it gets no default and ends here as no id. This has to
  // come before readOverBackend, which requires the id.
  if (!id) return 0;
  // Only the direct mapping needs parsed JSON. The same part goes to both backends as raw text, so
  // a malformed reply is still tried through the stores.
  if (std::optional<kit::Json> reply = kit::json::tryParse(parts[2])) mapReply(*reply, *id);
  readOverBackend(parts, organization);
  writeOverBackend(parts, organization);
  return 0;
}
