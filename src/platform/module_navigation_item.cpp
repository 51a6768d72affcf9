// Validation of module navigation items.
#include "src/platform/module_navigation_item.h"

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Checks the texts of a navigation item when it is built, so that an item that exists has passed
// every rule here. The constructor runs the checks in a fixed order and throws on the first that
// fails; the two keys need no check, since their own types validated them.
bool isTextTableKey(std::string_view text) {
  if (text.empty() || !(text[0] >= 'a' && text[0] <= 'z')) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

bool isDottedTargetKey(std::string_view text) {
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view segment =
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // An empty segment fails here, which covers all misplaced dots. For "devices." the last start
    // equals the length, where substr still returns an empty view and does not throw;
    // "devices..list" fails on its second segment, and an empty text on its first.
    if (!isLowerSnakeKey(segment)) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

ModuleNavigationItem::ModuleNavigationItem(Fields fields) : fields_(std::move(fields)) {
  if (!isTextTableKey(fields_.displayNameKey)) {
    throw KernelArgumentError("displayNameKey", fields_.displayNameKey,
                              "displayNameKey must match the format of text keys (^[a-z][A-Za-z0-9_]*$)");
  }
  if (!isDottedTargetKey(fields_.targetKey)) {
    throw KernelArgumentError("targetKey", fields_.targetKey,
                              "targetKey must match ^[a-z0-9_]+(\\.[a-z0-9_]+)*$");
  }
  if (!isLowerSnakeKey(fields_.iconKey)) {
    throw KernelArgumentError("iconKey", fields_.iconKey, "iconKey must match ^[a-z0-9_]+$");
  }
  if (!isLowerSnakeKey(fields_.sectionKey)) {
    throw KernelArgumentError("sectionKey", fields_.sectionKey, "sectionKey must match ^[a-z0-9_]+$");
  }
  if (fields_.sortOrder < 0) {
    throw KernelArgumentError("sortOrder", std::to_string(fields_.sortOrder), "sortOrder cannot be negative");
  }
}

}  // namespace talvaris
