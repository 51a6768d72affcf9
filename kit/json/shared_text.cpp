// The shared text.
#include "kit/json/shared_text.h"

#include <limits>
#include <ostream>

#include "kit/core/errors.h"

namespace kit {

// Cuts slices by moving an offset and a size over the same shared JSON value, and joins texts by
// copying their views into a new std::string.
void SharedText::failNotText() {
  throw ArgumentError("SharedText::of needs a JSON text");
}

std::uint32_t SharedText::checkedSize(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw ArgumentError("SharedText holds at most 4 GiB");
  return static_cast<std::uint32_t>(size);
}

SharedText SharedText::slice(std::size_t offset, std::size_t size) const {
  // Subtracting avoids an offset + size that could wrap; the first test keeps size_ - offset from
  // going below zero. Of 61 bytes, (50, 12) fails since 12 > 11, while (61, 0) passes.
  if (offset > size_ || size > size_ - offset) throw ArgumentError("SharedText::slice beyond the text");
  // An empty slice holds no share of the bytes.
  if (size == 0) return SharedText();
  SharedText part = *this;
  // Offsets add up from the whole value: slice(47, 14) then slice(4, 10) starts at byte 51.
  part.offset_ = offset_ + static_cast<std::uint32_t>(offset);
  part.size_ = static_cast<std::uint32_t>(size);
  return part;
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
  // Through the view, so the stream's width and fill apply without a std::string.
  return out << text.view();
}

}  // namespace kit
