// ToolKey: the identifier of a tool, one text matching ^[a-z0-9_]+$.
//
//   talvaris::ToolKey key("drawing_to_dxf");
//   key.toString();  // "ToolKey(drawing_to_dxf)"
#pragma once

#include <functional>
#include <string>

namespace talvaris {

class ToolKey {
 public:
  // Throws ToolArgumentError on "value" with "ToolKey must match ^[a-z0-9_]+$".
  explicit ToolKey(std::string value);

  const std::string& value() const { return value_; }
  std::string toString() const { return "ToolKey(" + value_ + ")"; }

  friend bool operator==(const ToolKey&, const ToolKey&) = default;
  friend auto operator<=>(const ToolKey&, const ToolKey&) = default;

 private:
  std::string value_;
};

// ^[a-z0-9_]+$
bool isToolContractKey(std::string_view text);

}  // namespace talvaris

template <>
struct std::hash<talvaris::ToolKey> {
  std::size_t operator()(const talvaris::ToolKey& key) const noexcept {
    return std::hash<std::string>{}(key.value());
  }
};
