// The saved-project panel over an engine the test answers by hand: which summaries a list takes, the hash
// and reference checks of a load, the discard question, late answers after a session change, and the panel
// emptied by an edit or a run start.
#include "src/tools/contracts_b2b/view/contract_draft_picker.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/intl/date_format.h"
#include "kit/json/document.h"
#include "kit/time/date_time.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;

// The id contains hex letters, so its upper-case form is a different string; the upper-case and
// repeated-id checks below depend on that.
constexpr const char* kId = "6f1c2b3a-4d5e-4f60-8a7b-9c0d1e2f3a4b";

// The default time is half an hour before midnight UTC, so in a zone at least 30 minutes ahead the
// local day is already 2 December.
Json summary(std::string id = kId, std::int64_t revision = 2, std::string updatedAt = "2026-12-01T23:30:00Z",
             std::string toolKey = "contracts_b2b") {
  return Json{{"toolKey", toolKey}, {"draftId", id}, {"revision", revision}, {"updatedAt", updatedAt}};
}

// Takes the vector by value and moves its entries out, so a caller's own list stays usable. An
// empty vector still yields a "drafts" array, unlike the answer that lacks the key.
Json listAnswer(std::vector<Json> drafts) {
  kit::JsonArrayBuilder list;
  for (Json& d : drafts) list.push(std::move(d));
  return Json{{"apiVersion", 1}, {"drafts", std::move(list).build()}};
}

// Writes i as the last 12 hex digits, zero-padded, so different numbers give different valid ids:
// idAt(100) ends in 000000000064. The text is 36 characters plus the terminator and fits the
// 40-byte buffer.
std::string idAt(std::size_t i) {
  char text[40];
  std::snprintf(text, sizeof text, "6f1c2b3a-4d5e-4f60-8a7b-%012zx", i);
  return text;
}

TEST(ContractDraftSummaries, WhatAListTakes) {
  std::vector<Json> hundred;
  for (std::size_t i = 0; i < 100; ++i) hundred.push_back(summary(idAt(i)));
  EXPECT_EQ(readDraftSummaries(listAnswer(hundred), "contracts_b2b").size(), 100u);
  // The 101st summary is valid and has an id of its own, so only the count can make this list
  // fail.
  std::vector<Json> more = hundred;
  more.push_back(summary(idAt(100)));
  EXPECT_THROW(readDraftSummaries(listAnswer(more), "contracts_b2b"), kit::FormatError) << "101 summaries";
  EXPECT_EQ(readDraftSummaries(listAnswer({summary("6F1C2B3A-4D5E-4F60-8A7B-9C0D1E2F3A4B")}), "contracts_b2b")
                .size(),
            1u)
      << "an upper-case UUID";
  struct Case {
    const char* name;
    Json answer;
  };
  // Each row breaks one rule and keeps the others. The repeated id is written once in lower and
  // once in upper case, so uniqueness has to ignore case; the other api version comes with an
  // empty list, which would pass under version 1.
  for (const Case& c : std::vector<Case>{
           {"another tool", listAnswer({summary(kId, 2, "2026-12-01T10:00:00Z", "photo_to_documentation")})},
           {"a repeated id", listAnswer({summary(kId), summary("6F1C2B3A-4D5E-4F60-8A7B-9C0D1E2F3A4B")})},
           {"revision -1", listAnswer({summary(kId, -1)})},
           {"a bad date", listAnswer({summary(kId, 2, "1. Dezember")})},
           {"not a UUID", listAnswer({summary("draft-1")})},
           {"another api version", kit::JsonObjectBuilder(listAnswer({})).set("apiVersion", 2).build()},
           {"no list", Json{{"apiVersion", 1}}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(readDraftSummaries(c.answer, "contracts_b2b"), kit::FormatError);
  }
}

// An engine whose every call waits until the test answers it.
class HeldPort final : public ToolExternalServicePort {
 public:
  // The token is kept next to the request so that a test can see whether the picker cancelled this
  // very call.
  struct Call {
    Json request;
    std::shared_ptr<ToolCancellationToken> token;
    kit::Completer<Json> reply;
  };
  // The future is taken from the completer already stored in calls, so completing that entry later
  // wakes the picker. A further call may move the entries, so a reference into calls holds only
  // until the next request.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext& context) override {
    calls.push_back({request, context.cancellation, kit::Completer<Json>()});
    return calls.back().reply.future();
  }
  std::vector<Call> calls;
};

// Mounts the picker with a config whose callbacks record into this object: opened collects what
// reaches the scene and invalidations counts the host calls. The lambdas hold this, so the picker
// must be gone before the members are.
struct PickerWorld {
  PickerWorld() {
    config.binding.sessionFingerprint = "s-1";
    config.binding.invalidateInput = [this] { ++invalidations; };
    config.binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(
        ToolExternalServiceRegistry::Services{{"contract_engine", port}});
    config.text = [](std::string_view key) { return contractText(key, "en"); };
    // Plays the scene's check: a body with "bad" set to true is refused, and any other comes back
    // unchanged, which lets a test compare the opened body with the one sent.
    config.normalize = [](const Json& body) {
      if (body["bad"] == Json(true)) throw kit::FormatError("contract draft");
      return body;
    };
    config.onOpen = [this](const Json& body, const Json& reference) { opened.push_back({body, reference}); };
    config.locale = "en";
    show();
  }
  // Replaces the picker first, then fails the calls still open and lets the tester settle, so that
  // no request is left waiting on a completer when the members are destroyed. Replies already
  // completed are skipped, since a completer takes one result.
  ~PickerWorld() {
    tester.pumpWidget(kit::ui::make<kit::ui::Text>("gone"));
    for (HeldPort::Call& call : port->calls) {
      if (!call.reply.isCompleted())
        call.reply.completeError(std::make_exception_ptr(ToolExecutionCancelled()));
    }
    tester.pumpAndSettle();
  }
  void show() {
    // The closure gets a copy, so editing config changes nothing on screen until show() runs
    // again. The widget shown before keeps its old values, which lets the state compare old and
    // new.
    const ContractDraftPicker::Config shown = config;
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [shown](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<ContractDraftPicker>(shown);
        }}));
    tester.pumpAndSettle();
  }
  // Looks the state up anew on each call and throws when no picker is mounted, so a test does not
  // hold on to a state that has left the tree.
  ContractDraftPickerState& state() {
    for (kit::ui::Element* element : tester.findAll(kit::ui::find::byType<ContractDraftPicker>())) {
      if (auto* stateful = dynamic_cast<kit::ui::StatefulElement*>(element))
        return dynamic_cast<ContractDraftPickerState&>(stateful->state());
    }
    throw std::runtime_error("no picker");
  }
  // Gives false for a disabled button and for a missing one alike; only a true result proves that
  // the button is there.
  bool listPressable() {
    for (kit::ui::Element* element : tester.findAll(kit::ui::find::byType<kit::ui::material::TextButton>())) {
      const auto& button = dynamic_cast<const kit::ui::material::ButtonWidget&>(element->widget());
      if (button.options.semanticsIdentifier == "drafts-list") return button.enabled();
    }
    return false;
  }
  // at() throws if the picker never sent that request, so a wrong index fails the test at once.
  // Settling afterwards lets the picker handle the reply before the checks run.
  void answer(std::size_t index, Json data) {
    port->calls.at(index).reply.complete(std::move(data));
    tester.pumpAndSettle();
  }
  // Settles once before answering, because the request must have reached the port first. In a new
  // world the list is call 0, so the load that follows it is call 1.
  void listed(std::vector<Json> drafts) {
    kit::spawn(state().list());
    tester.pumpAndSettle();
    answer(port->calls.size() - 1, listAnswer(std::move(drafts)));
  }
  // The titles of the rows.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (kit::ui::Element* element : tester.findAll(kit::ui::find::byType<kit::ui::material::ListTile>()))
      out.push_back(dynamic_cast<const kit::ui::material::ListTile&>(element->widget()).options.title);
    return out;
  }

  kit::ui::WidgetTester tester{kit::ui::WidgetTester::Options{.surfaceSize = {600, 800}}};
  std::shared_ptr<HeldPort> port = std::make_shared<HeldPort>();
  ContractDraftPicker::Config config;
  std::vector<std::pair<Json, Json>> opened;
  int invalidations = 0;
};

Json body() {
  return Json{{"draftId", kId}, {"revision", 2}, {"notes", "Umowa"}};
}

// The hash is computed before the draft is moved into the answer. It follows whatever body is
// passed, so a changed body still passes the hash check and gets as far as normalize.
Json loadAnswer(Json draft = body(), Json reference = Json{{"draftId", kId}, {"revision", 2}}) {
  const std::string hash = toolInputHash(draft);
  return Json{{"apiVersion", 1},
              {"draft", std::move(draft)},
              {"draftRef", std::move(reference)},
              {"draftHash", hash}};
}

TEST(ContractDraftPicker, NoServiceNoList) {
  PickerWorld world;
  world.config.binding.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  world.show();
  EXPECT_FALSE(world.listPressable());
  // Calls list() directly, past the disabled button, to show that the method itself reports the
  // missing service instead of leaving the panel silent.
  kit::spawn(world.state().list());
  world.tester.pumpAndSettle();
  EXPECT_EQ(world.state().failureText(), contractText("draftLoadFailed", "en"));
  EXPECT_TRUE(world.state().drafts().empty());
}

TEST(ContractDraftPicker, AListShowsItsRowsAndAFailedOneKeepsThem) {
  PickerWorld world;
  ASSERT_TRUE(world.listPressable());
  kit::spawn(world.state().list());
  world.tester.pumpAndSettle();
  EXPECT_FALSE(world.listPressable()) << "one request at a time";
  // This reference is used only before the next list() call, which may move the stored calls.
  const Json& request = world.port->calls.at(0).request;
  EXPECT_EQ(request["operation"], Json("listDrafts"));
  EXPECT_EQ(request["payload"], Json::object());
  EXPECT_EQ(request["expectedRevision"], Json(0));
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(Json::object())));
  world.answer(0, listAnswer({summary()}));
  // UTC is shown as the local date.
  const kit::DateTime local = kit::parseIso8601("2026-12-01T23:30:00Z").toLocal();
  // The expected day is worked out in the zone of the machine running the test, so the check holds
  // in any zone.
  const std::string day = kit::intl::formatDate(local.date(), "MMMEd", "en");
  EXPECT_EQ(world.rows(), (std::vector<std::string>{day + " · Revision 2"}));
  kit::spawn(world.state().list());
  world.tester.pumpAndSettle();
  // Revision -1 makes the whole answer unreadable, so the failure text appears while the earlier
  // row stays.
  world.answer(1, listAnswer({summary(kId, -1)}));
  EXPECT_EQ(world.state().failureText(), contractText("draftLoadFailed", "en"));
  EXPECT_EQ(world.rows().size(), 1u) << "the list shown before stays";
  // An empty list says so; an invalidation forgets that it was listed.
  kit::spawn(world.state().list());
  world.tester.pumpAndSettle();
  world.answer(2, listAnswer({}));
  EXPECT_TRUE(world.tester.exists(kit::ui::find::byKey(kit::ui::Key("drafts-empty"))));
  // Raising editCount from 0 to 1 is how the picker learns of an edit; the empty-list hint must
  // go, since the panel no longer counts as listed.
  world.config.editCount = 1;
  world.show();
  EXPECT_FALSE(world.tester.exists(kit::ui::find::byKey(kit::ui::Key("drafts-empty"))));
}

// A load sends the summary's id at its revision; only an answer whose body hashes to "draftHash" and whose
// reference names the summary reaches the scene, after the host dropped its result.
TEST(ContractDraftPicker, ALoadIsCheckedBeforeItOpens) {
  struct Case {
    const char* name;
    Json answer;
    bool opens;
  };
  for (const Case& c : std::vector<Case>{
           {"a good answer", loadAnswer(), true},
           {"another hash",
            kit::JsonObjectBuilder(loadAnswer()).set("draftHash", std::string(64, 'a')).build(), false},
           {"another revision", loadAnswer(body(), Json{{"draftId", kId}, {"revision", 3}}), false},
           {"another draft", loadAnswer(body(), Json{{"draftId", idAt(7)}, {"revision", 2}}), false},
           {"a body the scene refuses", loadAnswer(kit::JsonObjectBuilder(body()).set("bad", true).build()),
            false}}) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the call numbers fixed and the counters at zero.
    PickerWorld world;
    world.listed({summary()});
    kit::spawn(world.state().load(world.state().drafts()[0]));
    world.tester.pumpAndSettle();
    const Json& request = world.port->calls.at(1).request;
    EXPECT_EQ(request["operation"], Json("loadDraft"));
    EXPECT_EQ(request["payload"], (Json{{"draftId", kId}}));
    EXPECT_EQ(request["expectedRevision"], Json(2));
    world.answer(1, c.answer);
    EXPECT_EQ(world.opened.size(), c.opens ? 1u : 0u);
    // The host drops its result only for a draft that really opens; a refused answer must leave
    // the current result alone.
    EXPECT_EQ(world.invalidations, c.opens ? 1 : 0);
    EXPECT_EQ(world.state().failureText().has_value(), !c.opens);
    EXPECT_FALSE(world.state().loading());
    if (c.opens) EXPECT_EQ(world.opened[0].first, body());
  }
}

// With unsaved changes a load asks first; "Cancel" changes nothing and says nothing.
TEST(ContractDraftPicker, TheDiscardQuestion) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "cancel");
    PickerWorld world;
    world.config.hasUnsavedChanges = true;
    world.show();
    world.listed({summary()});
    kit::spawn(world.state().load(world.state().drafts()[0]));
    world.tester.pumpAndSettle();
    ASSERT_TRUE(world.tester.exists(kit::ui::find::text(contractText("draftDiscard", "en"))));
    const std::string id = open ? "draft-discard-open" : "draft-discard-cancel";
    // Matches on the shared button base class, so the lookup does not depend on which kind of
    // button the dialog uses.
    const auto buttons = world.tester.findAll(kit::ui::find::byPredicate(id, [id](const kit::ui::Element& e) {
      const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&e.widget());
      return button != nullptr && button->options.semanticsIdentifier == id;
    }));
    ASSERT_FALSE(buttons.empty());
    dynamic_cast<const kit::ui::material::ButtonWidget&>(buttons[0]->widget()).options.onPressed();
    world.tester.pumpAndSettle();
    // Cancel leaves the list as the only request; opening adds the load as the second. The load
    // must not be sent before the question is answered.
    ASSERT_EQ(world.port->calls.size(), open ? 2u : 1u);
    if (open) world.answer(1, loadAnswer());
    EXPECT_EQ(world.opened.size(), open ? 1u : 0u);
    EXPECT_FALSE(world.state().failureText());
    EXPECT_FALSE(world.state().loading());
  }
}

// A session change or a run start empties the panel and stops the request; its late answer changes nothing.
TEST(ContractDraftPicker, LateAnswersAfterASessionChangeOrARunStart) {
  for (const bool session : {true, false}) {
    SCOPED_TRACE(session ? "session" : "run");
    PickerWorld world;
    world.listed({summary()});
    kit::spawn(world.state().load(world.state().drafts()[0]));
    world.tester.pumpAndSettle();
    if (session) {
      world.config.binding.sessionFingerprint = "s-2";
    } else {
      world.config.binding.enabled = false;
    }
    world.show();
    EXPECT_TRUE(world.port->calls.at(1).token->isCancelled());
    EXPECT_TRUE(world.state().drafts().empty());
    // This answer would open the draft in an unchanged session, so an empty opened list shows that
    // its lateness alone stopped it.
    world.answer(1, loadAnswer());
    EXPECT_TRUE(world.opened.empty());
    EXPECT_FALSE(world.state().failureText());
    EXPECT_FALSE(world.state().loading());
  }
}

}  // namespace
}  // namespace talvaris::contracts_b2b
