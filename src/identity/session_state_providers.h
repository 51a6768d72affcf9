// The identity session's small shared values: the session auth epoch, whether the session has settled,
// and the access issue of a signed-in session.
//
//   const int epoch = ref.read(talvaris::sessionAuthEpochProvider);   // capture before an await
//   if (!talvaris::sessionEpochIsCurrent(ref, epoch)) return;          // and drop a late answer
//
// A check that also holds the active organization is a ScopeRecord (src/organizations/scope_record.h).
#pragma once
#include <optional>

#include "kit/state/notifier_provider.h"
#include "src/identity/session_access_issue.h"

namespace talvaris {

// Rises by one whenever the bound session changes hands; never falls.
extern const kit::StateProvider<int> sessionAuthEpochProvider;

// True once the session has settled for the first time; never set back.
extern const kit::StateProvider<bool> sessionInitializedProvider;

extern const kit::StateProvider<std::optional<SessionAccessIssue>> sessionAccessIssueProvider;

// The one check of a captured epoch, on anything that reads providers (kit::Ref, a screen's WidgetRef, a
// ProviderContainer): read now, or watched (a build or a dialog guard then follows a change).
template <class Reader>
bool sessionEpochIsCurrent(Reader& ref, int epoch) {
  return ref.read(sessionAuthEpochProvider) == epoch;
}
template <class Watcher>
bool watchSessionEpochIs(Watcher& ref, int epoch) {
  return ref.watch(sessionAuthEpochProvider) == epoch;
}

// Raises the session auth epoch by one.
void rotateSessionAuthEpoch(const kit::Ref& ref);

}  // namespace talvaris
