// Widget keys: a value key ("service-requests-loading", a row id) or an object key (identity of an object).
//
//   keyed<Text>(Key("service-requests-loading"), "Loading");
//   Key::object(row)                      // equal only for the same object
// Two keys are equal when they are of the same kind and hold the same value (or the same object).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace kit::ui {

class Key {
 public:
  Key() = default;                                        // no key
  Key(std::string value) : value_(std::move(value)) {}    // NOLINT: a text is the common key
  Key(const char* value) : value_(std::string(value)) {}  // NOLINT
  static Key number(std::int64_t value) { return Key(Value(value)); }
  static Key object(std::shared_ptr<const void> object) { return Key(Value(ObjectRef{std::move(object)})); }
  // A key equal only to itself (and its copies).
  static Key unique();

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  explicit operator bool() const { return !isEmpty(); }
  // The text of a value key, empty for the other kinds.
  std::string text() const;
  std::string toString() const;
  std::size_t hash() const;
  friend bool operator==(const Key& a, const Key& b) { return a.value_ == b.value_; }

 private:
  struct ObjectRef {
    std::shared_ptr<const void> object;
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.object == b.object; }
  };
  using Value = std::variant<std::monostate, std::string, std::int64_t, ObjectRef>;
  explicit Key(Value v) : value_(std::move(v)) {}
  Value value_;
};

struct KeyHash {
  std::size_t operator()(const Key& k) const { return k.hash(); }
};

}  // namespace kit::ui
