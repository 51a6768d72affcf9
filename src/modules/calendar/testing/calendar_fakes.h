// Test-only: a calendar source whose answers the test scripts or holds, fakes of the Google Calendar
// connection and the manual-provider client that record their calls, and the overrides that put a
// calendar test in one organization with a role, capability keys and the calendar's module access.
//
//   talvaris::calendar::testing::CalendarTestSources sources;
//   auto source = std::make_shared<FakeCalendarSource>("projects");
//   source->answers.push_back(kit::Future<std::vector<CalendarDayEntry>>::ready({entry}));
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/json/json.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/data/manual_provider_client.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::calendar::testing {

inline constexpr const char* kCalendarOrg = "0c9e4b6a-1f2d-4a3b-8c5d-6e7f8a9b0c01";
inline constexpr const char* kOtherCalendarOrg = "0c9e4b6a-1f2d-4a3b-8c5d-6e7f8a9b0c02";

inline PlatformContext calendarContext(const std::string& role, const std::string& org = kCalendarOrg) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId organization = OrganizationId::require(org);
  return PlatformContext(identity, {{organization, membershipRoleFromWire(role).value(), true, std::nullopt}},
                         organization);
}

// Answers each list call with the next scripted future (a ready value, a failure, or a completer's future
// the test completes later); with none left, an empty list. With a stock, the stock's entries inside the
// window.
class FakeCalendarSource final : public CalendarEntrySource {
 public:
  explicit FakeCalendarSource(std::string key) : key_(std::move(key)) {}
  const std::string& key() const override { return key_; }
  kit::Future<std::vector<CalendarDayEntry>> list(const CalendarWindow& window) override {
    windows.push_back(window);
    if (stock) {
      std::vector<CalendarDayEntry> inside;
      for (const CalendarDayEntry& entry : *stock) {
        if (window.contains(entry.day)) inside.push_back(entry);
      }
      return kit::Future<std::vector<CalendarDayEntry>>::ready(std::move(inside));
    }
    if (answers.empty()) return kit::Future<std::vector<CalendarDayEntry>>::ready({});
    kit::Future<std::vector<CalendarDayEntry>> next = answers.front();
    answers.pop_front();
    return next;
  }
  std::deque<kit::Future<std::vector<CalendarDayEntry>>> answers;
  // When set, every call answers the entries of the stock inside the window instead.
  std::optional<std::vector<CalendarDayEntry>> stock;
  std::vector<CalendarWindow> windows;

 private:
  std::string key_;
};

inline CalendarDayEntry calendarEntry(const std::string& source, const std::string& id,
                                      const kit::DateTime& day, const std::string& org = kCalendarOrg) {
  return CalendarDayEntry{.sourceKey = kit::SharedText(source),
                          .entryId = kit::SharedText(id),
                          .organizationId = OrganizationId::require(org),
                          .title = kit::SharedText("Termin " + id),
                          .detail = "",
                          .presentationKey = "",
                          .targetId = kit::SharedText(id),
                          .day = day,
                          .exportable = true};
}

struct RecordedGoogleCall {
  std::string operation;
  OrganizationId organizationId;
  std::vector<std::string> arguments;
};

class FakeGoogleCalendarConnection final : public GoogleCalendarConnection {
 public:
  kit::Future<GoogleCalendarStatus> status(OrganizationId organizationId) override {
    calls.push_back({"status", organizationId, {}});
    if (statusError) return kit::Future<GoogleCalendarStatus>::failed(std::make_exception_ptr(*statusError));
    if (heldStatus) return heldStatus->future();
    return kit::Future<GoogleCalendarStatus>::ready(statusValue);
  }
  kit::Future<std::string> start(OrganizationId organizationId, std::string locale) override {
    calls.push_back({"start", organizationId, {std::move(locale)}});
    return kit::Future<std::string>::ready("https://accounts.google.com/o/oauth2/v2/auth?state=s");
  }
  kit::Future<void> disconnect(OrganizationId organizationId) override {
    calls.push_back({"disconnect", organizationId, {}});
    return finish();
  }
  kit::Future<void> exportDate(OrganizationId organizationId, std::string date, std::string locale,
                               std::string entryId, std::string sourceKey) override {
    calls.push_back({"export",
                     organizationId,
                     {std::move(date), std::move(locale), std::move(entryId), std::move(sourceKey)}});
    return finish();
  }
  std::size_t countOf(const std::string& operation) const {
    std::size_t n = 0;
    for (const RecordedGoogleCall& call : calls) n += call.operation == operation ? 1 : 0;
    return n;
  }

  GoogleCalendarStatus statusValue{.available = true, .connected = true};
  std::optional<GoogleCalendarFailure> statusError;
  std::optional<kit::Completer<GoogleCalendarStatus>> heldStatus;
  std::optional<GoogleCalendarFailure> actionError;
  // When set, every action (connect, disconnect, export) answers when the test completes it.
  std::optional<kit::Completer<void>> heldAction;
  std::vector<RecordedGoogleCall> calls;

 private:
  kit::Future<void> finish() {
    if (heldAction) return heldAction->future();
    if (actionError) return kit::Future<void>::failed(std::make_exception_ptr(*actionError));
    return kit::Future<void>::ready();
  }
};

struct RecordedManualCall {
  OrganizationId organizationId;
  ManualProviderKind kind;
  std::string action;
  kit::Json fields;  // the further fields as one object, in order
};

// Answers "status" with `status` (per kind) and every other action with `replies[action]` or {}; a
// scripted failure code per action fails it, a held action answers when the test completes it.
class FakeManualProviderClient final : public ManualProviderClient {
 public:
  kit::Future<kit::Json> call(OrganizationId organizationId, ManualProviderKind kind, std::string action,
                              ManualProviderFields fields) override {
    kit::JsonObjectBuilder recorded;
    for (auto& [key, value] : fields) recorded.set(key, value);
    calls.push_back({organizationId, kind, action, recorded.build()});
    if (auto failure = failures.find(action); failure != failures.end()) {
      return kit::Future<kit::Json>::failed(std::make_exception_ptr(ManualProviderFailure(failure->second)));
    }
    if (action == "status") {
      return kit::Future<kit::Json>::ready(kind == ManualProviderKind::autenti ? autentiStatus
                                                                               : outlookStatus);
    }
    if (auto hold = held.find(action); hold != held.end()) return hold->second.future();
    if (auto reply = replies.find(action); reply != replies.end())
      return kit::Future<kit::Json>::ready(reply->second);
    return kit::Future<kit::Json>::ready(kit::Json::object());
  }
  std::size_t countOf(const std::string& action) const {
    std::size_t n = 0;
    for (const RecordedManualCall& call : calls) n += call.action == action ? 1 : 0;
    return n;
  }

  kit::Json autentiStatus = kit::Json{{"connected", true}, {"label", "ala@firma.pl"}, {"revision", 3}};
  kit::Json outlookStatus = kit::Json{{"connected", true}, {"label", "kalendarz@firma.pl"}, {"revision", 5}};
  std::map<std::string, kit::Json> replies;
  std::map<std::string, std::string> failures;
  // The actions that answer when the test completes them.
  std::map<std::string, kit::Completer<kit::Json>> held;
  std::vector<RecordedManualCall> calls;
};

// The acting context, capability keys and the calendar's module access a calendar test controls.
struct CalendarTestSources {
  kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(calendarContext("owner")); }};
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  // "allowed", "readOnly" or "denied"; the first value is `initialAccess`.
  std::string initialAccess = "allowed";
  kit::StateProvider<std::string> moduleAccess{[this](kit::Ref&) { return initialAccess; }};

  std::vector<kit::Override> overrides() {
    return {activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                [this](kit::Ref& ref) { return kit::Future<std::set<std::string>>::ready(ref.watch(keys)); }),
            currentModuleAccessProvider.overrideWith([this](kit::Ref& ref, const ModuleKey&) {
              const std::string access = ref.watch(moduleAccess);
              if (access == "denied") {
                return kit::Future<ModuleAccessDecision>::ready(
                    ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
              }
              return kit::Future<ModuleAccessDecision>::ready(
                  ModuleAccessDecision::allowed(access == "readOnly"));
            })};
  }
};

}  // namespace talvaris::calendar::testing
