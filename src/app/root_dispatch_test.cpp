// The root view's branch order over paths and session states.
#include "src/app/root_dispatch.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

// Checks dispatchRootBranch through a table of named cases, and normalizedEntryPath on its own.
// The two helpers build inputs whose session is already initialized, and cases that need a further
// flag set it on a named input before the table is made. Flags left out of the designated
// initializers keep the defaults of RootDispatchInput, so a plain signed-out input has no access
// issue and no handled entry.
RootDispatchInput signedOut(std::string path) {
  return {.path = std::move(path), .sessionInitialized = true};
}
RootDispatchInput signedIn(std::string path) {
  return {.path = std::move(path), .sessionInitialized = true, .signedIn = true};
}

// Inputs that satisfy two conditions at once pin the order. For example, issueOnReset is signed
// out with an access issue on "/reset-password", and the path has to win over the issue.
TEST(RootDispatch, BranchOrder) {
  struct Case {
    const char* name;
    RootDispatchInput input;
    RootBranch expected;
  };
  // These three leave sessionInitialized false: "/download" must wait on the splash, while the
  // status endpoint and the tools path are answered without waiting.
  RootDispatchInput unsettled{.path = "/download"};
  RootDispatchInput unsettledStatus{.path = "/identity/session-status"};
  RootDispatchInput unsettledTools{.path = "/tools/sheet-metal"};
  RootDispatchInput issue = signedOut("/");
  issue.sessionAccessIssue = true;
  RootDispatchInput issueOnReset = signedOut("/reset-password");
  issueOnReset.sessionAccessIssue = true;
  RootDispatchInput activation = signedOut("/activate");
  activation.activationPending = true;
  // activationPending stays false here, so "/activate" passes the gate's test and, being signed
  // in, reaches the home.
  RootDispatchInput activationDone = signedIn("/activate");
  RootDispatchInput commerceHandled = signedIn("/commerce/return");
  commerceHandled.commerceReturnHandled = true;
  RootDispatchInput accountHandled = signedIn("/account");
  accountHandled.accountEntryHandled = true;
  RootDispatchInput offerHandled = signedIn("/public-offer");
  offerHandled.publicOfferHandled = true;
  const Case cases[] = {
      {"session status before settling", unsettledStatus, RootBranch::sessionStatusEndpoint},
      {"session status with a slash is not the endpoint", signedOut("/identity/session-status/"),
       RootBranch::login},
      {"tools before settling", unsettledTools, RootBranch::toolsHost},
      {"tools root", signedIn("/tools"), RootBranch::toolsHost},
      {"a path that only starts like tools", signedIn("/toolshed"), RootBranch::authenticatedHome},
      {"splash before settling on any other path", unsettled, RootBranch::splash},
      {"email change confirmed", signedIn("/email-change-confirmed"), RootBranch::emailChangeConfirmed},
      {"register signed out", signedOut("/register"), RootBranch::registration},
      {"register signed in", signedIn("/register/"), RootBranch::registrationWhileSignedIn},
      {"download with trailing slash", signedOut("/download/"), RootBranch::download},
      {"legal terms", signedOut("/regulamin"), RootBranch::publicLegalDocument},
      {"legal dpa signed in", signedIn("/dpa"), RootBranch::publicLegalDocument},
      {"password reset wins over an access issue", issueOnReset, RootBranch::passwordReset},
      {"activation pending", activation, RootBranch::invitationGate},
      {"activation handled falls through", activationDone, RootBranch::authenticatedHome},
      {"access issue", issue, RootBranch::sessionAccessIssue},
      {"signed out at root", signedOut("/"), RootBranch::login},
      {"signed out on commerce return", signedOut("/commerce/return"), RootBranch::login},
      {"signed out on public offer", signedOut("/public-offer"), RootBranch::login},
      {"desktop working folder", signedOut("/home/ala/Talvaris"), RootBranch::login},
      {"commerce return", signedIn("/commerce/return"), RootBranch::commerceReturn},
      {"commerce return handled", commerceHandled, RootBranch::authenticatedHome},
      {"account entry", signedIn("/account/"), RootBranch::accountEntry},
      {"account entry handled", accountHandled, RootBranch::authenticatedHome},
      {"public offer", signedIn("/public-offer"), RootBranch::publicOfferEntry},
      {"public offer handled", offerHandled, RootBranch::authenticatedHome},
      {"signed in at root", signedIn("/"), RootBranch::authenticatedHome},
  };
  for (const Case& c : cases) {
    // All rows share one EXPECT_EQ, so the name is what tells a failing row apart in the output.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dispatchRootBranch(c.input), c.expected);
  }
}

// "/a//" loses its last slash and becomes "/a/", since the removal is not repeated. "/" has a
// length of one, fails the length test and is kept, so the root never becomes an empty path.
TEST(RootDispatch, NormalisedPathDropsOneTrailingSlash) {
  EXPECT_EQ(normalizedEntryPath("/download/"), "/download");
  EXPECT_EQ(normalizedEntryPath("/"), "/");
  EXPECT_EQ(normalizedEntryPath("/a//"), "/a/");
}

}  // namespace
}  // namespace talvaris
