// The shared text.
#include "kit/json/shared_text.h"

#include <ostream>

#include "kit/core/errors.h"

namespace kit {

void SharedText::failNotText() {
  throw ArgumentError("SharedText::of needs a JSON text");
}

std::string operator+(const SharedText& a, const SharedText& b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  return joined.append(a.view()).append(b.view());
}

std::string operator+(const SharedText& a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  return joined.append(a.view()).append(b);
}

std::string operator+(std::string_view a, const SharedText& b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  return joined.append(a).append(b.view());
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) {
  return out << text.view();
}

}  // namespace kit
