// Which addresses a UrlLauncher may hand to the platform.
#include "kit/os/url_launcher.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// Runs isLaunchableUrl over a table of accepted and refused addresses, with SCOPED_TRACE naming
// the row that fails.
TEST(IsLaunchableUrl, AcceptsWebAndMailAddressesOnly) {
  struct Case {
    const char* name;
    const char* url;
    bool launchable;
  };
  const Case cases[] = {
      {"https", "https://example.org/help?q=1", true},
      {"http upper-case scheme", "HTTP://example.org", true},
      {"mailto", "mailto:biuro@example.org", true},
      {"file", "file:///etc/passwd", false},
      {"custom scheme", "vscode://open?file=x", false},
      {"javascript", "javascript:alert(1)", false},
      {"relative", "/help", false},
      {"no host", "https://", false},
      {"triple slash", "https:///etc", false},
      {"space inside", "https://example.org/a b", false},
      {"newline inside", "https://example.org/\nx", false},
      {"empty mailto", "mailto:", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isLaunchableUrl(c.url), c.launchable);
  }
}

}  // namespace
}  // namespace kit
