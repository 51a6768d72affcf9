// The one rule for file names suggested from outside data (a backend's stored name, a tool's export
// name) before they are offered in a save dialog.
//
//   picker.save(bytes, kit::safeFileName(row.storedName, "document.bin"));
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// The longest accepted name, in UTF-8 bytes.
inline constexpr std::size_t kMaxSafeFileNameBytes = 120;

// True for a bare file name that is safe on every desktop system: valid UTF-8, 1 to
// kMaxSafeFileNameBytes bytes, no path separator, not "." or "..", no leading dot or dash, no
// trailing dot or blank, no control character, none of <>:"|?*, and no reserved device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension, in any case).
bool isSafeFileName(std::string_view name);

// The base name of `suggested` (the text after its last "/" or "\") when that is a safe file name,
// else `fallback` (which the caller keeps safe).
std::string safeFileName(std::string_view suggested, std::string_view fallback);

}  // namespace kit
