// The main of a module's or a tool's test program, which holds the tests of all its folders. CTest runs it
// once per folder, each run selecting the tests whose source file lies directly in one folder:
//   --tests_in=<folder>/         only those tests
//   --tests_outside=<f1>/,<f2>/  only the tests in none of these folders (the module's own folder, and any
//                                test written elsewhere, so that every test of the program runs once)
//   --tests_all_in=<f1>/,<f2>/   where no run takes the rest: fails, naming them, when some of the
//                                program's tests lie in none of these folders (they would go unrun)
// Folders are paths from the source root. Any --gtest_filter narrows the selection further.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Whether `file` (as the compiler named it: absolute, or relative to the build) lies directly in `folder`.
bool directlyIn(std::string_view file, std::string_view folder) {
  for (std::size_t at = file.find(folder); at != std::string_view::npos; at = file.find(folder, at + 1)) {
    if (at != 0 && file[at - 1] != '/') continue;
    if (file.substr(at + folder.size()).find('/') == std::string_view::npos) return true;
  }
  return false;
}

std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    if (comma != 0) parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return parts;
}

bool directlyInAny(std::string_view file, const std::vector<std::string_view>& folders) {
  for (std::string_view folder : folders) {
    if (directlyIn(file, folder)) return true;
  }
  return false;
}

template <typename Visit>
void forEachTest(Visit visit) {
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) visit(*suite.GetTestInfo(t));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> inside;
  std::vector<std::string_view> outside;
  std::vector<std::string_view> everywhere;
  bool selecting = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("--tests_in=")) {
      inside = splitAtCommas(arg.substr(std::string_view("--tests_in=").size()));
      selecting = true;
    } else if (arg.starts_with("--tests_outside=")) {
      outside = splitAtCommas(arg.substr(std::string_view("--tests_outside=").size()));
      selecting = true;
    } else if (arg.starts_with("--tests_all_in=")) {
      everywhere = splitAtCommas(arg.substr(std::string_view("--tests_all_in=").size()));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  testing::InitGoogleMock(&argc, argv);
  if (!everywhere.empty()) {
    std::string strays;
    forEachTest([&](const testing::TestInfo& test) {
      if (directlyInAny(test.file(), everywhere)) return;
      strays += std::string("\n  ") + test.test_suite_name() + "." + test.name() + " (" + test.file() + ")";
    });
    if (!strays.empty()) {
      std::fprintf(stderr, "These tests lie in none of the folders of the program's runs:%s\n",
                   strays.c_str());
      return 1;
    }
  }
  if (selecting) {
    // The tests not selected join the filter's negative patterns, so a given filter still applies.
    auto selected = [&](std::string_view file) {
      if (directlyInAny(file, outside)) return false;
      return inside.empty() || directlyInAny(file, inside);
    };
    std::string left;
    forEachTest([&](const testing::TestInfo& test) {
      if (selected(test.file())) return;
      left += ':';
      left += test.test_suite_name();
      left += '.';
      left += test.name();
    });
    if (!left.empty()) {
      std::string filter = GTEST_FLAG_GET(filter);
      std::size_t dash = filter.find('-');
      std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
      std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
      if (positive.empty()) positive = "*";
      if (negative.empty()) left.erase(0, 1);
      GTEST_FLAG_SET(filter, positive + "-" + negative + left);
    }
  }
  return RUN_ALL_TESTS();
}
