// The strict readers' test tables: one changed value per row, each refused with its message.
#include "kit/json/testing/reply_checks.h"

#include <exception>
#include <vector>

#include <gtest/gtest.h>

namespace kit::testing {

// Runs a reader over tables of changed values and compares the text of each refusal. Exceptions
// become text, with an empty string for acceptance, so one comparison covers both outcomes. Each
// table first requires the valid value to be read, then derives every row from that same value, so
// changes do not add up. A copy equal to the original stops the table, because a mistyped path
// would otherwise test nothing.
std::string failureOf(const std::function<void()>& call) {
  // Exceptions not derived from std::exception pass through to the caller.
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

std::string jsonPathName(const std::vector<JsonStep>& path) {
  std::string name;
  for (const JsonStep& step : path) {
    if (step.isIndex) {
      name += "[" + std::to_string(step.index) + "]";
      continue;
    }
    // The dot goes before a key only when something precedes it, and an index takes none: items,
    // 2, id gives items[2].id.
    if (!name.empty()) name += ".";
    name.append(step.key);
  }
  return name;
}

void expectMembersRequired(const Json& valid, const std::vector<RequiredMember>& members,
                           const ReadFailure& read) {
  ASSERT_EQ(read(valid), "") << "the complete value must be accepted";
  for (const RequiredMember& member : members) {
    SCOPED_TRACE("without " + jsonPathName(member.path));
    const Json without = jsonWithout(valid, member.path);
    ASSERT_NE(without, valid) << "the value has no such member";
    EXPECT_EQ(read(without), member.message);
  }
}

void expectChangesRefused(const Json& valid, const std::vector<RefusedChange>& changes,
                          const ReadFailure& read) {
  ASSERT_EQ(read(valid), "") << "the unchanged value must be accepted";
  for (const RefusedChange& change : changes) {
    SCOPED_TRACE(change.name);
    const Json changed = jsonWith(valid, change.path, change.value);
    ASSERT_NE(changed, valid) << "the change leaves the value as it was";
    EXPECT_EQ(read(changed), change.message);
  }
}

void expectFieldsRequired(const Json& valid, const std::vector<RequiredField>& fields,
                          const ReadFailure& read) {
  ASSERT_EQ(read(valid), "") << "the complete value must be accepted";
  for (const RequiredField& field : fields) {
    const std::string name = jsonPathName(field.path);
    const Json without = jsonWithout(valid, field.path);
    ASSERT_NE(without, valid) << name << ": the value has no such member";
    // Messages fall back step by step: a blank text uses blankMessage, else kindMessage, else
    // message. With blankAccepted the expected text is empty, which means the reader must accept.
    const std::string kind = field.kindMessage.value_or(field.message);
    const std::string blank = field.blankAccepted ? std::string() : field.blankMessage.value_or(kind);
    struct Row {
      const char* how;
      Json value;
      // A reference, so each row must be given a string that outlives the loop over the rows, as
      // the field's message, kind and blank do. A temporary would dangle.
      const std::string& message;
    };
    // Another kind: a text for every kind but a text, which gets a number.
    std::vector<Row> rows{
        {"absent", without, field.message},
        {"null", jsonWith(valid, field.path, nullptr), field.message},
        {"another kind", jsonWith(valid, field.path, field.kind == RequiredKind::text ? Json(7) : Json("7")),
         kind}};
    // Two rows, because a reader that only tests for emptiness refuses the first and takes the
    // second.
    if (field.kind == RequiredKind::text) {
      rows.push_back({"empty", jsonWith(valid, field.path, ""), blank});
      rows.push_back({"blank", jsonWith(valid, field.path, "  "), blank});
    }
    for (const Row& row : rows) {
      SCOPED_TRACE(name + " " + row.how);
      EXPECT_EQ(read(row.value), row.message);
    }
  }
}

}  // namespace kit::testing
