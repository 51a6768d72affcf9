// kit::testing::ScopedSystemLocale: makes a locale the system's (what kit::intl::systemLanguage reads) for
// the scope of a test, whether or not the machine has that locale installed.
//
//   kit::testing::ScopedSystemLocale polish("pl_PL.UTF-8");
#pragma once

#include <optional>
#include <string>

namespace kit::testing {

class ScopedSystemLocale {
 public:
  // LC_ALL names `name` and the messages' category is the C locale, so the name is read from LC_ALL.
  explicit ScopedSystemLocale(const char* name);
  ~ScopedSystemLocale();
  ScopedSystemLocale(const ScopedSystemLocale&) = delete;
  ScopedSystemLocale& operator=(const ScopedSystemLocale&) = delete;

 private:
  std::optional<std::string> savedAll_;
  std::string savedMessages_;
};

}  // namespace kit::testing
