// The root view's choice of the first screen from the entry address and the session, as a plain function
// of its inputs, so that the order of the branches is tested on its own.
//
//   talvaris::RootBranch branch = talvaris::dispatchRootBranch({.path = "/download/", ...});
#pragma once

#include <string>
#include <string_view>

namespace talvaris {

enum class RootBranch {
  sessionStatusEndpoint,
  toolsHost,
  splash,
  emailChangeConfirmed,
  registration,
  registrationWhileSignedIn,  // shows the splash page
  download,
  publicLegalDocument,
  passwordReset,
  invitationGate,
  sessionAccessIssue,
  login,
  commerceReturn,
  accountEntry,  // shows the splash page until the personal account is selected after the frame
  publicOfferEntry,
  authenticatedHome,
};

struct RootDispatchInput {
  std::string path{};  // the entry address's path as given (not normalised)
  bool sessionInitialized = false;
  bool signedIn = false;
  bool sessionAccessIssue = false;
  // On "/activate": the current activation record differs from the one last handled.
  bool activationPending = false;
  bool commerceReturnHandled = false;
  // The account-entry and public-offer keys of this user, epoch and address were handled.
  bool accountEntryHandled = false;
  bool publicOfferHandled = false;
};

// The path without one trailing "/" when it is longer than one character.
std::string normalizedEntryPath(std::string_view path);
// "/tools" and the paths under it.
bool isToolsEntryPath(std::string_view path);
// "/regulamin", "/polityka-prywatnosci", "/polityka-cookies", "/dpa".
bool isPublicLegalEntryPath(std::string_view normalizedPath);

RootBranch dispatchRootBranch(const RootDispatchInput& input);

}  // namespace talvaris
