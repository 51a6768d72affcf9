// SharedText: an immutable text whose copies share one buffer, for values that many records repeat (an
// organization id on every entry of a list, a rental's title on each of its days). A copy costs a count,
// not an allocation, and so does a slice: many short texts made at once can live in one buffer. Like every
// kit value it belongs to the one event loop's thread (the count is not atomic). It reads as a
// std::string_view and converts to std::string where one is needed.
//
//   kit::SharedText organization = row["organizationId"].asString();   // one allocation
//   entry.organizationId = organization;                                 // none
//   entry.entryId = ids.slice(offset, length);                           // none
//   if (entry.organizationId == "o-1") ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kit {

class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(std::string_view text);
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
  SharedText(const SharedText& other) noexcept
      : node_(other.node_), offset_(other.offset_), size_(other.size_) {
    if (node_ != nullptr) ++node_->refs;
  }
  SharedText(SharedText&& other) noexcept : node_(other.node_), offset_(other.offset_), size_(other.size_) {
    other.node_ = nullptr;
    other.offset_ = other.size_ = 0;
  }
  SharedText& operator=(const SharedText& other) noexcept {
    // Taken before the release, which may be of `other` itself.
    Node* const node = other.node_;
    const std::uint32_t offset = other.offset_;
    const std::uint32_t size = other.size_;
    if (node != nullptr) ++node->refs;
    release();
    node_ = node;
    offset_ = offset;
    size_ = size;
    return *this;
  }
  SharedText& operator=(SharedText&& other) noexcept {
    if (this != &other) {
      release();
      node_ = other.node_;
      offset_ = other.offset_;
      size_ = other.size_;
      other.node_ = nullptr;
      other.offset_ = other.size_ = 0;
    }
    return *this;
  }
  ~SharedText() { release(); }

  // The parts written one after the other, in one allocation.
  static SharedText concat(std::initializer_list<std::string_view> parts);
  // A text of `size` bytes that `fill(char* out)` writes, in one allocation.
  template <class Fill>
  static SharedText filled(std::size_t size, Fill fill) {
    SharedText text;
    if (size == 0) return text;
    text.node_ = allocate(size);
    text.size_ = static_cast<std::uint32_t>(size);
    fill(reinterpret_cast<char*>(text.node_ + 1));
    return text;
  }

  std::string_view view() const noexcept {
    return node_ == nullptr ? std::string_view() : std::string_view(node_->chars() + offset_, size_);
  }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }
  bool empty() const noexcept { return size_ == 0; }
  std::size_t size() const noexcept { return size_; }
  // The `size` bytes from `offset` (both within the text) as a text sharing this one's buffer.
  SharedText slice(std::size_t offset, std::size_t size) const;

  friend bool operator==(const SharedText& a, const SharedText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const SharedText& a, const char* b) noexcept { return a.view() == b; }
  friend auto operator<=>(const SharedText& a, const SharedText& b) noexcept { return a.view() <=> b.view(); }

 private:
  struct Node {
    std::size_t refs;
    const char* chars() const noexcept { return reinterpret_cast<const char*>(this + 1); }
  };
  static Node* allocate(std::size_t size);
  static void destroy(Node* node) noexcept;
  void release() noexcept {
    if (node_ != nullptr && --node_->refs == 0) destroy(node_);
    node_ = nullptr;
    offset_ = size_ = 0;
  }
  Node* node_ = nullptr;  // none for the empty text
  std::uint32_t offset_ = 0;
  std::uint32_t size_ = 0;
};

std::ostream& operator<<(std::ostream& out, const SharedText& text);
std::string operator+(const SharedText& a, std::string_view b);
std::string operator+(std::string_view a, const SharedText& b);

}  // namespace kit

template <>
struct std::hash<kit::SharedText> {
  std::size_t operator()(const kit::SharedText& text) const noexcept {
    return std::hash<std::string_view>{}(text.view());
  }
};
