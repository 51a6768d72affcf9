// One command-line argument from UTF-16 to UTF-8, as the runner hands it to the application library.
//
//   std::string text = ToUtf8(u"za\u017c\u00f3\u0142\u0107");   // "zażółć" in UTF-8
//   ToUtf8(nullptr) == "";                                        // none, or invalid UTF-16, gives ""
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talvaris::runner {

// The most UTF-16 units of an argument that are converted; the rest is dropped.
inline constexpr std::size_t kMaxArgumentUnits = 32767;

// The text up to its terminating zero, at most kMaxArgumentUnits units of it (a surrogate pair the cut
// would split is dropped whole), in UTF-8. None, or an unpaired surrogate, gives the empty string.
std::string ToUtf8(const char16_t* text);

// UTF-8 to UTF-16 for the system's calls; invalid UTF-8 gives the empty string.
std::u16string toUtf16(std::string_view text);

}  // namespace talvaris::runner
