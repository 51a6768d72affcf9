// Tables for the tests of strict readers and reply checks: a valid value is accepted, and each row changes
// one thing (a member removed, or set to another value) that the reader must refuse with the row's message.
//
//   kit::testing::expectMembersRequired(reply, {{"claimId", "Invalid claim"}, {{"party", "kind"}, "No
//   kind"}},
//                                       [](const kit::Json& v) { return kit::testing::failureOf([&] {
//                                       read(v); }); });
//   kit::testing::expectChangesRefused(reply, {{"another claim", {"claimId"}, "c-2", "Claim mismatch"}},
//   read);
//   kit::testing::expectFieldsRequired(reply, {{{"claimId"}, kit::testing::RequiredKind::text, "No claim"}},
//                                      read);
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/json/testing/json_edit.h"

namespace kit::testing {

// What a reader made of a value: "" when it accepted it, else the refusal's what().
using ReadFailure = std::function<std::string(const Json& value)>;

// The error of a call as text, "" for none.
std::string failureOf(const std::function<void()>& call);

// A member the reader requires, at a path of string literals; without it the value is refused.
struct RequiredMember {
  RequiredMember(const char* key, std::string refusal) : path{JsonStep(key)}, message(std::move(refusal)) {}
  RequiredMember(std::initializer_list<JsonStep> steps, std::string refusal)
      : path(steps), message(std::move(refusal)) {}
  std::vector<JsonStep> path;
  std::string message;
};

// One member set to a value the reader (or the reply check after it) must refuse.
struct RefusedChange {
  std::string name;
  std::vector<JsonStep> path;
  Json value;
  std::string message;
};

// The kind of a required member, for the rows that give it another kind.
enum class RequiredKind { text, integer, boolean, object, array };

// A required member of one kind: absent, null, of another kind and (a text) blank are each refused, with
// `message`, or where the reader words them apart, with `kindMessage` (another kind) and `blankMessage`.
// A text whose blank is a value the reader keeps (a name shown as it came) sets `blankAccepted`: its blank
// rows must then be read.
struct RequiredField {
  std::vector<JsonStep> path;
  RequiredKind kind;
  std::string message;
  std::optional<std::string> kindMessage{};
  std::optional<std::string> blankMessage{};
  bool blankAccepted = false;
};

// `valid` is accepted; each member removed in turn is refused with its message (one SCOPED_TRACE per row).
void expectMembersRequired(const Json& valid, const std::vector<RequiredMember>& members,
                           const ReadFailure& read);
// `valid` is accepted; each change on its own is refused with its message.
void expectChangesRefused(const Json& valid, const std::vector<RefusedChange>& changes,
                          const ReadFailure& read);

// `valid` is accepted; each field absent, null, of another kind, and for a text "" and "  ", is refused
// with its message.
void expectFieldsRequired(const Json& valid, const std::vector<RequiredField>& fields,
                          const ReadFailure& read);

// The path as a name: "party.kind", "items[2].id".
std::string jsonPathName(const std::vector<JsonStep>& path);

}  // namespace kit::testing
