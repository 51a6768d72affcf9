// The identity session's small shared values: the session auth epoch, whether the session has settled,
// and the access issue of a signed-in session.
//
//   const int epoch = ref.read(talvaris::sessionAuthEpochProvider);   // capture before an await
//   if (ref.read(talvaris::sessionAuthEpochProvider) != epoch) return;  // and drop a late answer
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

// Raises the session auth epoch by one.
void rotateSessionAuthEpoch(const kit::Ref& ref);

}  // namespace talvaris
