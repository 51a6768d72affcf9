// DataLifecycleStore: the signed-in person's data requests (return or erase, for the personal account or
// an owned organization) and, while a return case is open, what it covers: the profile export, pages of
// each domain's history and stored document files. One backend call per operation, nothing kept.
//
//   auto store = ref.read(talvaris::personal_account::dataLifecycleStoreProvider);
//   DataLifecycleCase prepared = co_await store->prepare(std::nullopt, DataLifecycleAction::erase,
//   requestId);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris::personal_account {

struct DataLifecycleCaseIdTag;
struct DataLifecycleFileVersionIdTag;
// A data request (case), typed as in src/core/ids.h.
using DataLifecycleCaseId = TypedId<DataLifecycleCaseIdTag>;
// One stored version of a document file a return case covers.
using DataLifecycleFileVersionId = TypedId<DataLifecycleFileVersionIdTag>;

// Sent and received as "return" and "erase".
enum class DataLifecycleAction { returnData, erase };
std::string_view dataLifecycleActionInput(DataLifecycleAction action);

struct DataLifecycleCase {
  DataLifecycleAction action = DataLifecycleAction::returnData;
  std::optional<kit::DateTime> dueAt{};
  DataLifecycleCaseId id;
  std::int64_t revision = 0;
  // "prepared", "expired", "overdue", "completed"; anything else is accepted and in progress.
  std::string status{};
  friend bool operator==(const DataLifecycleCase&, const DataLifecycleCase&) = default;
};

struct DataLifecycleOrganization {
  bool archived = false;
  OrganizationId id;
  std::string name{};
  friend bool operator==(const DataLifecycleOrganization&, const DataLifecycleOrganization&) = default;
};

struct DataLifecycleExportDomain {
  std::string_view domain{};
  bool files = false;
  std::string_view label{};  // a AccountScreensTexts key
};

// The personal scope's domains and the organization scope's, in their fixed order.
const std::vector<DataLifecycleExportDomain>& personalDataLifecycleDomains();
const std::vector<DataLifecycleExportDomain>& organizationDataLifecycleDomains();

// A page of at most this many entries; a full page means another may follow.
inline constexpr std::size_t kDataLifecyclePageSize = 50;

// Scope: the organization id, or none for the personal account.
using DataLifecycleScope = std::optional<OrganizationId>;

class DataLifecycleStore {
 public:
  virtual ~DataLifecycleStore() = default;
  virtual kit::Future<std::vector<DataLifecycleOrganization>> organizations() = 0;
  virtual kit::Future<std::vector<DataLifecycleCase>> cases(DataLifecycleScope scope,
                                                            std::optional<DataLifecycleCaseId> afterId) = 0;
  virtual kit::Future<DataLifecycleCase> prepare(DataLifecycleScope scope, DataLifecycleAction action,
                                                 std::string requestId) = 0;
  virtual kit::Future<DataLifecycleCase> confirm(DataLifecycleScope scope, DataLifecycleCase dataCase) = 0;
  // History records as received; the cursor is the last shown record's recordId and revision.
  virtual kit::Future<std::vector<kit::Json>> history(DataLifecycleScope scope, DataLifecycleCaseId caseId,
                                                      std::string domain,
                                                      std::optional<std::string> afterRecordId,
                                                      std::optional<std::int64_t> afterRevision) = 0;
  // File rows as received; the cursor is the last shown row's versionId.
  virtual kit::Future<std::vector<kit::Json>> files(
      OrganizationId organizationId, DataLifecycleCaseId caseId, std::string domain,
      std::optional<DataLifecycleFileVersionId> afterVersionId) = 0;
  // The file's bytes. The case and version ids must be UUIDs (kit::ArgumentError before anything is sent).
  virtual kit::Future<std::string> downloadFile(OrganizationId organizationId, DataLifecycleCaseId caseId,
                                                std::string domain, DataLifecycleFileVersionId versionId) = 0;
  virtual kit::Future<kit::Json> accountExport(DataLifecycleCaseId caseId) = 0;
};

class SupabaseDataLifecycleStore final : public DataLifecycleStore {
 public:
  explicit SupabaseDataLifecycleStore(std::shared_ptr<kit::backend::Client> client);
  kit::Future<std::vector<DataLifecycleOrganization>> organizations() override;
  kit::Future<std::vector<DataLifecycleCase>> cases(DataLifecycleScope scope,
                                                    std::optional<DataLifecycleCaseId> afterId) override;
  kit::Future<DataLifecycleCase> prepare(DataLifecycleScope scope, DataLifecycleAction action,
                                         std::string requestId) override;
  kit::Future<DataLifecycleCase> confirm(DataLifecycleScope scope, DataLifecycleCase dataCase) override;
  kit::Future<std::vector<kit::Json>> history(DataLifecycleScope scope, DataLifecycleCaseId caseId,
                                              std::string domain, std::optional<std::string> afterRecordId,
                                              std::optional<std::int64_t> afterRevision) override;
  kit::Future<std::vector<kit::Json>> files(
      OrganizationId organizationId, DataLifecycleCaseId caseId, std::string domain,
      std::optional<DataLifecycleFileVersionId> afterVersionId) override;
  kit::Future<std::string> downloadFile(OrganizationId organizationId, DataLifecycleCaseId caseId,
                                        std::string domain, DataLifecycleFileVersionId versionId) override;
  kit::Future<kit::Json> accountExport(DataLifecycleCaseId caseId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// A case row: caseId (not blank, trimmed), revision, action ("return"/"erase"), status, dueAt (ISO-8601 or
// null); kit::FormatError for anything else.
DataLifecycleCase readDataLifecycleCase(const kit::Json& row);

// A file the person saves: its suggested name and bytes.
struct DataLifecycleSavedFile {
  std::string fileName{};
  std::string bytes{};
};

// "talvaris-account.json" with the export object indented by two spaces.
DataLifecycleSavedFile dataLifecycleAccountFile(const kit::Json& exportObject);
// "talvaris-<domain>-<first recordId>-<first revision>.json" with {formatVersion 1, domain, records};
// the whole name must pass kit::isSafeFileName (else "talvaris-history.json"). The page must not be empty.
DataLifecycleSavedFile dataLifecycleHistoryFile(std::string_view domain,
                                                const std::vector<kit::Json>& records);
// A stored document under its fileName when that is a safe file name, else "document.bin".
DataLifecycleSavedFile dataLifecycleDocumentFile(std::string_view fileName, std::string bytes);

// A SupabaseDataLifecycleStore over backendClientProvider.
extern const kit::Provider<std::shared_ptr<DataLifecycleStore>> dataLifecycleStoreProvider;

}  // namespace talvaris::personal_account
