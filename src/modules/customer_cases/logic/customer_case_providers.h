// The customer cases' providers: the store ports (bound by the composition root), the scope record every
// load and screen is keyed by, the read guard, the list, detail and document page loaders, the write
// permission, the conversion availability and the optional saver of downloaded files.
//
//   const talvaris::ScopeRecord scope = talvaris::watchScopeRecord(ref);
//   const auto& page = ref.watch(talvaris::customer_cases::customerCasesProvider({.scope = scope}));
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/customer_cases/data/customer_case_store.h"
#include "src/modules/customer_cases/model/customer_case.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/scope_record.h"

namespace kit {
class Ref;
}

namespace talvaris::customer_cases {

// Unbound: StateError "CustomerCaseStore requires product binding".
extern const kit::Provider<std::shared_ptr<CustomerCaseStore>> customerCaseStoreProvider;
// Unbound: StateError "CaseDocumentStore binding missing".
extern const kit::Provider<std::shared_ptr<CaseDocumentStore>> caseDocumentStoreProvider;

// The read guard of every loader: "stale" when the load is no longer wanted or the scope went, "denied"
// without the module or (for staff) without "customer_cases.view".
kit::Future<void> caseRequire(kit::Ref ref, ScopeRecord scope, std::function<bool()> alive);
// The scope's organization; without one the scope grants nothing: CustomerCaseFailure "denied".
OrganizationId caseOrganizationOf(const ScopeRecord& scope);

struct CaseListKey {
  std::optional<CustomerCaseId> afterId{};
  std::optional<CustomerId> customerId{};
  ScopeRecord scope{};
  friend bool operator==(const CaseListKey&, const CaseListKey&) = default;
};
struct CaseListKeyHash {
  std::size_t operator()(const CaseListKey& key) const;
};
// (afterId, id, scope): a case's detail with a page of messages after a message, or a page of its
// documents after a document.
template <class Cursor>
struct CasePartKey {
  std::optional<Cursor> afterId{};
  CustomerCaseId id;
  ScopeRecord scope{};
  friend bool operator==(const CasePartKey&, const CasePartKey&) = default;
};
template <class Cursor>
struct CasePartKeyHash {
  std::size_t operator()(const CasePartKey<Cursor>& key) const {
    return kit::hashValues(key.afterId ? key.afterId->value() : std::string(), key.id.value(),
                           ScopeRecordHash{}(key.scope));
  }
};
using CaseDetailKey = CasePartKey<CaseMessageId>;
using CaseDocumentsKey = CasePartKey<CaseDocumentId>;

extern const kit::FutureProvider<CasePage<CustomerCase>>::Family<CaseListKey, CaseListKeyHash>
    customerCasesProvider;
extern const kit::FutureProvider<CaseDetail>::Family<CaseDetailKey, CasePartKeyHash<CaseMessageId>>
    customerCaseDetailProvider;
extern const kit::FutureProvider<CasePage<CaseDocument>>::Family<CaseDocumentsKey,
                                                                 CasePartKeyHash<CaseDocumentId>>
    caseDocumentsProvider;

// Whether the acting person may create cases and write to them in this scope.
extern const kit::Provider<bool>::Family<ScopeRecord, ScopeRecordHash> customerCaseCanWriteProvider;
// False unless the composition root binds the projects rule.
extern const kit::Provider<bool> customerCaseConversionAvailableProvider;

// Saves a downloaded file (a suggested name and the bytes); none: downloads stay disabled.
using CaseFileSaver = std::function<kit::Future<void>(std::string name, std::string bytes)>;
extern const kit::Provider<CaseFileSaver> caseFileSaverProvider;

// The text key of a case file failure: the file codes and "stale" as they are, "fileUnconfirmed" for
// everything else (and for none).
std::string caseDocumentErrorKey(std::exception_ptr error);
// The text key of a case failure: its code, "loadFailed" for any other error.
std::string caseErrorKey(std::exception_ptr error);

}  // namespace talvaris::customer_cases
