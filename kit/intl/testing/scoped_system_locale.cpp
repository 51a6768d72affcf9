/*
 * The constructor saves LC_ALL and the LC_MESSAGES locale before replacing both, and the
 * destructor puts them back, unsetting LC_ALL where it was absent.
 */
#include "kit/intl/testing/scoped_system_locale.h"

#include <clocale>
#include <cstdlib>

namespace kit::testing {

ScopedSystemLocale::ScopedSystemLocale(const char* name) {
  if (const char* all = std::getenv("LC_ALL")) savedAll_ = all;
  // Copied into a string, as a later setlocale call may overwrite the returned buffer.
  if (const char* messages = std::setlocale(LC_MESSAGES, nullptr)) savedMessages_ = messages;
  ::setenv("LC_ALL", name, 1);
  std::setlocale(LC_MESSAGES, "C");
}

ScopedSystemLocale::~ScopedSystemLocale() {
  if (savedAll_)
    ::setenv("LC_ALL", savedAll_->c_str(), 1);
  else
    ::unsetenv("LC_ALL");
  if (!savedMessages_.empty()) std::setlocale(LC_MESSAGES, savedMessages_.c_str());
}

}  // namespace kit::testing
