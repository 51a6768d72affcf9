// kit::Clipboard: plain text on the system clipboard, bound in kit/qt over QClipboard and faked in
// kit/os/testing/fake_clipboard.h.
//
//   co_await clipboard.setText("ZL/2024/0042");
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"

namespace kit {

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // None when the clipboard holds no text.
  virtual Future<std::optional<std::string>> getText() = 0;
  virtual Future<void> setText(const std::string& text) = 0;
};

}  // namespace kit
