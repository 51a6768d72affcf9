// The four value keys a module declares itself with: ModuleKey, ExtensionKey, NavigationItemKey and
// ModulePresetKey. Each holds one text matching ^[a-z0-9_]+$ and compares equal only to a key of its own
// class.
//
//   const talvaris::ModuleKey devices("devices");
//   devices.toString();  // "ModuleKey(devices)"
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace talvaris {

// True when `text` is non-empty and made only of a-z, 0-9 and '_'.
bool isLowerSnakeKey(std::string_view text);

namespace detail {
// Throws the invalid-argument error of a key class named `className` when `value` breaks the key rule.
void requireValueKey(std::string_view className, const std::string& value);
}  // namespace detail

// One value key class; `Tag` supplies the class name used in messages and the text form.
template <class Tag>
class ValueKey {
 public:
  explicit ValueKey(std::string value) : value_(std::move(value)) {
    detail::requireValueKey(Tag::name, value_);
  }

  const std::string& value() const { return value_; }
  std::string toString() const { return std::string(Tag::name) + "(" + value_ + ")"; }

  friend bool operator==(const ValueKey&, const ValueKey&) = default;
  friend auto operator<=>(const ValueKey&, const ValueKey&) = default;

 private:
  std::string value_;
};

struct ModuleKeyTag {
  static constexpr std::string_view name = "ModuleKey";
};
struct ExtensionKeyTag {
  static constexpr std::string_view name = "ExtensionKey";
};
struct NavigationItemKeyTag {
  static constexpr std::string_view name = "NavigationItemKey";
};
struct ModulePresetKeyTag {
  static constexpr std::string_view name = "ModulePresetKey";
};

using ModuleKey = ValueKey<ModuleKeyTag>;
using ExtensionKey = ValueKey<ExtensionKeyTag>;
using NavigationItemKey = ValueKey<NavigationItemKeyTag>;
using ModulePresetKey = ValueKey<ModulePresetKeyTag>;

}  // namespace talvaris

template <class Tag>
struct std::hash<talvaris::ValueKey<Tag>> {
  std::size_t operator()(const talvaris::ValueKey<Tag>& key) const noexcept {
    return std::hash<std::string>{}(key.value());
  }
};
