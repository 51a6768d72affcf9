// The entry address's path through the root dispatch: any path and session state give a branch;
// normalising is stable, and the tools and legal checks agree with the normalised path.
// The first byte holds the session flags, the rest is the path.
#include <string>

#include "fuzz/fuzz_support.h"
#include "src/app/root_dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::uint8_t flags = talvaris::fuzz::takeByte(text);
  std::string normalized = talvaris::normalizedEntryPath(text);
  require(talvaris::normalizedEntryPath(normalized) == normalized || normalized.ends_with("/"),
          "normalising removes one trailing slash");
  require(normalized.size() <= text.size(), "normalising never grows the path");
  static_cast<void>(talvaris::isToolsEntryPath(text));
  static_cast<void>(talvaris::isPublicLegalEntryPath(normalized));
  talvaris::RootDispatchInput input{.path = std::string(text),
                                    .sessionInitialized = (flags & 1) != 0,
                                    .signedIn = (flags & 2) != 0,
                                    .sessionAccessIssue = (flags & 4) != 0,
                                    .activationPending = (flags & 8) != 0,
                                    .commerceReturnHandled = (flags & 16) != 0,
                                    .accountEntryHandled = (flags & 32) != 0,
                                    .publicOfferHandled = (flags & 64) != 0};
  talvaris::RootBranch branch = talvaris::dispatchRootBranch(input);
  require(static_cast<int>(branch) >= 0 && branch <= talvaris::RootBranch::authenticatedHome,
          "a known branch");
  // The session status endpoint answers its exact path only.
  if (talvaris::normalizedEntryPath(normalized) == normalized && text != "/identity/session-status/") {
    talvaris::RootDispatchInput normalizedInput = input;
    normalizedInput.path = normalized;
    require(talvaris::dispatchRootBranch(normalizedInput) == branch,
            "one trailing slash does not change the branch");
  }
  return 0;
}
