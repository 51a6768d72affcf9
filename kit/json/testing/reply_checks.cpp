// The strict readers' test tables: one changed value per row, each refused with its message.
#include "kit/json/testing/reply_checks.h"

#include <exception>

#include <gtest/gtest.h>

namespace kit::testing {

std::string failureOf(const std::function<void()>& call) {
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

}  // namespace kit::testing
