// Tests of the JSON value type: kinds, reads, lookups, builders, comparison and sharing.
#include "kit/json/json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <sstream>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/filled_text.h"

namespace {

using kit::Json;
using kit::JsonArrayBuilder;
using kit::JsonObjectBuilder;
using ::testing::ElementsAre;

// Checking the kind apart from the text catches a value that prints right but is tagged wrong: the
// uint64 7 must be `integer`, because setUnsigned passes everything up to INT64_MAX on to setInt.
TEST(JsonValue, KeepsEachKindWithItsValue) {
  struct Case {
    const char* name;
    Json value;
    Json::Kind kind;
    std::string text;
  };
  // The texts straddle the in-place limit: "Łódź" is 4 letters but 7 bytes, "abcdefghijklmn" fills
  // all 14 bytes, and the 100 x's need a node.
  const Case cases[] = {
      {"null", Json(), Json::Kind::null, "null"},
      {"null pointer", Json(nullptr), Json::Kind::null, "null"},
      {"true", Json(true), Json::Kind::boolean, "true"},
      {"twelve", Json(12), Json::Kind::integer, "12"},
      {"twelve as real", Json(12.0), Json::Kind::real, "12.0"},
      {"int64 min", Json(std::numeric_limits<std::int64_t>::min()), Json::Kind::integer,
       "-9223372036854775808"},
      {"uint64 within int64", Json(std::uint64_t{7}), Json::Kind::integer, "7"},
      {"uint64 max", Json(std::numeric_limits<std::uint64_t>::max()), Json::Kind::unsignedInteger,
       "18446744073709551615"},
      {"short text", Json("Łódź"), Json::Kind::string, "\"Łódź\""},
      {"fourteen bytes", Json("abcdefghijklmn"), Json::Kind::string, "\"abcdefghijklmn\""},
      {"long text", Json(std::string(100, 'x')), Json::Kind::string, "\"" + std::string(100, 'x') + "\""},
      {"empty text", Json(""), Json::Kind::string, "\"\""},
      {"array", Json::array({1, "a", nullptr}), Json::Kind::array, "[1,\"a\",null]"},
      {"object", Json{{"b", 1}, {"a", false}}, Json::Kind::object, "{\"b\":1,\"a\":false}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.kind(), c.kind);
    EXPECT_EQ(kit::json::compact(c.value), c.text);
  }
  EXPECT_EQ(Json("abcdefghijklmnop").asString(), "abcdefghijklmnop");
  // The explicit length 3 is needed: through the `const char*` constructor the text would end at
  // the zero byte and have size 1.
  EXPECT_EQ(Json(std::string_view("a\0b", 3)).asString().size(), 3u);
}

// A text written in place holds what the writer wrote, short or long; a writer that throws leaves nothing.
TEST(JsonValue, ATextWrittenInPlaceHoldsWhatWasWritten) {
  // Sizes 0, 5 and 14 fit inside the Json; 15 is the first that needs a node.
  for (std::size_t size :
       {std::size_t{0}, std::size_t{5}, std::size_t{14}, std::size_t{15}, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    std::string expected(size, 'x');
    // Cycling letters make a shifted or cut copy visible, which a run of equal bytes would hide.
    for (std::size_t i = 0; i < size; ++i) expected[i] = static_cast<char>('a' + i % 26);
    const kit::Json text =
        kit::json::filledText(size, [&](char* out) { std::memcpy(out, expected.data(), size); });
    ASSERT_TRUE(text.isString());
    EXPECT_EQ(text.asString(), expected);
    EXPECT_EQ(text, kit::Json(expected));
  }
  // 1000 bytes is past the in-place limit, so this is the long-text case; the writer's exception
  // must reach the caller with its own type.
  EXPECT_THROW(kit::json::filledText(1000, [](char*) { throw kit::StateError("writer failed"); }),
               kit::StateError);
}

TEST(JsonValue, ReadsRefuseAnotherKindByName) {
  EXPECT_EQ(Json(5).asInt(), 5);
  EXPECT_DOUBLE_EQ(Json(5).asDouble(), 5.0);
  // 2^63 is INT64_MAX + 1, the smallest value stored as `unsignedInteger`: asUint returns it,
  // while asInt below has to refuse it.
  EXPECT_EQ(Json(std::uint64_t{1} << 63).asUint(), std::uint64_t{1} << 63);
  EXPECT_EQ(Json(5).asUint(), 5u);
  try {
    (void)Json("5").asInt();
    // Reached only when asInt returned; without it a read that wrongly succeeded would pass
    // unnoticed.
    ADD_FAILURE() << "read";
  } catch (const kit::FormatError& e) {
    EXPECT_STREQ(e.what(), "JSON value is string, not a 64-bit integer");
  }
  // Reads never convert between kinds here: 12.0 is refused although it is whole, -1 is not
  // wrapped to 2^64 - 1, and 1 does not count as true.
  EXPECT_THROW((void)Json(12.0).asInt(), kit::FormatError);
  EXPECT_THROW((void)Json(std::uint64_t{1} << 63).asInt(), kit::FormatError);
  EXPECT_THROW((void)Json(-1).asUint(), kit::FormatError);
  EXPECT_THROW((void)Json(1).asBool(), kit::FormatError);
  EXPECT_THROW((void)Json().asString(), kit::FormatError);
}

TEST(JsonValue, LooksUpMembersInSmallAndLargeObjects) {
  // 16/17 and 32/33 are neighbours on either side of a power of two, so a lookup that depends on
  // the member count is tried at and just past each.
  for (int count : {3, 16, 17, 32, 33, 200}) {
    SCOPED_TRACE(count);
    JsonObjectBuilder builder;
    // Names go in downwards, so for 3 members the order is k2, k1, k0. A position taken for the
    // number in the name, or members sorted by name, would then show.
    for (int i = count - 1; i >= 0; --i) builder.set("k" + std::to_string(i), i);
    // The trip through text makes the object under test one that the parser built, not the
    // builder.
    Json object = Json::parse(kit::json::compact(builder.build()));
    ASSERT_EQ(object.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(object.members().front().key, "k" + std::to_string(count - 1));
    for (int i = 0; i < count; ++i) {
      const Json* member = object.find("k" + std::to_string(i));
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(member->asInt(), i);
    }
    // "k" is the beginning of every stored name, so a match on a prefix alone would be caught
    // here.
    EXPECT_EQ(object.find("k"), nullptr);
    EXPECT_FALSE(object.contains("zz"));
    EXPECT_TRUE(object["absent"].isNull());
  }
}

TEST(JsonValue, NamesOfEveryLengthMatchOnlyByteForByte) {
  // Names of 0 to 40 bytes against names of the same length that differ in one byte, at every place; a
  // parsed object, so the repeated-name check compares them too.
  for (std::size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    std::string name;
    for (std::size_t i = 0; i < length; ++i) name.push_back(static_cast<char>('a' + i % 26));
    JsonObjectBuilder builder;
    // For length 3 this stores "_bc", "a_c" and "ab_"; with "abc" and "abcz" added below that
    // makes 5 members, length + 2. For length 0 the loop does not run and only the empty name and
    // "z" remain.
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = name;
      other[at] = '_';
      builder.set(other, static_cast<std::int64_t>(at));
    }
    builder.set(name, -1);
    builder.set(name + "z", -2);
    const Json object = Json::parse(kit::json::compact(builder.build()));
    ASSERT_EQ(object.size(), length + 2);
    ASSERT_NE(object.find(name), nullptr);
    EXPECT_EQ(object.find(name)->asInt(), -1);
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = name;
      other[at] = '_';
      ASSERT_NE(object.find(other), nullptr) << at;
      EXPECT_EQ(object.find(other)->asInt(), static_cast<std::int64_t>(at));
      // No stored name contains '~', so this name has the length of real members, differs from
      // them in a single byte, and must still be absent.
      other[at] = '~';
      EXPECT_EQ(object.find(other), nullptr) << at;
    }
    // The guard is needed because substr(1) on an empty string throws std::out_of_range.
    if (length > 0) {
      EXPECT_EQ(object.find(name.substr(1)), nullptr);
    }
  }
}

TEST(JsonValue, LookupsInAnyOrderAndAcrossObjectsFindTheirOwnMember) {
  // Readers go through members in written order, skip some, go back, and switch between rows.
  const Json a = Json::parse(R"({"id":"a","name":"x","unit":"szt","stock":1,"price":2.5})");
  // The shared names stand at different places: "name" is member 1 of `a` but member 2 of `b`, and
  // "unit" the other way round. A position carried over from one object to the other would give
  // the wrong member.
  const Json b = Json::parse(R"({"id":"b","unit":"kg","name":"y","stock":7})");
  struct Step {
    const Json* object;
    const char* key;
    const char* expected;  // compact text of the member, or nullptr when absent
  };
  // A miss sits between two reads of "price" in `a`, and "price" is then asked of `b`, which has
  // none: neither a failed lookup nor an earlier hit may affect the next answer.
  const Step steps[] = {
      {&a, "id", R"("a")"},   {&a, "name", R"("x")"}, {&a, "unit", R"("szt")"}, {&b, "id", R"("b")"},
      {&a, "stock", "1"},     {&b, "name", R"("y")"}, {&b, "name", R"("y")"},   {&b, "unit", R"("kg")"},
      {&a, "id", R"("a")"},   {&a, "price", "2.5"},   {&a, "absent", nullptr},  {&a, "price", "2.5"},
      {&b, "price", nullptr}, {&b, "stock", "7"},     {&b, "stock", "7"},       {&a, "unit", R"("szt")"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    const Json* found = step.object->find(step.key);
    if (step.expected == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(kit::json::compact(*found), step.expected);
    }
  }
}

TEST(JsonValue, AParsedRepeatedNameKeepsItsFirstPlaceAndItsLastValue) {
  for (int count : {3, 32, 33, 200}) {
    SCOPED_TRACE(count);
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // For count 3 the text has four members, k0, k1, k2 and k1 again. Three must remain, with
    // "last" at index 1 in place of the integer 1.
    text += "\"k1\":\"last\"}";
    Json object = Json::parse(text);
    ASSERT_EQ(object.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(object.members()[1].key, "k1");
    EXPECT_EQ(object.members()[1].value, Json("last"));
    EXPECT_EQ(object["k1"], Json("last"));
    // The last distinct name must still be found after the repeated one behind it was merged away.
    EXPECT_EQ(object["k" + std::to_string(count - 1)].asInt(), count - 1);
  }
}

TEST(JsonValue, AbsentMembersAndElementsReadAsNullOrFailWithAt) {
  Json row = Json::parse(R"({"items": [1, 2], "n": null})");
  EXPECT_TRUE(row["items"][5].isNull());
  // Indexing a null gives null again, so a chain of lookups needs no check at each step.
  EXPECT_TRUE(row["n"]["deeper"].isNull());
  // contains() tells a stored null from an absent member; isNull() on the result of [] cannot.
  EXPECT_TRUE(row.contains("n"));
  EXPECT_EQ(row.at("items").at(1).asInt(), 2);
  EXPECT_THROW((void)row.at("missing"), kit::FormatError);
  EXPECT_THROW((void)row.at("items").at(2), kit::FormatError);
  // The literal 0 picks the index overload, a plain integer conversion, over the text one. It
  // fails because `row` is an object, not because an index is out of range.
  EXPECT_THROW((void)row.at(0), kit::FormatError);
  EXPECT_EQ(Json(3).find("x"), nullptr);
  EXPECT_EQ(Json(3).size(), 0u);
  EXPECT_TRUE(Json(3).elements().empty());
  EXPECT_TRUE(Json::array().empty());
  // An empty object has no node, but its kind is kept in the Json itself, so it stays distinct
  // from null.
  EXPECT_TRUE(Json::object().isObject());
}

TEST(JsonValue, ObjectBuilderReplacesARepeatedNameWhereItStands) {
  // The chained calls return references to the temporary builder, so build() has to come in the
  // same expression.
  Json body = JsonObjectBuilder().set("a", 1).set("b", 2).set("a", 3).build();
  EXPECT_EQ(kit::json::compact(body), R"({"a":3,"b":2})");
  Json changed = JsonObjectBuilder(body).remove("a").set("c", Json::array({true})).build();
  EXPECT_EQ(kit::json::compact(changed), R"({"b":2,"c":[true]})");
  // The builder worked on its own members, so removing "a" there left `body` as it was.
  EXPECT_EQ(kit::json::compact(body), R"({"a":3,"b":2})");
  // The braces form keeps the first place and the last value, as the parser does.
  EXPECT_EQ(kit::json::compact(Json{{"x", 1}, {"y", 2}, {"x", 3}}), R"({"x":3,"y":2})");

  JsonArrayBuilder list(Json::array({1}));
  list.push(2).push(Json{{"k", "v"}});
  // build() on a named builder leaves its elements in place, which is why a second build gives the
  // same array. The moved build comes last, as the list is not to be relied on after it.
  EXPECT_EQ(kit::json::compact(list.build()), R"([1,2,{"k":"v"}])");
  EXPECT_EQ(kit::json::compact(std::move(list).build()), R"([1,2,{"k":"v"}])");
}

TEST(JsonValue, BracesReadAsObjectsOnlyWhenEveryElementIsANamedPair) {
  struct Case {
    const char* name;
    Json value;
    const char* text;
  };
  const Json inner = Json::array({1});
  // "not all pairs" becomes an array because {"b"} has one element, and {{1, 2}} because its pair
  // starts with a number. Empty braces call the default constructor, not the list one, hence null
  // rather than [].
  const Case cases[] = {
      {"pairs", Json{{"id", 7}, {"name", "Nowak"}}, R"({"id":7,"name":"Nowak"})"},
      {"nested list", Json{{"tags", {"a", "b"}}}, R"({"tags":["a","b"]})"},
      {"one-element list", Json{{"tags", {"a"}}}, R"({"tags":["a"]})"},
      {"nested object", Json{{"user", {{"id", "u1"}}}}, R"({"user":{"id":"u1"}})"},
      {"not all pairs", Json{{"a", 1}, {"b"}}, R"([["a",1],["b"]])"},
      {"first not a text", Json{{1, 2}}, R"([[1,2]])"},
      {"plain list", Json{1, "x", nullptr}, R"([1,"x",null])"},
      {"array of one value", Json::array({inner}), R"([[1]])"},
      {"copy with parentheses", Json(inner), R"([1])"},
      {"empty braces", Json{}, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kit::json::compact(c.value), c.text);
  }
}

TEST(JsonValue, ComparesKindsValuesAndMemberOrder) {
  EXPECT_EQ(Json::parse(R"({"a":[1,"x",null,{"b":2.5}]})"),
            (Json{{"a", Json::array({1, "x", nullptr, Json{{"b", 2.5}}})}}));
  EXPECT_NE(Json(12), Json(12.0));
  // The two zeros differ in their sign bit, so reals have to be compared as numbers, not as bytes.
  EXPECT_EQ(Json(0.0), Json(-0.0));
  EXPECT_NE((Json{{"a", 1}, {"b", 2}}), (Json{{"b", 2}, {"a", 1}}));
  EXPECT_NE(Json::array({1}), Json::array({1, 2}));
  EXPECT_NE(Json("a"), Json(std::string(20, 'a')));
  // Each side has its own node, so equality must come from the bytes, not from the node pointers.
  EXPECT_EQ(Json(std::string(20, 'a')), Json(std::string(20, 'a')));
}

TEST(JsonValue, CopiesShareNodesAndOutliveTheirSource) {
  Json copy;
  {
    Json original = Json::parse(R"({"long": "a text longer than fourteen bytes", "list": [[1], [2]]})");
    copy = original;
    Json moved = std::move(original);
    // The move must leave null behind: if `original` still named the node, its destructor would
    // drop a reference that now belongs to `moved`.
    EXPECT_TRUE(original.isNull());  // NOLINT(bugprone-use-after-move): a moved-from value is null
    // Equal addresses show that both values hold one shared node; equal contents alone would not.
    EXPECT_EQ(&moved["list"][0], &copy["list"][0]);
  }
  EXPECT_EQ(copy["long"].asString(), "a text longer than fourteen bytes");
  EXPECT_EQ(copy["list"][1][0].asInt(), 2);
  Json self = copy;
  const Json& alias = self;
  // Assignment copies first and swaps afterwards, so the count rises before it falls and the node
  // cannot be freed while it is assigned to itself.
  self = alias;
  EXPECT_EQ(self, copy);
}

TEST(JsonValue, FreesDeepAndWideTreesWithoutRecursion) {
  Json deep = 1;
  // The result is a chain of 200000 nested arrays; a release that called itself for each level
  // would need as many stack frames.
  for (int i = 0; i < 200000; ++i) deep = Json::array({std::move(deep)});
  JsonArrayBuilder wide;
  for (int i = 0; i < 1000; ++i) wide.push(Json{{"k", Json::array({i, "a text longer than fourteen"})}});
  Json shared = wide.build();
  // `holder` adds a second reference to both trees. Clearing it frees only its own node; clearing
  // `deep` next drops the last reference to the chain and frees it there.
  Json holder = Json::array({shared, deep});
  holder = Json();
  deep = Json();
  EXPECT_EQ(shared.size(), 1000u);
}

TEST(JsonValue, PrintsItsCompactText) {
  std::ostringstream out;
  out << Json{{"a", Json::array({1, 2.5})}};
  EXPECT_EQ(out.str(), R"({"a":[1,2.5]})");
  std::ostringstream invalid;
  // The byte 0xFF never occurs in UTF-8. The Json accepts it, and printing writes U+FFFD (EF BF
  // BD) in its place instead of failing.
  invalid << Json("x\xFF");
  EXPECT_EQ(invalid.str(), "\"x\xEF\xBF\xBD\"");
}

TEST(JsonValue, IteratesElementsAndMembersInOrder) {
  // Neither 3, 1, 2 nor "y", "b" is in sorted order, so iteration that sorted would be caught.
  Json value = Json::parse(R"({"z": [3, 1, 2], "a": {"y": 1, "b": 2}})");
  std::vector<std::int64_t> numbers;
  for (const Json& element : value["z"].elements()) numbers.push_back(element.asInt());
  EXPECT_THAT(numbers, ElementsAre(3, 1, 2));
  std::vector<std::string> keys;
  // `key` is a view into the object; emplace_back copies it into a string of its own.
  for (const auto& [key, member] : value["a"].members()) keys.emplace_back(key);
  EXPECT_THAT(keys, ElementsAre("y", "b"));
}

}  // namespace
