// The shared immutable text.
#include "kit/text/shared_text.h"

#include "kit/core/errors.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace kit {

// One block holds the Node and, right behind it, the text bytes. The count starts at 1 for the
// caller, and the limit exists because offset_ and size_ are 32 bits wide.
SharedText::Node* SharedText::allocate(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw ArgumentError("shared text: at most 4 GiB");
  void* memory = std::malloc(sizeof(Node) + size);
  if (memory == nullptr) throw std::bad_alloc();
  return new (memory) Node{.refs = 1};
}

// The counterpart of malloc with placement new: the destructor is called by hand, then free, never
// delete.
void SharedText::destroy(Node* node) noexcept {
  node->~Node();
  std::free(node);
}

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  node_ = allocate(text.size());
  size_ = static_cast<std::uint32_t>(text.size());
  std::memcpy(reinterpret_cast<char*>(node_ + 1), text.data(), text.size());
}

SharedText SharedText::slice(std::size_t offset, std::size_t size) const {
  // Compared by subtraction so that offset + size cannot overflow. In a text of 28 bytes,
  // slice(20, 9) throws as 9 > 8, while slice(28, 0) is allowed.
  if (offset > size_ || size > size_ - offset) throw ArgumentError("shared text: a slice beyond the text");
  SharedText part;
  // Returning before node_ is touched matters for the empty text, whose node_ is null.
  if (size == 0) return part;
  ++node_->refs;
  part.node_ = node_;
  // Offsets count from the start of the buffer, so a slice of a slice adds up: 14 + 4 gives 18.
  part.offset_ = offset_ + static_cast<std::uint32_t>(offset);
  part.size_ = static_cast<std::uint32_t>(size);
  return part;
}

SharedText SharedText::concat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  return filled(size, [&parts](char* out) {
    for (std::string_view part : parts) {
      std::memcpy(out, part.data(), part.size());
      out += part.size();
    }
  });
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) {
  return out << text.view();
}

std::string operator+(const SharedText& a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a.view()).append(b);
  return out;
}

std::string operator+(std::string_view a, const SharedText& b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a).append(b.view());
  return out;
}

}  // namespace kit
