// kit's clipboard over QClipboard (plain text).
//
//   kit::qt::QtClipboard clipboard;   // needs a QGuiApplication
//   co_await clipboard.setText("ZL/2024/0042");
#pragma once

#include "kit/os/clipboard.h"

namespace kit::qt {

// Fails its operations with kit::StateError without a QGuiApplication.
class QtClipboard final : public Clipboard {
 public:
  Future<std::optional<std::string>> getText() override;
  Future<void> setText(const std::string& text) override;
};

}  // namespace kit::qt
