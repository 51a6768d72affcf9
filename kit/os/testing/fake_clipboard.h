// kit::testing::FakeClipboard: a clipboard that lives in the test.
//
//   kit::testing::FakeClipboard clipboard;   // clipboard.text() after the code under test copied
#pragma once

#include <optional>
#include <string>

#include "kit/os/clipboard.h"

namespace kit::testing {

class FakeClipboard final : public Clipboard {
 public:
  Future<std::optional<std::string>> getText() override {
    return Future<std::optional<std::string>>::ready(text_);
  }
  Future<void> setText(const std::string& text) override {
    text_ = text;
    return Future<void>::ready();
  }

  const std::optional<std::string>& text() const { return text_; }
  void setContents(std::optional<std::string> text) { text_ = std::move(text); }

 private:
  std::optional<std::string> text_;
};

}  // namespace kit::testing
