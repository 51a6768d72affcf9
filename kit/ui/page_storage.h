// Page storage: small pieces of screen state (a card's expansion, a list's choice) kept under a key in a
// bucket that a page owns, so that they survive the widgets that show them being built anew (a reload
// that shows a progress line in between, a list rebuilt in another order).
//
//   auto bucket = std::make_shared<kit::ui::PageStorageBucket>();           // a page state's member
//   return make<kit::ui::PageStorage>(bucket, body);
//   ...
//   bool open = kit::ui::PageStorage::bucketOf(context)->readBool("card-7").value_or(false);
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ui/build_context.h"
#include "kit/ui/inherited_widget.h"

namespace kit::ui {

class PageStorageBucket {
 public:
  void writeBool(std::string key, bool value) { flags_[std::move(key)] = value; }
  std::optional<bool> readBool(std::string_view key) const {
    auto found = flags_.find(key);
    if (found == flags_.end()) return std::nullopt;
    return found->second;
  }
  std::size_t size() const { return flags_.size(); }

 private:
  std::map<std::string, bool, std::less<>> flags_;
};

class PageStorage final : public InheritedWidget {
 public:
  PageStorage(std::shared_ptr<PageStorageBucket> bucket, WidgetPtr child)
      : InheritedWidget(std::move(child)), bucket(std::move(bucket)) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const PageStorage&>(old).bucket != bucket;
  }
  // The nearest page's bucket, none outside every page storage.
  static std::shared_ptr<PageStorageBucket> bucketOf(BuildContext& context) {
    const auto* storage = context.getInheritedWidgetOfExactType<PageStorage>();
    return storage ? storage->bucket : nullptr;
  }
  const std::shared_ptr<PageStorageBucket> bucket;
};

}  // namespace kit::ui
