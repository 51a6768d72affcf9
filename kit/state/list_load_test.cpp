// Tests of ListLoad (its phases and equality) and ListLoader (supersession and the kinds of failure).
#include "kit/state/list_load.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kit::ListLoad;
using kit::ListLoader;
using kit::LoadPhase;

// Checks list loads as plain values, then the loader that keeps stale results out of them. The
// value tests build loads through the factories and compare phase, row count and equality, for one
// element type that has == and one that has none. The scripted loader test replays short lists of
// steps, stores the tickets in order of begin and looks at the state left at the end. A step names
// its ticket by index, so a late result is simply a settle with an older index.
struct Row {
  std::string id;
  friend bool operator==(const Row&, const Row&) = default;
};

// Has no operator==, so two loads of it are equal only when they hold the same rows pointer; equal
// values in separate vectors do not count.
struct Opaque {
  int value = 0;
};

TEST(ListLoadTest, FactoriesGiveTheirPhase) {
  struct Case {
    const char* name;
    ListLoad<Row> load;
    LoadPhase phase;
    std::size_t rows;
    bool failed;
  };
  // ready and loaded part ways only at zero rows: ready keeps its phase, loaded turns to empty.
  // ready has two overloads, so its vectors are spelled out, while a bare {} is enough for the
  // single loaded.
  const std::vector<Case> cases{
      {"idle", ListLoad<Row>::idle(), LoadPhase::idle, 0, false},
      {"loading", ListLoad<Row>::loading(), LoadPhase::loading, 0, false},
      {"ready with rows", ListLoad<Row>::ready(std::vector<Row>{{"a"}, {"b"}}), LoadPhase::ready, 2, false},
      {"ready without rows stays ready", ListLoad<Row>::ready(std::vector<Row>{}), LoadPhase::ready, 0,
       false},
      {"loaded with rows", ListLoad<Row>::loaded({{"a"}}), LoadPhase::ready, 1, false},
      {"loaded without rows is empty", ListLoad<Row>::loaded({}), LoadPhase::empty, 0, false},
      {"failure", ListLoad<Row>::failure(), LoadPhase::failure, 0, true},
      {"denied", ListLoad<Row>::denied(), LoadPhase::denied, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.load.phase, c.phase);
    // items() dereferences the rows pointer, which holds even for failure and denied: they pass
    // null, and of() then leaves the default empty vector in place.
    EXPECT_EQ(c.load.items().size(), c.rows);
    EXPECT_EQ(c.load.loadFailed(), c.failed);
    EXPECT_EQ(c.load.isLoading(), c.phase == LoadPhase::loading);
  }
}

TEST(ListLoadTest, PhaseNames) {
  const std::vector<std::pair<LoadPhase, std::string>> cases{
      {LoadPhase::idle, "idle"},   {LoadPhase::loading, "loading"}, {LoadPhase::ready, "ready"},
      {LoadPhase::empty, "empty"}, {LoadPhase::failure, "failure"}, {LoadPhase::denied, "denied"},
  };
  for (const auto& [phase, name] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(kit::loadPhaseName(phase), name);
  }
}

TEST(ListLoadTest, EqualityComparesPhaseAndRows) {
  // One vector stands behind both sides, so the row pointers match and == returns true without
  // comparing elements.
  const auto shared = std::make_shared<const std::vector<Opaque>>(std::vector<Opaque>{{1}});
  // Two exception_ptr are equal when they refer to the same exception object, so cause matches
  // itself but not the null of a plain failure().
  const std::exception_ptr cause = std::make_exception_ptr(std::runtime_error("offline"));
  struct Case {
    const char* name;
    bool equal;
    bool expected;
  };
  const std::vector<Case> cases{
      {"equal rows",
       ListLoad<Row>::ready(std::vector<Row>{{"a"}}) == ListLoad<Row>::ready(std::vector<Row>{{"a"}}), true},
      {"other rows",
       ListLoad<Row>::ready(std::vector<Row>{{"a"}}) == ListLoad<Row>::ready(std::vector<Row>{{"b"}}), false},
      {"other phase", ListLoad<Row>::loaded({}) == ListLoad<Row>::ready(std::vector<Row>{}), false},
      {"failure and denied", ListLoad<Row>::failure() == ListLoad<Row>::denied(), false},
      {"same cause", ListLoad<Row>::failure(cause) == ListLoad<Row>::failure(cause), true},
      {"other cause", ListLoad<Row>::failure(cause) == ListLoad<Row>::failure(), false},
      {"the same objects of a type without ==",
       ListLoad<Opaque>::ready(shared) == ListLoad<Opaque>::ready(shared), true},
      {"copies of a type without ==",
       ListLoad<Opaque>::ready(std::vector<Opaque>{{1}}) == ListLoad<Opaque>::ready(std::vector<Opaque>{{1}}),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.equal, c.expected);
  }
}

// One step on a loader whose fingerprint is a string (the organization).
struct Step {
  // reset and invalidate read neither the fingerprint nor the ticket, and only settleReady reads
  // the rows.
  enum Kind { begin, settleReady, settleFailure, settleDenied, reset, invalidate } kind;
  std::string fingerprint;  // begin: asked for; settle: the world's now
  int ticket = 0;           // settle: which begin (0 = the first)
  std::vector<std::string> rows{};
};

TEST(ListLoaderTest, OnlyTheCurrentLoadSettles) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    LoadPhase phase;
    std::vector<std::string> rows;
  };
  // Traced for "a failure drops the rows": ticket 0 settles {"a"}, the second begin hands out
  // ticket 1 and keeps {"a"} while loading, and the failure on ticket 1 replaces the whole load,
  // rows included. In the last case the failure comes on ticket 0 after a newer begin, so it is
  // refused and the newer rows stay.
  const std::vector<Case> cases{
      {"a load settles ready",
       {{Step::begin, "o1"}, {Step::settleReady, "o1", 0, {"a"}}},
       LoadPhase::ready,
       {"a"}},
      {"no rows settle empty", {{Step::begin, "o1"}, {Step::settleReady, "o1", 0, {}}}, LoadPhase::empty, {}},
      {"a begin keeps the last rows while loading",
       {{Step::begin, "o1"}, {Step::settleReady, "o1", 0, {"a"}}, {Step::begin, "o1"}},
       LoadPhase::loading,
       {"a"}},
      {"a newer begin drops the older result",
       {{Step::begin, "o1"}, {Step::begin, "o1"}, {Step::settleReady, "o1", 0, {"old"}}},
       LoadPhase::loading,
       {}},
      {"the newer result settles after the older was dropped",
       {{Step::begin, "o1"},
        {Step::begin, "o1"},
        {Step::settleReady, "o1", 1, {"new"}},
        {Step::settleReady, "o1", 0, {"old"}}},
       LoadPhase::ready,
       {"new"}},
      {"a moved fingerprint drops the result",
       {{Step::begin, "o1"}, {Step::settleReady, "o2", 0, {"a"}}},
       LoadPhase::loading,
       {}},
      {"a reset drops the result and shows idle",
       {{Step::begin, "o1"}, {Step::reset, ""}, {Step::settleReady, "o1", 0, {"a"}}},
       LoadPhase::idle,
       {}},
      {"an invalidate drops the result and keeps the state",
       {{Step::begin, "o1"}, {Step::invalidate, ""}, {Step::settleReady, "o1", 0, {"a"}}},
       LoadPhase::loading,
       {}},
      {"a failure drops the rows",
       {{Step::begin, "o1"},
        {Step::settleReady, "o1", 0, {"a"}},
        {Step::begin, "o1"},
        {Step::settleFailure, "o1", 1}},
       LoadPhase::failure,
       {}},
      {"a refusal is denied, not failure",
       {{Step::begin, "o1"}, {Step::settleDenied, "o1", 0}},
       LoadPhase::denied,
       {}},
      {"a stale failure does not hide the newer rows",
       {{Step::begin, "o1"},
        {Step::begin, "o1"},
        {Step::settleReady, "o1", 1, {"a"}},
        {Step::settleFailure, "o1", 0}},
       LoadPhase::ready,
       {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListLoader<std::string, std::string> loader;
    std::vector<ListLoader<std::string, std::string>::Ticket> tickets;
    for (const Step& step : c.steps) {
      switch (step.kind) {
        case Step::begin:
          tickets.push_back(loader.begin(step.fingerprint));
          break;
        case Step::settleReady:
          // The returned bool is ignored; a refused settle shows as a state that did not change.
          // at() throws on an index with no begin before it, so a wrong script fails instead of
          // reading past the end.
          loader.settle(tickets.at(step.ticket), step.fingerprint, ListLoad<std::string>::loaded(step.rows));
          break;
        case Step::settleFailure:
          loader.settle(tickets.at(step.ticket), step.fingerprint, ListLoad<std::string>::failure());
          break;
        case Step::settleDenied:
          loader.settle(tickets.at(step.ticket), step.fingerprint, ListLoad<std::string>::denied());
          break;
        case Step::reset:
          loader.reset();
          break;
        case Step::invalidate:
          loader.invalidate();
          break;
      }
    }
    EXPECT_EQ(loader.state().phase, c.phase);
    EXPECT_EQ(loader.state().items(), c.rows);
  }
}

// With no fingerprint, the two-argument settle asks only whether the ticket is the latest. The
// second begin makes first stale, so its {1} is refused, and that refusal leaves second current
// and able to publish {2}.
TEST(ListLoaderTest, SettleTellsWhetherTheOutcomeWasTaken) {
  ListLoader<int> loader;
  const auto first = loader.begin();
  const auto second = loader.begin();
  EXPECT_FALSE(loader.settle(first, ListLoad<int>::loaded({1})));
  EXPECT_TRUE(loader.isCurrent(second));
  EXPECT_TRUE(loader.settle(second, ListLoad<int>::loaded({2})));
  EXPECT_EQ(loader.state().items(), std::vector<int>{2});
}

}  // namespace
