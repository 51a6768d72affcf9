// kit::Json, the JSON value of the whole system: an immutable value whose arrays, objects and long texts
// are shared nodes, so copies are cheap. Members keep their order, integers and reals stay apart (12 is
// not 12.0), 64-bit integers are exact, texts are UTF-8. Values are built with JsonObjectBuilder and
// JsonArrayBuilder (or Json::object / Json::array) and read with the accessors below. Like every value of
// own code, a Json belongs to the one event loop's thread (its counts are not atomic).
//
//   kit::Json row = kit::json::parseStrict(body, "customer row");  // kit/json/document.h
//   std::string_view name = row["name"].asString();                 // strict readers: kit/json/readers.h
//   kit::Json body = kit::JsonObjectBuilder().set("id", 7).set("tags", kit::Json::array({"a"})).build();
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kit {

class Json;
struct JsonMember;

namespace detail {
// The shared part of an array, an object or a text longer than a Json holds in place. Immutable once
// made; `refs` counts the Json values that hold it. Its size (bytes of a text, elements of an array,
// members of an object) is kept in each Json that holds it, so the header stays one word.
struct JsonNode {
  std::uint32_t refs;
  std::uint32_t kind;  // the Json::Kind of what follows the node
};
void releaseJsonNode(JsonNode* node, std::size_t size) noexcept;
}  // namespace detail

class Json {
 public:
  // unsignedInteger holds only integers above the int64 range (up to 2^64 - 1); every other integer is
  // `integer`.
  enum class Kind : std::uint8_t { null, boolean, integer, unsignedInteger, real, string, array, object };

  Json() noexcept { setKind(Kind::null); }
  Json(std::nullptr_t) noexcept : Json() {}
  Json(bool value) noexcept {
    setKind(Kind::boolean);
    raw_[0] = value ? 1 : 0;
  }
  template <class T,
            std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                             int> = 0>
  Json(T value) noexcept {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::uint64_t)) {
      setUnsigned(static_cast<std::uint64_t>(value));
    } else {
      setInt(static_cast<std::int64_t>(value));
    }
  }
  Json(double value) noexcept {
    setKind(Kind::real);
    std::memcpy(raw_, &value, sizeof value);
  }
  Json(float value) noexcept : Json(static_cast<double>(value)) {}
  Json(std::string_view text);
  Json(const std::string& text) : Json(std::string_view(text)) {}
  Json(const char* text) : Json(std::string_view(text)) {}
  // A value from braces, read as JSON code has always read them: a list whose every element is a
  // two-element list starting with a text is an object of those members, any other list an array.
  //   kit::Json{{"id", 7}, {"tags", {"a", "b"}}}   // {"id":7,"tags":["a","b"]}
  //   kit::Json{{"a", "b"}}                        // {"a":"b"}, not [["a","b"]]: say Json::array where meant
  // Braces around one Json value mean different things to our compilers (g++ 12 makes a one-element
  // array, clang a copy): write Json(value) for a copy and Json::array({value}) for an array.
  Json(std::initializer_list<Json> values);

  Json(const Json& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    retain();
  }
  Json(Json&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    other.setKind(Kind::null);
  }
  Json& operator=(const Json& other) noexcept {
    Json copy(other);
    swap(copy);
    return *this;
  }
  Json& operator=(Json&& other) noexcept {
    Json moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~Json() {
    if (JsonNode* n = sharedNode()) {
      if (--n->refs == 0) detail::releaseJsonNode(n, nodeSize());
    }
  }
  void swap(Json& other) noexcept {
    unsigned char tmp[sizeof raw_];
    std::memcpy(tmp, raw_, sizeof raw_);
    std::memcpy(raw_, other.raw_, sizeof raw_);
    std::memcpy(other.raw_, tmp, sizeof raw_);
  }

  static Json array(std::initializer_list<Json> elements = {});
  static Json array(std::vector<Json>&& elements);
  static Json object(std::initializer_list<std::pair<std::string_view, Json>> members = {});
  // kit::json::parseStrict without a context; kit::FormatError on bad text.
  static Json parse(std::string_view text);

  Kind kind() const noexcept { return static_cast<Kind>(raw_[kKindAt]); }
  bool isNull() const noexcept { return kind() == Kind::null; }
  bool isBool() const noexcept { return kind() == Kind::boolean; }
  // Integers of either range.
  bool isInteger() const noexcept { return kind() == Kind::integer || kind() == Kind::unsignedInteger; }
  bool isReal() const noexcept { return kind() == Kind::real; }
  bool isNumber() const noexcept { return isInteger() || isReal(); }
  bool isString() const noexcept { return kind() == Kind::string; }
  bool isArray() const noexcept { return kind() == Kind::array; }
  bool isObject() const noexcept { return kind() == Kind::object; }

  // Value reads. A value of another kind is a kit::FormatError naming both kinds; asInt also refuses an
  // integer above the int64 range, asUint a negative one. asDouble takes any number.
  bool asBool() const;
  std::int64_t asInt() const;
  std::uint64_t asUint() const;
  double asDouble() const {
    if (kind() != Kind::real) return integerAsDouble();
    double value;
    std::memcpy(&value, raw_, sizeof value);
    return value;
  }
  // False only for a real parsed from a literal of more than 15 significant digits: its double need not
  // be the number written (0.10000000000000001 reads as 0.1), so exact readers refuse it.
  bool hasExactDigits() const noexcept { return kind() != Kind::real || raw_[kInexactAt] == 0; }
  std::string_view asString() const {
    if (kind() != Kind::string) failNotString();
    if (raw_[kLengthAt] == kLongText) return {reinterpret_cast<const char*>(node() + 1), nodeSize()};
    return {reinterpret_cast<const char*>(raw_), raw_[kLengthAt]};
  }

  // Elements of an array or members of an object; 0 for any other value.
  std::size_t size() const noexcept { return isArray() || isObject() ? nodeSize() : 0; }
  bool empty() const noexcept { return size() == 0; }
  // The elements of an array in order; empty for any other value.
  std::span<const Json> elements() const noexcept {
    const std::size_t n = nodeSize();  // 0 for an empty array, whose node is nullptr
    if (!isArray() || n == 0) return {};
    return {reinterpret_cast<const Json*>(node() + 1), n};
  }
  // The members of an object in their order; empty for any other value.
  std::span<const JsonMember> members() const noexcept;

  // The member of that name, or nullptr when it is absent or this is not an object.
  const Json* find(std::string_view key) const noexcept;
  bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }
  // The member or element, or a null value when absent (or not a container): reads like JavaScript's.
  const Json& operator[](std::string_view key) const noexcept;
  const Json& operator[](const char* key) const noexcept { return (*this)[std::string_view(key)]; }
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  const Json& operator[](I index) const noexcept {
    if constexpr (std::is_signed_v<I>) {
      if (index < 0) return nullElement();
    }
    return element(static_cast<std::size_t>(index));
  }
  // The member or element; kit::FormatError when absent or not a container.
  const Json& at(std::string_view key) const;
  const Json& at(std::size_t index) const;

  // Same kind and value, members compared in order: 12 and 12.0 differ, 0.0 and -0.0 are equal.
  friend bool operator==(const Json& a, const Json& b) noexcept;

  // "null", "bool", "integer", "real", "string", "array", "object".
  static const char* kindName(Kind kind) noexcept;

 private:
  friend struct JsonAccess;
  const Json& element(std::size_t index) const noexcept;
  static const Json& nullElement() noexcept;
  [[noreturn]] void failNotString() const;
  double integerAsDouble() const;  // asDouble of any other kind
  using JsonNode = detail::JsonNode;
  // raw_[0..7]: the bool, int64, uint64, double or node pointer; or raw_[0..13] a short text with its
  // length in raw_[14] (kLongText marks a node); raw_[15]: the kind. With a node, raw_[8..13] hold its
  // size.
  static constexpr std::size_t kShortTextMax = 14;
  static constexpr std::size_t kLengthAt = 14;
  static constexpr std::size_t kKindAt = 15;
  static constexpr std::size_t kInexactAt = 8;  // reals: 1 when the literal had more digits than a double
  // Reals read from a literal of at most 15 significant digits: their count (0: none kept) and where
  // the decimal point stands among them (an int16 at kPointAt), which are the value's shortest digits.
  static constexpr std::size_t kDigitsAt = 9;
  static constexpr std::size_t kPointAt = 10;
  static constexpr unsigned char kLongText = 0xFF;
  static constexpr std::size_t kSizeAt = 8;
  static constexpr std::uint64_t kSizeMask = (std::uint64_t{1} << 48) - 1;

  void setKind(Kind kind) noexcept {
    std::memset(raw_, 0, sizeof raw_);
    raw_[kKindAt] = static_cast<unsigned char>(kind);
  }
  void setInt(std::int64_t value) noexcept {
    setKind(Kind::integer);
    std::memcpy(raw_, &value, sizeof value);
  }
  void setUnsigned(std::uint64_t value) noexcept {
    if (value <= static_cast<std::uint64_t>(INT64_MAX)) {
      setInt(static_cast<std::int64_t>(value));
      return;
    }
    setKind(Kind::unsignedInteger);
    std::memcpy(raw_, &value, sizeof value);
  }
  // Takes over one reference to `node` of `size` (nullptr of size 0 stands for an empty array or object).
  void setNode(Kind kind, JsonNode* node, std::size_t size) noexcept {
    const std::uint64_t tail = (static_cast<std::uint64_t>(size) & kSizeMask) |
                               std::uint64_t{kind == Kind::string ? kLongText : 0u} << 48 |
                               std::uint64_t{static_cast<unsigned char>(kind)} << 56;
    std::memcpy(raw_, &node, sizeof node);
    std::memcpy(raw_ + kSizeAt, &tail, sizeof tail);
  }
  std::size_t nodeSize() const noexcept {
    std::uint64_t tail;
    std::memcpy(&tail, raw_ + kSizeAt, sizeof tail);
    return static_cast<std::size_t>(tail & kSizeMask);
  }
  JsonNode* node() const noexcept {
    JsonNode* n;
    std::memcpy(&n, raw_, sizeof n);
    return n;
  }
  // The node this value holds a reference to, if any.
  JsonNode* sharedNode() const noexcept {
    Kind k = kind();
    if (k == Kind::array || k == Kind::object || (k == Kind::string && raw_[kLengthAt] == kLongText)) {
      return node();
    }
    return nullptr;
  }
  void retain() const noexcept {
    if (JsonNode* n = sharedNode()) ++n->refs;
  }

  static_assert(std::endian::native == std::endian::little, "a node's size shares a word with the kind");
  alignas(8) unsigned char raw_[16];
};

// A member of an object as its members() show it; the key lives in the object, so a member copied out
// of it must not outlive the object.
struct JsonMember {
  std::string_view key;
  Json value;
};

inline std::span<const JsonMember> Json::members() const noexcept {
  const std::size_t n = nodeSize();
  if (!isObject() || n == 0) return {};
  return {reinterpret_cast<const JsonMember*>(node() + 1), n};
}

// Prints the compact text (for test messages and logs).
std::ostream& operator<<(std::ostream& out, const Json& value);

// Builds an object member by member. set() on a name already present replaces that member where it
// stands, as assigning to a map does.
//
//   kit::Json body = kit::JsonObjectBuilder().set("name", name).set("limit", 20).build();
class JsonObjectBuilder {
 public:
  JsonObjectBuilder() = default;
  // Starts from the members of an object (any other value starts empty): the way to change a copy.
  explicit JsonObjectBuilder(const Json& object);

  JsonObjectBuilder& set(std::string_view key, Json value) &;
  JsonObjectBuilder&& set(std::string_view key, Json value) && {
    return std::move(set(key, std::move(value)));
  }
  // Removes the member of that name, if present.
  JsonObjectBuilder& remove(std::string_view key) &;
  JsonObjectBuilder&& remove(std::string_view key) && { return std::move(remove(key)); }
  const Json* find(std::string_view key) const noexcept;
  bool contains(std::string_view key) const noexcept { return find(key) != nullptr; }
  std::size_t size() const noexcept { return members_.size(); }
  bool empty() const noexcept { return members_.empty(); }

  Json build() const;

 private:
  struct Entry {
    std::uint32_t hash;
    std::string key;
    Json value;
  };
  std::size_t indexOf(std::string_view key, std::uint32_t hash) const noexcept;
  std::vector<Entry> members_;
};

// Builds an array element by element.
class JsonArrayBuilder {
 public:
  JsonArrayBuilder() = default;
  // Starts from the elements of an array (any other value starts empty).
  explicit JsonArrayBuilder(const Json& array);

  JsonArrayBuilder& push(Json value) & {
    elements_.push_back(std::move(value));
    return *this;
  }
  JsonArrayBuilder&& push(Json value) && { return std::move(push(std::move(value))); }
  void reserve(std::size_t count) { elements_.reserve(count); }
  std::size_t size() const noexcept { return elements_.size(); }
  bool empty() const noexcept { return elements_.empty(); }

  Json build() const&;
  Json build() &&;

 private:
  std::vector<Json> elements_;
};

}  // namespace kit
