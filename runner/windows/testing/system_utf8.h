// UTF-16 <-> UTF-8 through the system's own conversion, for the test programs: they read what the runner
// hands over independently of its converter (runner/shared/utf8_argument.h).
#pragma once

#include <windows.h>

#include <string>

namespace talvaris::runner::testing {

inline std::string systemUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

inline std::wstring systemWide(const char* text) {
  if (text == nullptr || *text == 0) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
  out.resize(static_cast<std::size_t>(size - 1));
  return out;
}

}  // namespace talvaris::runner::testing
