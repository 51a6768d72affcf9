// Widget keys.
#include "kit/ui/key.h"

#include <functional>

namespace kit::ui {

// Makes, prints and hashes keys; toString and hash switch on value_.index(), so their case numbers
// must follow the order of the alternatives in Value, and unique() takes its identity from a newly
// allocated object.
Key Key::unique() {
  return object(std::make_shared<int>(0));
}

std::string Key::text() const {
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  return {};
}

std::string Key::toString() const {
  switch (value_.index()) {
    case 0:
      return "no key";
    case 1:
      return "Key('" + std::get<std::string>(value_) + "')";
    case 2:
      return "Key(" + std::to_string(std::get<std::int64_t>(value_)) + ")";
    default:
      return "ObjectKey";
  }
}

std::size_t Key::hash() const {
  switch (value_.index()) {
    case 1:
      return std::hash<std::string>{}(std::get<std::string>(value_));
    case 2:
      return std::hash<std::int64_t>{}(std::get<std::int64_t>(value_)) ^ 0x9e3779b9;
    case 3:
      // Hashes the address that operator== compares, so equal keys hash alike.
      return std::hash<const void*>{}(std::get<ObjectRef>(value_).object.get());
    default:
      return 0;
  }
}

}  // namespace kit::ui
