// The root view's branch order.
#include "src/app/root_dispatch.h"

#include "src/tools/platform/sdk/tool_route.h"

#include <array>

namespace talvaris {

// Chooses the root screen by testing conditions in a fixed order, where the first match wins and
// no state is kept. Paths that do not depend on the session come first, then the splash, the
// public pages and the signed-out branches, and last the entries that need a signed-in person.
std::string normalizedEntryPath(std::string_view path) {
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

bool isToolsEntryPath(std::string_view path) {
  return ToolRouteSelection::parse(path).kind != ToolRouteKind::outside;
}

bool isPublicLegalEntryPath(std::string_view normalizedPath) {
  constexpr std::array<std::string_view, 4> paths{"/regulamin", "/polityka-prywatnosci", "/polityka-cookies",
                                                  "/dpa"};
  for (std::string_view legal : paths) {
    if (normalizedPath == legal) return true;
  }
  return false;
}

RootBranch dispatchRootBranch(const RootDispatchInput& input) {
  // Compared with the raw path, so the same address with a trailing slash is not the endpoint and
  // goes on down the list.
  if (input.path == "/identity/session-status") return RootBranch::sessionStatusEndpoint;
  if (isToolsEntryPath(input.path)) return RootBranch::toolsHost;
  if (!input.sessionInitialized) return RootBranch::splash;
  const std::string path = normalizedEntryPath(input.path);
  if (path == "/email-change-confirmed") return RootBranch::emailChangeConfirmed;
  if (path == "/register")
    return input.signedIn ? RootBranch::registrationWhileSignedIn : RootBranch::registration;
  if (path == "/download") return RootBranch::download;
  if (isPublicLegalEntryPath(path)) return RootBranch::publicLegalDocument;
  if (path == "/reset-password") return RootBranch::passwordReset;
  // With nothing pending, "/activate" matches no later path and ends in a signed-out branch or at
  // the home.
  if (path == "/activate" && input.activationPending) return RootBranch::invitationGate;
  if (!input.signedIn && input.sessionAccessIssue) return RootBranch::sessionAccessIssue;
  if (!input.signedIn) return RootBranch::login;
  // From here on the person is signed in; an entry already handled falls through to the home.
  if (path == "/commerce/return" && !input.commerceReturnHandled) return RootBranch::commerceReturn;
  if (path == "/account" && !input.accountEntryHandled) return RootBranch::accountEntry;
  if (path == "/public-offer" && !input.publicOfferHandled) return RootBranch::publicOfferEntry;
  return RootBranch::authenticatedHome;
}

}  // namespace talvaris
