// Whether the main window's title bar is dark, from the user's stored app mode.
//
//   darkTitleBar(RegistryValue{.type = kRegistryDword, .data = {0, 0, 0, 0}})   // true: dark apps
//   darkTitleBar(std::nullopt)                                                // none: leave it as it is
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace talvaris::runner {

// The user's key and value that hold the app mode (0: dark apps).
inline constexpr char16_t kThemeKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr char16_t kThemeValue[] = u"AppsUseLightTheme";
inline constexpr std::uint32_t kRegistryDword = 4;  // REG_DWORD

// A registry value as read: its type and bytes.
struct RegistryValue {
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

// True (dark) for the DWORD 0, false (light) for any other DWORD; none when the value is missing or is not
// a 4-byte DWORD, so the title bar keeps what it has.
std::optional<bool> darkTitleBar(const std::optional<RegistryValue>& appsUseLightTheme);

}  // namespace talvaris::runner
