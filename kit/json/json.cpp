// kit::Json's nodes, accessors, comparison and builders.
#include "kit/json/json.h"
#include "kit/json/filled_text.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/json_nodes.h"

namespace kit {
namespace {

using Node = detail::JsonNode;

// Objects with at least this many members carry a sorted index of their names for lookups; below it a
// scan that mostly compares lengths and first bytes is faster than sorting and searching (a backend row has
// twenty-odd columns).
constexpr std::size_t kIndexedFrom = 33;

// Names of a row differ mostly in length or first byte: those are compared before the bytes, which are
// then compared a word at a time (the last word overlapping), without a call.
inline std::uint64_t word8(const char* at) noexcept {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
inline std::uint32_t word4(const char* at) noexcept {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
inline bool sameKey(std::string_view a, std::string_view b) noexcept {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n == 0) return true;
  const char* x = a.data();
  const char* y = b.data();
  if (x[0] != y[0]) return false;
  if (n < 4) return x[n - 1] == y[n - 1] && x[n / 2] == y[n / 2];
  if (n < 8) return word4(x) == word4(y) && word4(x + n - 4) == word4(y + n - 4);
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    if (word8(x + i) != word8(y + i)) return false;
  }
  return word8(x + n - 8) == word8(y + n - 8);
}

Json* arraySlots(const Node* node) {
  return reinterpret_cast<Json*>(const_cast<Node*>(node) + 1);
}
JsonMember* objectMembers(const Node* node) {
  return reinterpret_cast<JsonMember*>(const_cast<Node*>(node) + 1);
}

Node* allocateNode(Json::Kind kind, std::size_t bytes) {
  void* memory = std::malloc(bytes);
  if (memory == nullptr) throw std::bad_alloc();
  return new (memory) Node{1, static_cast<std::uint32_t>(kind)};
}

// Arena blocks: aligned to their size, so that a node finds its block's header by its address. A document
// starts in small blocks; once it has filled kSmallBlocksFirst of them, its arena takes large ones whose
// pages are made in one call (512 page faults were a tenth of a large tree's reading): a small document
// never holds more than a small block.
constexpr std::size_t kArenaBlock = std::size_t{256} << 10;
constexpr std::size_t kLargeArenaBlock = std::size_t{2} << 20;
constexpr int kSmallBlocksFirst = 4;
constexpr std::uint32_t kArenaNode = 0x100;       // in Node::kind: the node lives in an arena block
constexpr std::uint32_t kLargeArenaNode = 0x200;  // in a large one
constexpr std::uint32_t kKindBits = 0xFF;
struct alignas(16) ArenaBlock {
  std::size_t live;  // its nodes not yet released, plus one while an arena fills it
};

ArenaBlock* blockOf(const Node* node) {
  const std::size_t size = (node->kind & kLargeArenaNode) != 0 ? kLargeArenaBlock : kArenaBlock;
  return reinterpret_cast<ArenaBlock*>(reinterpret_cast<std::uintptr_t>(node) & ~(size - 1));
}

void releaseBlock(ArenaBlock* block) noexcept {
  if (--block->live == 0) std::free(block);
}

Node* allocateNode(Json::Kind kind, std::size_t bytes, JsonAccess::Arena* arena) {
  return arena != nullptr ? arena->allocate(kind, bytes) : allocateNode(kind, bytes);
}

const Json& nullJson() {
  static const Json null;
  return null;
}

[[noreturn]] void failKind(const Json& value, const char* wanted) {
  throw FormatError(std::string("JSON value is ") + Json::kindName(value.kind()) + ", not " + wanted);
}

std::uint32_t keyHash(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

bool equalValues(const Json& a, const Json& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Json::Kind::null:
      return true;
    case Json::Kind::boolean:
      return a.asBool() == b.asBool();
    case Json::Kind::integer:
      return a.asInt() == b.asInt();
    case Json::Kind::unsignedInteger:
      return a.asUint() == b.asUint();
    case Json::Kind::real:
      return a.asDouble() == b.asDouble();
    case Json::Kind::string:
      return a.asString() == b.asString();
    case Json::Kind::array: {
      auto x = a.elements();
      auto y = b.elements();
      if (x.size() != y.size()) return false;
      if (x.data() == y.data()) return true;  // one shared node
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!equalValues(x[i], y[i])) return false;
      }
      return true;
    }
    case Json::Kind::object: {
      auto x = a.members();
      auto y = b.members();
      if (x.size() != y.size()) return false;
      if (x.data() == y.data()) return true;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].key != y[i].key || !equalValues(x[i].value, y[i].value)) return false;
      }
      return true;
    }
  }
  return false;
}

// Merges repeated names of a small object in place: the first place, the last value. Returns the count.
std::size_t mergeRepeatedSmall(JsonMember* members, std::size_t count) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t same = kept;
    for (std::size_t j = 0; j < kept; ++j) {
      if (sameKey(members[j].key, members[i].key)) {
        same = j;
        break;
      }
    }
    if (same < kept) {
      members[same].value = std::move(members[i].value);
    } else {
      if (kept != i) members[kept] = std::move(members[i]);
      ++kept;
    }
  }
  for (std::size_t i = kept; i < count; ++i) members[i].~JsonMember();
  return kept;
}

void sortIndex(std::uint32_t* index, const JsonMember* members, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) index[i] = static_cast<std::uint32_t>(i);
  std::sort(index, index + count, [members](std::uint32_t a, std::uint32_t b) {
    int order = members[a].key.compare(members[b].key);
    return order < 0 || (order == 0 && a < b);
  });
}

// The same for a large object through a sorted index of its names made at `index` (the caller sorts
// the members kept again where their index goes when names repeat).
std::size_t mergeRepeatedLarge(JsonMember* members, std::size_t count, std::uint32_t* index) {
  sortIndex(index, members, count);
  bool repeated = false;
  for (std::size_t i = 1; i < count && !repeated; ++i) {
    repeated = members[index[i]].key == members[index[i - 1]].key;
  }
  if (!repeated) return count;
  constexpr std::uint32_t kFirst = UINT32_MAX;
  std::vector<std::uint32_t> firstOf(count, kFirst);
  for (std::size_t i = 1; i < count; ++i) {
    if (members[index[i]].key == members[index[i - 1]].key) {
      std::uint32_t prior = index[i - 1];
      firstOf[index[i]] = firstOf[prior] == kFirst ? prior : firstOf[prior];
    }
  }
  std::vector<std::uint32_t> placeOf(count, 0);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (firstOf[i] == kFirst) {
      placeOf[i] = static_cast<std::uint32_t>(kept);
      if (kept != i) members[kept] = std::move(members[i]);
      ++kept;
    } else {
      members[placeOf[firstOf[i]]].value = std::move(members[i].value);
    }
  }
  for (std::size_t i = kept; i < count; ++i) members[i].~JsonMember();
  return kept;
}

// A large object's index of names follows its members.
std::uint32_t* indexAfter(const JsonMember* members, std::size_t count) {
  return reinterpret_cast<std::uint32_t*>(const_cast<JsonMember*>(members) + count);
}

}  // namespace

// Frees a node and, without recursion, every node only it held: deep trees cannot overflow the stack.
void detail::releaseJsonNode(JsonNode* node, std::size_t size) noexcept {
  struct Pending {
    JsonNode* node;
    std::size_t size;
  };
  std::vector<Pending> pending;
  // A child's reference is dropped without writing to its slot, which goes with this node: the last one
  // to an array or object waits in `pending`, so that nothing recurses; a text goes with ~Json.
  auto releaseChild = [&pending](Json& child) {
    const Json::Kind kind = child.kind();
    if (kind != Json::Kind::array && kind != Json::Kind::object) {
      child.~Json();
      return;
    }
    JsonNode* n = nullptr;
    std::memcpy(&n, &child, sizeof n);
    if (n == nullptr) return;
    if (n->refs == 1) {
      pending.push_back({n, child.size()});
    } else {
      --n->refs;
    }
  };
  auto freeNode = [&](JsonNode* n, std::size_t count) {
    auto kind = static_cast<Json::Kind>(n->kind & kKindBits);
    if (kind == Json::Kind::array) {
      Json* slots = arraySlots(n);
      for (std::size_t i = 0; i < count; ++i) {
        if (slots[i].kind() >= Json::Kind::string) releaseChild(slots[i]);  // a scalar holds nothing
      }
    } else if (kind == Json::Kind::object) {
      JsonMember* members = objectMembers(n);
      for (std::size_t i = 0; i < count; ++i) {
        if (members[i].value.kind() >= Json::Kind::string) releaseChild(members[i].value);
      }
    }
    if ((n->kind & (kArenaNode | kLargeArenaNode)) != 0) {
      releaseBlock(blockOf(n));
    } else {
      std::free(n);
    }
  };
  freeNode(node, size);
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    freeNode(next.node, next.size);
  }
}

JsonAccess::Arena::~Arena() {
  if (block_ != nullptr) releaseBlock(reinterpret_cast<ArenaBlock*>(block_));
}

#ifdef MADV_POPULATE_WRITE
// The first large block is filled with small pages and timed; the next ones are asked for as huge pages
// (one fault and one clearing each instead of 512) while a block of them fills faster than that. Where the
// kernel has to compact memory to find one, that block is slower and the rest take small pages again.
void JsonAccess::Arena::populate(void* memory, std::size_t size) {
  const bool huge = hugePages_ && smallPagesNanoseconds_ != 0;
  if (huge) madvise(memory, size, MADV_HUGEPAGE);
  const auto start = std::chrono::steady_clock::now();
  madvise(memory, size, MADV_POPULATE_WRITE);
  const std::int64_t took =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  if (smallPagesNanoseconds_ == 0) {
    smallPagesNanoseconds_ = took > 0 ? took : 1;
  } else if (huge && took >= smallPagesNanoseconds_) {
    hugePages_ = false;
  }
}
#endif

JsonAccess::Node* JsonAccess::Arena::allocate(Json::Kind kind, std::size_t bytes) {
  bytes = (bytes + 7) & ~std::size_t{7};
  if (bytes > kArenaBlock / 8) return allocateNode(kind, bytes);
  const bool large = blocks_ > kSmallBlocksFirst;
  if (block_ == nullptr || used_ + bytes > (large ? kLargeArenaBlock : kArenaBlock)) {
    if (block_ != nullptr) releaseBlock(reinterpret_cast<ArenaBlock*>(std::exchange(block_, nullptr)));
    const bool next = blocks_++ >= kSmallBlocksFirst;
    const std::size_t size = next ? kLargeArenaBlock : kArenaBlock;
    void* memory = std::aligned_alloc(size, size);
    if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
    // Its pages made at once, not one fault each (Linux 5.14; an older kernel refuses the advice and the
    // pages come one fault each).
    if (next) populate(memory, size);
#endif
    block_ = static_cast<char*>(memory);
    new (block_) ArenaBlock{1};
    used_ = sizeof(ArenaBlock);
  }
  ++reinterpret_cast<ArenaBlock*>(block_)->live;
  const std::uint32_t place = blocks_ > kSmallBlocksFirst ? kLargeArenaNode : kArenaNode;
  Node* node = new (block_ + used_) Node{1, static_cast<std::uint32_t>(kind) | place};
  used_ += bytes;
  return node;
}

Json JsonAccess::text(std::string_view text, Arena* arena) {
  Json out;
  if (text.size() <= Json::kShortTextMax) {
    out.setKind(Json::Kind::string);
    if (!text.empty()) std::memcpy(out.raw_, text.data(), text.size());
    out.raw_[Json::kLengthAt] = static_cast<unsigned char>(text.size());
    return out;
  }
  Node* node = allocateNode(Json::Kind::string, sizeof(Node) + text.size(), arena);
  std::memcpy(node + 1, text.data(), text.size());
  out.setNode(Json::Kind::string, node, text.size());
  return out;
}

JsonAccess::ArrayMaker::ArrayMaker(std::size_t count, Arena* arena) {
  if (count == 0) return;
  node_ = allocateNode(Json::Kind::array, sizeof(Node) + count * sizeof(Json), arena);
  slots_ = arraySlots(node_);
}

JsonAccess::ArrayMaker::~ArrayMaker() {
  if (node_ != nullptr) detail::releaseJsonNode(node_, added_);
}

Json JsonAccess::ArrayMaker::finish() noexcept {
  if (node_ == nullptr) return fromNode(Json::Kind::array, nullptr, 0);
  return fromNode(Json::Kind::array, std::exchange(node_, nullptr), added_);
}

JsonAccess::ObjectMaker::ObjectMaker(std::size_t count, std::size_t keyBytes, Arena* arena) {
  if (count == 0) return;
  std::size_t indexBytes = count >= kIndexedFrom ? count * sizeof(std::uint32_t) : 0;
  node_ = allocateNode(Json::Kind::object, sizeof(Node) + count * sizeof(JsonMember) + indexBytes + keyBytes,
                       arena);
  members_ = objectMembers(node_);
  keys_ = reinterpret_cast<char*>(members_ + count) + indexBytes;
}

JsonAccess::ObjectMaker::~ObjectMaker() {
  if (node_ != nullptr) detail::releaseJsonNode(node_, added_);
}

// The index of a large object goes right after the members kept, in the room kept for it.
Json JsonAccess::ObjectMaker::finish(bool unique) noexcept {
  if (node_ == nullptr) return fromNode(Json::Kind::object, nullptr, 0);
  std::size_t count = added_;
  if (count >= kIndexedFrom) {
    if (unique) {
      sortIndex(indexAfter(members_, count), members_, count);
    } else {
      const std::size_t kept = mergeRepeatedLarge(members_, count, indexAfter(members_, count));
      if (kept != count && kept >= kIndexedFrom) sortIndex(indexAfter(members_, kept), members_, kept);
      count = kept;
    }
  } else if (!unique) {
    count = mergeRepeatedSmall(members_, count);
  }
  return fromNode(Json::Kind::object, std::exchange(node_, nullptr), count);
}

Json::Json(std::string_view text) : Json(JsonAccess::text(text)) {}

namespace json {

Json filledText(std::size_t size, const std::function<void(char*)>& fill) {
  return JsonAccess::filledText(size, fill);
}

}  // namespace json

Json JsonAccess::filledText(std::size_t size, const std::function<void(char*)>& fill) {
  if (size <= Json::kShortTextMax) {
    char room[Json::kShortTextMax];
    fill(room);
    return text(std::string_view(room, size));
  }
  Json out;
  Node* node = allocateNode(Json::Kind::string, sizeof(Node) + size);
  out.setNode(Json::Kind::string, node, size);  // owned before `fill` runs, so a throwing fill releases it
  fill(reinterpret_cast<char*>(node + 1));
  return out;
}

Json Json::array(std::initializer_list<Json> elements) {
  JsonAccess::ArrayMaker maker(elements.size());
  for (const Json& element : elements) maker.add(Json(element));
  return maker.finish();
}

Json Json::array(std::vector<Json>&& elements) {
  JsonAccess::ArrayMaker maker(elements.size());
  for (Json& element : elements) maker.add(std::move(element));
  elements.clear();
  return maker.finish();
}

Json Json::object(std::initializer_list<std::pair<std::string_view, Json>> members) {
  std::size_t keyBytes = 0;
  for (const auto& member : members) keyBytes += member.first.size();
  JsonAccess::ObjectMaker maker(members.size(), keyBytes);
  for (const auto& member : members) maker.add(member.first, Json(member.second));
  return maker.finish(false);
}

Json::Json(std::initializer_list<Json> values) {
  bool members = values.size() > 0;
  std::size_t keyBytes = 0;
  for (const Json& value : values) {
    auto pair = value.elements();
    if (pair.size() != 2 || !pair[0].isString()) {
      members = false;
      break;
    }
    keyBytes += pair[0].asString().size();
  }
  Json made;
  if (members) {
    JsonAccess::ObjectMaker maker(values.size(), keyBytes);
    for (const Json& value : values) maker.add(value.elements()[0].asString(), Json(value.elements()[1]));
    made = maker.finish(false);
  } else {
    made = array(values);
  }
  std::memcpy(raw_, made.raw_, sizeof raw_);
  made.setKind(Kind::null);
}

Json Json::parse(std::string_view text) {
  return json::parseStrict(text, {});
}

bool Json::asBool() const {
  if (kind() != Kind::boolean) failKind(*this, "bool");
  return raw_[0] != 0;
}

std::int64_t Json::asInt() const {
  if (kind() != Kind::integer) failKind(*this, "a 64-bit integer");
  std::int64_t value;
  std::memcpy(&value, raw_, sizeof value);
  return value;
}

std::uint64_t Json::asUint() const {
  if (kind() == Kind::unsignedInteger) {
    std::uint64_t value;
    std::memcpy(&value, raw_, sizeof value);
    return value;
  }
  if (kind() == Kind::integer && asInt() >= 0) return static_cast<std::uint64_t>(asInt());
  failKind(*this, "an unsigned integer");
}

double Json::integerAsDouble() const {
  switch (kind()) {
    case Kind::integer:
      return static_cast<double>(asInt());
    case Kind::unsignedInteger:
      return static_cast<double>(asUint());
    default:
      failKind(*this, "a number");
  }
}

void Json::failNotString() const {
  failKind(*this, "a string");
}

namespace {

// Readers mostly ask for an object's members in the order they were written, so the member after the
// last one found is tried first. Only a probe position: every hit is still checked against the key.
struct FindHint {
  const Node* node = nullptr;
  std::size_t next = 0;
};
thread_local FindHint findHint;

// The slow roads of find, kept out of line so that a hit on the hint costs no register saves.
[[gnu::noinline]] const Json* scanMembers(const Node* n, std::size_t size, std::string_view key) noexcept {
  const JsonMember* members = objectMembers(n);
  for (std::size_t i = 0; i < size; ++i) {
    if (sameKey(members[i].key, key)) {
      findHint = {n, i + 1};
      return &members[i].value;
    }
  }
  return nullptr;
}

[[gnu::noinline]] const Json* findIndexed(const Node* n, std::size_t size, std::string_view key) noexcept {
  const JsonMember* members = objectMembers(n);
  const std::uint32_t* index = indexAfter(members, size);
  const std::uint32_t* end = index + size;
  const std::uint32_t* at = std::lower_bound(
      index, end, key, [members](std::uint32_t i, std::string_view k) { return members[i].key < k; });
  if (at == end || members[*at].key != key) return nullptr;
  return &members[*at].value;
}

}  // namespace

const Json* Json::find(std::string_view key) const noexcept {
  if (kind() != Kind::object || node() == nullptr) return nullptr;
  const JsonNode* n = node();
  const std::size_t size = nodeSize();
  if (size >= kIndexedFrom) return findIndexed(n, size, key);
  FindHint& hint = findHint;
  if (hint.node == n && hint.next < size) {
    const JsonMember& next = objectMembers(n)[hint.next];
    if (sameKey(next.key, key)) {
      ++hint.next;
      return &next.value;
    }
  }
  return scanMembers(n, size, key);
}

const Json& Json::operator[](std::string_view key) const noexcept {
  const Json* value = find(key);
  return value == nullptr ? nullJson() : *value;
}

const Json& Json::element(std::size_t index) const noexcept {
  auto all = elements();
  return index < all.size() ? all[index] : nullJson();
}

const Json& Json::nullElement() noexcept {
  return nullJson();
}

const Json& Json::at(std::string_view key) const {
  if (!isObject()) failKind(*this, "an object");
  const Json* value = find(key);
  if (value == nullptr) throw FormatError("JSON object has no member \"" + std::string(key) + "\"");
  return *value;
}

const Json& Json::at(std::size_t index) const {
  if (!isArray()) failKind(*this, "an array");
  auto all = elements();
  if (index >= all.size()) {
    throw FormatError("JSON array of " + std::to_string(all.size()) + " elements has no element " +
                      std::to_string(index));
  }
  return all[index];
}

bool operator==(const Json& a, const Json& b) noexcept {
  return equalValues(a, b);
}

const char* Json::kindName(Kind kind) noexcept {
  switch (kind) {
    case Kind::null:
      return "null";
    case Kind::boolean:
      return "bool";
    case Kind::integer:
    case Kind::unsignedInteger:
      return "integer";
    case Kind::real:
      return "real";
    case Kind::string:
      return "string";
    case Kind::array:
      return "array";
    case Kind::object:
      return "object";
  }
  return "unknown";
}

std::ostream& operator<<(std::ostream& out, const Json& value) {
  try {
    return out << json::compact(value);
  } catch (const FormatError&) {
    return out << json::compactReplacingInvalidUtf8(value);
  }
}

JsonObjectBuilder::JsonObjectBuilder(const Json& object) {
  members_.reserve(object.size());
  for (const JsonMember& member : object.members()) {
    members_.push_back(Entry{keyHash(member.key), std::string(member.key), member.value});
  }
}

std::size_t JsonObjectBuilder::indexOf(std::string_view key, std::uint32_t hash) const noexcept {
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].hash == hash && members_[i].key == key) return i;
  }
  return members_.size();
}

JsonObjectBuilder& JsonObjectBuilder::set(std::string_view key, Json value) & {
  std::uint32_t hash = keyHash(key);
  std::size_t at = indexOf(key, hash);
  if (at < members_.size()) {
    members_[at].value = std::move(value);
  } else {
    members_.push_back(Entry{hash, std::string(key), std::move(value)});
  }
  return *this;
}

JsonObjectBuilder& JsonObjectBuilder::remove(std::string_view key) & {
  std::size_t at = indexOf(key, keyHash(key));
  if (at < members_.size()) members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(at));
  return *this;
}

const Json* JsonObjectBuilder::find(std::string_view key) const noexcept {
  std::size_t at = indexOf(key, keyHash(key));
  return at < members_.size() ? &members_[at].value : nullptr;
}

Json JsonObjectBuilder::build() const {
  std::size_t keyBytes = 0;
  for (const Entry& entry : members_) keyBytes += entry.key.size();
  JsonAccess::ObjectMaker maker(members_.size(), keyBytes);
  for (const Entry& entry : members_) maker.add(entry.key, Json(entry.value));
  return maker.finish(true);
}

JsonArrayBuilder::JsonArrayBuilder(const Json& array) {
  auto all = array.elements();
  elements_.assign(all.begin(), all.end());
}

Json JsonArrayBuilder::build() const& {
  JsonAccess::ArrayMaker maker(elements_.size());
  for (const Json& element : elements_) maker.add(Json(element));
  return maker.finish();
}

Json JsonArrayBuilder::build() && {
  return Json::array(std::move(elements_));
}

}  // namespace kit
