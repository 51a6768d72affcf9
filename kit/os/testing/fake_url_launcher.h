// kit::testing::FakeUrlLauncher: records the addresses launched instead of opening a browser.
//
//   kit::testing::FakeUrlLauncher launcher;
//   ... ; EXPECT_EQ(launcher.launched().back().url, "https://example.org/help");
#pragma once

#include <string>
#include <vector>

#include "kit/os/url_launcher.h"

namespace kit::testing {

class FakeUrlLauncher final : public UrlLauncher {
 public:
  struct Launch {
    std::string url;
    LaunchTarget target;
    friend bool operator==(const Launch&, const Launch&) = default;
  };

  // Refuses what the real launchers refuse (kit::ArgumentError), so tests see the same contract.
  Future<bool> launch(const std::string& url, LaunchTarget target) override;

  // What launch answers for accepted addresses (true by default).
  void setAccepts(bool accepts) { accepts_ = accepts; }
  const std::vector<Launch>& launched() const { return launched_; }

 private:
  std::vector<Launch> launched_;
  bool accepts_ = true;
};

}  // namespace kit::testing
