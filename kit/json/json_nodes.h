// kit/json's own access to the shared nodes of kit::Json: making texts, arrays and objects in one
// allocation each. Used by the value type, the builders and the parsers; not for code outside kit/json.
#pragma once

#include <functional>
#include <new>

#include "kit/json/json.h"

namespace kit {

struct JsonAccess {
  using Node = detail::JsonNode;

  // Nodes of one document carved from large blocks instead of one allocation each. A block goes when the
  // last of its nodes does, so a value kept from a document holds only its own block(s), and the arena
  // may go before its nodes. Nodes too large for a block get their own allocation.
  class Arena {
   public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena();
    // A node of `bytes` (its header included) with one reference.
    Node* allocate(Json::Kind kind, std::size_t bytes);

   private:
    void populate(void* memory, std::size_t size);
    char* block_ = nullptr;
    std::size_t used_ = 0;
    int blocks_ = 0;  // blocks taken so far
    // How long the first large block took to fill with small pages, and whether huge pages still fill
    // faster.
    std::int64_t smallPagesNanoseconds_ = 0;
    bool hugePages_ = true;
  };

  // With an arena, the node comes from it.
  static Json text(std::string_view text, Arena* arena = nullptr);
  // kit::json::filledText.
  static Json filledText(std::size_t size, const std::function<void(char*)>& fill);

  // An array of `count` elements, filled in order with add(). The array is finished when every
  // element was added.
  class ArrayMaker {
   public:
    explicit ArrayMaker(std::size_t count, Arena* arena = nullptr);
    ArrayMaker(const ArrayMaker&) = delete;
    ArrayMaker& operator=(const ArrayMaker&) = delete;
    ~ArrayMaker();
    void add(Json&& value) noexcept { new (slots_ + added_++) Json(std::move(value)); }
    // Takes over `count` values as they lie, bytes and references: the caller forgets them unreleased.
    void relocate(const Json* values, std::size_t count) noexcept {
      if (count != 0) std::memcpy(static_cast<void*>(slots_ + added_), values, count * sizeof(Json));
      added_ += count;
    }
    Json finish() noexcept;

   private:
    Node* node_ = nullptr;
    Json* slots_ = nullptr;
    std::size_t added_ = 0;
  };

  // An object of at most `count` members whose names take `keyBytes` together. With `unique` false a
  // repeated name keeps its first position and takes the last value.
  class ObjectMaker {
   public:
    ObjectMaker(std::size_t count, std::size_t keyBytes, Arena* arena = nullptr);
    ObjectMaker(const ObjectMaker&) = delete;
    ObjectMaker& operator=(const ObjectMaker&) = delete;
    ~ObjectMaker();
    void add(std::string_view key, Json&& value) noexcept {
      if (!key.empty()) std::memcpy(keys_, key.data(), key.size());
      new (members_ + added_++) JsonMember{std::string_view(keys_, key.size()), std::move(value)};
      keys_ += key.size();
    }
    // add() taking the value over as it lies (see ArrayMaker::relocate).
    void addRelocated(std::string_view key, const Json& value) noexcept {
      if (!key.empty()) std::memcpy(keys_, key.data(), key.size());
      JsonMember* member = new (members_ + added_++) JsonMember{std::string_view(keys_, key.size()), Json()};
      std::memcpy(static_cast<void*>(&member->value), &value, sizeof(Json));
      keys_ += key.size();
    }
    Json finish(bool unique) noexcept;

   private:
    Node* node_ = nullptr;
    JsonMember* members_ = nullptr;
    char* keys_ = nullptr;
    std::size_t added_ = 0;
  };

  static Json fromNode(Json::Kind kind, Node* node, std::size_t size) noexcept {
    Json value;
    value.setNode(kind, node, size);
    return value;
  }
  // A real read from a literal of more than 15 significant digits (see Json::hasExactDigits).
  static Json inexactReal(double value) noexcept {
    Json out(value);
    out.raw_[Json::kInexactAt] = 1;
    return out;
  }
  static Json unsignedInteger(std::uint64_t value) noexcept {
    Json out;
    out.setUnsigned(value);
    return out;
  }
  // The same made where `slot` (a null value) stands, so a parser's value is stored once, not moved.
  static void placeInteger(Json& slot, std::int64_t value) noexcept { slot.setInt(value); }
  static void placeReal(Json& slot, double value, bool inexact) noexcept {
    slot.setKind(Json::Kind::real);
    std::memcpy(slot.raw_, &value, sizeof value);
    slot.raw_[Json::kInexactAt] = inexact ? 1 : 0;
  }
  // A real read from a literal of `count` significant digits, the point after `point` of them. Up to 15
  // they are the value's shortest; 16 and 17 name the grid its shortest digits are first looked for on.
  static void placeRealWithDigits(Json& slot, double value, int count, int point) noexcept {
    placeReal(slot, value, count > 15);
    slot.raw_[Json::kDigitsAt] = static_cast<unsigned char>(count);
    const auto at = static_cast<std::int16_t>(point);
    std::memcpy(slot.raw_ + Json::kPointAt, &at, sizeof at);
  }
  // The digit count and point placeRealWithDigits kept, or false (any other value).
  static bool keptDigits(const Json& value, int& count, int& point) noexcept {
    if (value.kind() != Json::Kind::real || value.raw_[Json::kDigitsAt] == 0) return false;
    count = value.raw_[Json::kDigitsAt];
    std::int16_t at;
    std::memcpy(&at, value.raw_ + Json::kPointAt, sizeof at);
    point = at;
    return true;
  }
};

}  // namespace kit
