/*
 * Starts the shared session values at epoch 0, not settled and without an access issue; each
 * initialiser ignores its Ref, so none of them depends on another provider.
 */
#include "src/identity/session_state_providers.h"

namespace talvaris {

const kit::StateProvider<int> sessionAuthEpochProvider =
    kit::StateProvider<int>([](kit::Ref&) { return 0; }).named("sessionAuthEpochProvider");

const kit::StateProvider<bool> sessionInitializedProvider =
    kit::StateProvider<bool>([](kit::Ref&) { return false; }).named("sessionInitializedProvider");

const kit::StateProvider<std::optional<SessionAccessIssue>> sessionAccessIssueProvider =
    kit::StateProvider<std::optional<SessionAccessIssue>>([](kit::Ref&) {
      return std::optional<SessionAccessIssue>();
    }).named("sessionAccessIssueProvider");

}  // namespace talvaris
