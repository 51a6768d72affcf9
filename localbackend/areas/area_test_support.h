// What the stand-in's area tests share: a fake backend holding some of the areas, signing in on the
// wire as one of the demo people, and tables of calls with the answer each caller gets.
//
//   talvaris::localbackend::installLocalAreas(*world.backend, {"accounts", "devices"});
//   talvaris::localbackend::signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test",
//   "demo-owner-1");
//   expectCalls({{"a member without the right", "member", "archive_x", Json{...}, "42501"}});
//   expectColumns(storedRow(*backend, "claims", id), {{"revision", 2}, {"state", "pending"}});
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/backend_state.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/demo_accounts.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// Signs in with the password alone through the client's auth on the fake backend; a refusal fails the test.
inline void signInWithPasswordOnly(kit::backend::Client& client, kit::ManualEventLoop& loop,
                                   const char* email, const char* password) {
  auto signedIn = client.auth().signInWithPassword(email, password);
  loop.runUntilIdle();
  ASSERT_TRUE(signedIn.hasValue()) << email;
}

// Enrols a factor and verifies the demo code, as the second-factor dialog does: the session is aal2.
inline void stepUpOnTheWire(kit::backend::Client& client, kit::ManualEventLoop& loop) {
  auto enrolled = client.auth().mfaEnroll("Talvaris");
  loop.runUntilIdle();
  ASSERT_TRUE(enrolled.hasValue());
  auto verified = client.auth().mfaChallengeAndVerify(enrolled.value().id, demo::kSecondFactorCode);
  loop.runUntilIdle();
  ASSERT_TRUE(verified.hasValue());
}

// Signs in as signInWithPasswordOnly does; the platform operator then verifies a second factor, as the
// operator's screens ask before every commerce command.
inline void signInOnTheWire(kit::backend::Client& client, kit::ManualEventLoop& loop, const char* email,
                            const char* password) {
  signInWithPasswordOnly(client, loop, email, password);
  if (std::string_view(email) == demo::kOperator.email) stepUpOnTheWire(client, loop);
}

// The demo people a call table names: "owner" (of both demo organizations), "member" (of the first, with
// their demo grants), "portal" (the demo customer's portal user), "operator" (the platform operator, with
// a second factor verified), "operator-password" (the operator signed in with the password only),
// "stranger" (signed in, of no organization) and "anonymous" (nobody signed in).
inline void signInAs(kit::backend::testing::FakeBackend& backend, kit::backend::Client& client,
                     kit::ManualEventLoop& loop, std::string_view who) {
  if (who == "anonymous") return;
  if (who == "operator-password") {
    signInWithPasswordOnly(client, loop, demo::kOperator.email, demo::kOperator.password);
    return;
  }
  if (who == "stranger") {
    backend.addUser("stranger@example.com", "stranger-1");
    signInOnTheWire(client, loop, "stranger@example.com", "stranger-1");
    return;
  }
  const std::string email = std::string(who) + "@demo.talvaris.test";
  const std::string password = "demo-" + std::string(who) + "-1";
  signInOnTheWire(client, loop, email.c_str(), password.c_str());
}

// The answer of a call: the refusal's code (PostgREST's code of an RPC; "http <status>" of a function),
// "outcome <text>" for a reply that names its outcome, else "none".
inline std::string answerOf(kit::ManualEventLoop& loop, kit::Future<kit::Json> result) {
  loop.runUntilIdle();
  if (!result.isReady()) return "pending";
  kit::Json reply;
  try {
    reply = result.value();
  } catch (const kit::backend::BackendError& e) {
    return e.code();
  }
  if (reply.isObject() && reply["outcome"].isString())
    return "outcome " + std::string(reply["outcome"].asString());
  return "none";
}

inline std::string answerOf(kit::ManualEventLoop& loop, kit::Future<kit::backend::FunctionResponse> result) {
  loop.runUntilIdle();
  if (!result.isReady()) return "pending";
  try {
    result.value();
  } catch (const kit::backend::FunctionError& e) {
    return "http " + std::to_string(e.status());
  }
  return "none";
}

// One call of a table: who calls, the RPC (or, with `function`, the edge function given the parameters as
// its JSON body, or `bytes` with `headers`), its parameters, and the answer expected.
struct CallCase {
  std::string name;
  std::string who;
  std::string rpc;
  kit::Json params;
  std::string expected;
  bool function = false;
  kit::http::Headers headers{};
  std::optional<std::string> bytes{};
};

// What a backend holds after every area has seeded and installed (tables, auth state, stored objects),
// taken once per test program, since seeding every area is most of a case's work.
struct SeededState {
  BackendState backend;
  std::map<std::string, std::string> objects;
};

inline const SeededState& seededState() {
  static const SeededState state = [] {
    kit::backend::testing::FakeBackend backend;
    for (LocalArea& area : localAreas()) {
      area.seed(backend);
      area.install(backend);
    }
    return SeededState{BackendState::of(backend), backend.objects()};
  }();
  return state;
}

// Seeds and installs the named areas, in the order the stand-in lists them. An empty backend is given the
// state those areas seed, taken once per test program and list of names, and then has the areas installed,
// as seededAreas() does; a backend that holds rows or users already is seeded over them.
inline void installLocalAreas(kit::backend::testing::FakeBackend& backend,
                              std::initializer_list<std::string_view> names) {
  auto seedAndInstall = [&](kit::backend::testing::FakeBackend& into) {
    for (LocalArea& area : localAreas()) {
      if (std::find(names.begin(), names.end(), area.name) == names.end()) continue;
      area.seed(into);
      area.install(into);
    }
  };
  if (!backend.tableNames().empty() || !backend.objects().empty() ||
      !backend.exportAuthState()["users"].empty()) {
    seedAndInstall(backend);
    return;
  }
  static std::map<std::vector<std::string>, SeededState> seeded;
  const std::vector<std::string> key(names.begin(), names.end());
  auto it = seeded.find(key);
  if (it == seeded.end()) {
    kit::backend::testing::FakeBackend fresh;
    seedAndInstall(fresh);
    it = seeded.emplace(key, SeededState{BackendState::of(fresh), fresh.objects()}).first;
  }
  it->second.backend.restore(backend);
  for (const auto& [objectKey, bytes] : it->second.objects) {
    const std::size_t slash = objectKey.find('/');
    backend.putObject(objectKey.substr(0, slash), objectKey.substr(slash + 1), bytes);
  }
  for (LocalArea& area : localAreas()) {
    if (std::find(names.begin(), names.end(), area.name) != names.end()) area.install(backend);
  }
}

// A world of every area as seeded, without callers: where a table looks up the demo rows its cases name.
// The seeded state is loaded and every area installed over it, as the stand-in does when it starts on a
// database it seeded before.
inline std::shared_ptr<kit::backend::testing::FakeBackend> seededAreas() {
  const SeededState& state = seededState();
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  state.backend.restore(*backend);
  for (const auto& [key, bytes] : state.objects) {
    const std::size_t slash = key.find('/');
    backend->putObject(key.substr(0, slash), key.substr(slash + 1), bytes);
  }
  for (LocalArea& area : localAreas()) area.install(*backend);
  return backend;
}

// What `look` finds in a world of every area as seeded, on a loop of its own (before a table runs).
template <class Look>
auto lookUpSeeded(Look look) {
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  return look(static_cast<const kit::backend::testing::FakeBackend&>(*backend));
}

// The id of the first row of `table` that `match` selects; the test fails when there is none.
inline std::string firstIdOf(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                             const std::function<bool(const kit::Json&)>& match) {
  for (const kit::Json& row : backend.rows(table).elements()) {
    if (match(row) && row["id"].isString()) return std::string(row["id"].asString());
  }
  ADD_FAILURE() << "no such row of " << table;
  return "";
}

// Every organization's file budget set to what it keeps plus `spare` bytes: a file larger than that is
// refused.
inline void limitFileBudgets(kit::backend::testing::FakeBackend& backend, std::int64_t spare) {
  updateRows(
      backend, "organization_file_budgets", [](const kit::Json&) { return true; },
      [spare](kit::Json row) {
        const std::int64_t limit = row["retained_bytes"].asInt() + spare;
        return withColumn(std::move(row), "limit_bytes", limit);
      });
}

// The stand-in's file faults (a wrong digest, a wrong size), each on a world of its own: `run` builds it,
// sets the fault and answers the failures of an upload and of a download. The upload's receipt check
// answers "Upload not verified", the download's check `unconfirmed`.
inline void expectFileFaultsCaught(
    const std::function<std::pair<std::string, std::string>(DocumentFileFault)>& run,
    const std::string& unconfirmed) {
  const std::pair<const char*, DocumentFileFault> faults[] = {{"digest", DocumentFileFault::digest},
                                                              {"size", DocumentFileFault::size}};
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    const auto [upload, download] = run(fault);
    EXPECT_EQ(upload, "Upload not verified");
    EXPECT_EQ(download, unconfirmed);
  }
}

// The stored row of `table` whose "id" is `id` (null, after failing the test, when there is none): what a
// command wrote, read back as the next caller would find it.
inline kit::Json storedRow(const kit::backend::testing::FakeBackend& backend, const std::string& table,
                           const std::string& id) {
  for (const kit::Json& row : backend.rows(table).elements()) {
    if (row["id"].isString() && row["id"].asString() == id) return row;
  }
  ADD_FAILURE() << "no row " << id << " of " << table;
  return kit::Json(nullptr);
}

// Each named column of `row` holds its value; one failure per column that does not, naming it.
inline void expectColumns(const kit::Json& row,
                          const std::vector<std::pair<std::string, kit::Json>>& columns) {
  for (const auto& [column, value] : columns) {
    const kit::Json* stored = row.isObject() ? row.find(column) : nullptr;
    EXPECT_EQ(stored ? *stored : kit::Json("<absent>"), value) << "column " << column;
  }
}

// Leaves the demo member with their ".view" grants only (a `prepare` of a table).
inline void leaveTheMemberViewGrantsOnly(kit::backend::testing::FakeBackend& backend) {
  backend.setTable(
      "organization_member_capabilities",
      kit::Json::array(selectRows(backend, "organization_member_capabilities", [](const kit::Json& row) {
        const std::string key = textOf(row, "capability_key");
        return key.size() > 5 && key.compare(key.size() - 5, 5, ".view") == 0;
      })));
}

// Takes away the demo member's grants whose key starts with `prefix` ("projects.").
inline void dropTheMemberGrants(kit::backend::testing::FakeBackend& backend, std::string_view prefix) {
  backend.setTable("organization_member_capabilities",
                   kit::Json::array(selectRows(backend, "organization_member_capabilities",
                                               [prefix](const kit::Json& row) {
                                                 return !textOf(row, "capability_key").starts_with(prefix);
                                               })));
}

// Grants the demo member each key, the rows' ids numbered on from `lastRow`
// ("e0000000-0000-4000-8000-000000000901" after 900).
inline void addMemberGrants(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys,
                            int lastRow) {
  for (const std::string& key : keys) {
    char id[40];
    std::snprintf(id, sizeof id, "e0000000-0000-4000-8000-%012d", ++lastRow);
    appendRow(backend, "organization_member_capabilities",
              kit::Json{{"id", id},
                        {"service_company_id", demo::kOrganizationId},
                        {"profile_id", demo::kMemberId},
                        {"capability_key", key}});
  }
}

// Empties the grants table and grants the demo member each key (numbered on from `lastRow`).
inline void grantTheMemberJust(kit::backend::testing::FakeBackend& backend,
                               const std::vector<std::string>& keys, int lastRow) {
  backend.setTable("organization_member_capabilities", kit::Json::array({}));
  addMemberGrants(backend, keys, lastRow);
}

// Leaves the demo member their ".view" grants but those starting with `dropped`, and grants each key
// (numbered on from `lastRow`): the member of one area's rights table.
inline void grantTheMemberOnly(kit::backend::testing::FakeBackend& backend, std::string_view dropped,
                               const std::vector<std::string>& keys, int lastRow) {
  leaveTheMemberViewGrantsOnly(backend);
  dropTheMemberGrants(backend, dropped);
  addMemberGrants(backend, keys, lastRow);
}

// The edge function of one owner's documents (a project's, a worker's), the headers naming its call, and
// what the tables' calls send: the demo owner, an upload's kind and its request ids.
struct DocumentFunction {
  const char* name;             // "project-documents"
  const char* operationHeader;  // "x-project-operation"
  const char* ownerHeader;      // "x-project-id"
  const char* owner;
  const char* kind;
  std::string (*requestIdOf)(int);
};

// A call's headers: the operation, the demo organization and the owner.
inline kit::http::Headers documentCallHeaders(const DocumentFunction& function, const char* operation,
                                              const char* owner) {
  kit::http::Headers headers;
  headers.add(function.operationHeader, operation);
  headers.add("x-organization-id", demo::kOrganizationId);
  headers.add(function.ownerHeader, owner);
  return headers;
}

inline kit::http::Headers documentDownloadHeaders(const DocumentFunction& function) {
  return documentCallHeaders(function, "download", function.owner);
}

// An upload's headers: a new document ("a.pdf", expected revision 0) of the demo owner or `owner`.
inline kit::http::Headers documentUploadHeaders(const DocumentFunction& function,
                                                const char* owner = nullptr) {
  kit::http::Headers headers = documentCallHeaders(function, "upload", owner ? owner : function.owner);
  headers.add("x-expected-revision", "0");
  headers.add("x-request-id", function.requestIdOf(30));
  headers.add("x-document-kind", function.kind);
  headers.add("x-file-name", "a.pdf");
  return headers;
}

// An upload of a small PDF with these headers (the demo owner's by default).
inline CallCase documentUploadCase(const DocumentFunction& function, const char* name, const char* who,
                                   const char* expected, kit::http::Headers headers) {
  return CallCase{.name = name,
                  .who = who,
                  .rpc = function.name,
                  .params = {},
                  .expected = expected,
                  .function = true,
                  .headers = std::move(headers),
                  .bytes = std::string("%PDF-1.7 a")};
}
inline CallCase documentUploadCase(const DocumentFunction& function, const char* name, const char* who,
                                   const char* expected) {
  return documentUploadCase(function, name, who, expected, documentUploadHeaders(function));
}

// Runs each case on a world of every area, prepared by `prepare` before the caller signs in.
inline void expectCalls(const std::vector<CallCase>& cases,
                        const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {}) {
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    auto backend = seededAreas();
    auto client = kit::backend::Client::create(backend->config(), backend);
    if (prepare) prepare(*backend);
    signInAs(*backend, *client, loop, c.who);
    std::string answer;
    if (!c.function) {
      answer = answerOf(loop, client->rpc(c.rpc, c.params));
    } else if (c.bytes) {
      answer = answerOf(loop, client->invoke(c.rpc, {.body = kit::backend::FunctionBytes{.bytes = *c.bytes},
                                                     .headers = c.headers}));
    } else {
      answer = answerOf(loop, client->invoke(c.rpc, {.body = c.params, .headers = c.headers}));
    }
    EXPECT_EQ(answer, c.expected);
  }
}

// Gives the owner's tools wallet `credits` credits, none of them reserved.
inline void setCredits(kit::backend::testing::FakeBackend& backend, const std::string& owner,
                       std::int64_t credits) {
  updateRows(
      backend, kToolWalletTable, [&](const kit::Json& r) { return textOf(r, "owner_id") == owner; },
      [&](kit::Json r) {
        return withColumn(
            std::move(r), "assets",
            kit::Json::array({kit::Json{{"assetKey", "credits"}, {"available", credits}, {"reserved", 0}}}));
      });
}

// Writes `bytes` to `pdf` and checks that pdfinfo reads a document with pages and no syntax error (its
// report goes to info.txt beside the file).
inline void expectReadablePdf(const std::filesystem::path& pdf, const std::string& bytes) {
  std::ofstream(pdf, std::ios::binary) << bytes;
  const std::filesystem::path report = pdf.parent_path() / "info.txt";
  const std::string info = "pdfinfo '" + pdf.string() + "' > '" + report.string() + "' 2>&1";
  EXPECT_EQ(std::system(info.c_str()), 0);
  std::ifstream infoText(report);
  const std::string lines((std::istreambuf_iterator<char>(infoText)), std::istreambuf_iterator<char>());
  EXPECT_NE(lines.find("Pages:"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Syntax Error"), std::string::npos) << lines;
}

}  // namespace talvaris::localbackend
