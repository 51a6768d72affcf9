// The headless world of the party screens' tests: a WidgetTester whose container sees a settable signed-in
// user and active-organization context, the scripted directory, a fake clipboard and a step-up the test
// answers. Header only; test executables link kit_ui_testing.
//
//   talvaris::parties::testing::PartyScreenTester t;
//   t.signIn(testProfile("p1"), t.context(testProfile("p1"), testOrganization("o1"), true));
//   t.show(make<PartyCard>(party));
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/completer.h"
#include "kit/os/testing/fake_clipboard.h"
#include "kit/state/notifier_provider.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/core/app_user.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/modules/parties/ui/party_link_steps.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/test_ids.h"

namespace talvaris::parties::testing {

// The settable session state, a base of its own so that it exists before the tester.
class PartyScreenSession {
 protected:
  kit::StateProvider<std::optional<AppUser>> user_{[](kit::Ref&) { return std::optional<AppUser>(); }};
  kit::StateProvider<std::optional<PlatformContext>> context_{
      [](kit::Ref&) { return std::optional<PlatformContext>(); }};
};

class PartyScreenTester : private PartyScreenSession {
 public:
  // `bindDirectory` false leaves the party directory unbound, as before the composition root binds it.
  explicit PartyScreenTester(std::string locale = "pl", kit::ui::Size size = {900, 1600},
                             bool bindDirectory = true)
      : bindDirectory_(bindDirectory), tester(options(std::move(locale), size)) {}

  // A context of `profile` acting in `organization` as its owner.
  static PlatformContext context(const ProfileId& profile, const OrganizationId& organization,
                                 bool platformOwner) {
    PlatformIdentity identity{profile, "Ala", "Nowak", "ala@example.com", {}};
    if (platformOwner) identity.systemRoleKeys = {"platform_owner"};
    return PlatformContext(identity, {{organization, MembershipRole::owner, true, std::nullopt}},
                           organization);
  }

  void setUser(std::optional<ProfileId> profile) {
    std::optional<AppUser> user;
    if (profile) user = AppUser{*profile, "Ala", "Nowak", "", true};
    tester.container().read(user_.notifier())->setState(std::move(user));
    tester.pump();
  }
  void setContext(std::optional<PlatformContext> context) {
    tester.container().read(context_.notifier())->setState(std::move(context));
    tester.pump();
  }
  void signIn(const ProfileId& profile, std::optional<PlatformContext> context) {
    setUser(profile);
    setContext(std::move(context));
  }
  // p1 signed in, acting as the owner of o1 (and as a platform owner when `platformOwner`).
  void signInAsOwner(bool platformOwner = false) {
    signIn(talvaris::testing::testProfile("p1"),
           context(talvaris::testing::testProfile("p1"), talvaris::testing::testOrganization("o1"),
                   platformOwner));
  }
  void bumpEpoch() {
    auto epoch = tester.container().read(sessionAuthEpochProvider.notifier());
    epoch->setState(epoch->state() + 1);
    tester.pump();
  }

  void show(kit::ui::WidgetPtr widget) {
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [widget](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
              .body = kit::ui::make<kit::ui::SingleChildScrollView>(
                  kit::ui::make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16), widget))});
        }}));
    tester.pump();
  }

  // Where a secret shows up on the screen: a drawn text (an obscured field draws none), an element key,
  // or an accessibility identifier, label or value of a host view. Empty when nowhere.
  std::vector<std::string> placesShowing(const std::string& secret) {
    std::vector<std::string> places;
    const kit::ui::Finder any("any element", [](const kit::ui::Element&) { return true; });
    for (kit::ui::Element* element : tester.findAll(any)) {
      std::string drawn;
      if (auto* text = dynamic_cast<const kit::ui::Text*>(&element->widget())) drawn = text->text;
      if (auto* field = dynamic_cast<const kit::ui::EditableText*>(&element->widget())) {
        if (!field->options.obscure) drawn = field->controller->text();
      }
      if (drawn.find(secret) != std::string::npos) places.push_back("text: " + drawn);
      const std::string key = element->widget().key().toString();
      if (key.find(secret) != std::string::npos) places.push_back("key: " + key);
    }
    for (const auto& [id, view] : tester.host().views()) {
      const kit::ui::SemanticsProperties* semantics = view.box ? view.box->semantics() : nullptr;
      if (semantics == nullptr) continue;
      for (const std::string* field : {&semantics->identifier, &semantics->label, &semantics->value}) {
        if (field->find(secret) != std::string::npos) places.push_back("semantics: " + *field);
      }
    }
    return places;
  }

  bool bindDirectory_ = true;
  std::shared_ptr<FakePartyDirectory> directory = std::make_shared<FakePartyDirectory>();
  std::shared_ptr<kit::testing::FakeClipboard> clipboard = std::make_shared<kit::testing::FakeClipboard>();
  // The step-up's answers: each request takes a new completer the test completes.
  std::vector<kit::Completer<bool>> stepUps;
  kit::ui::WidgetTester tester;

 private:
  kit::ui::WidgetTester::Options options(std::string locale, kit::ui::Size size) {
    kit::ui::WidgetTester::Options o{.surfaceSize = size, .locale = std::move(locale)};
    if (bindDirectory_) {
      o.overrides.push_back(partyDirectoryProvider.overrideWith(
          [this](kit::Ref&) -> std::shared_ptr<PartyDirectory> { return directory; }));
    }
    o.overrides.push_back(appClipboardProvider.overrideWith(
        [this](kit::Ref&) -> std::shared_ptr<kit::Clipboard> { return clipboard; }));
    o.overrides.push_back(
        currentUserProvider.overrideWith([this](kit::Ref& ref) { return ref.watch(user_); }));
    o.overrides.push_back(activeOrganizationPlatformContextProvider.overrideWith(
        [this](kit::Ref& ref) { return ref.watch(context_); }));
    o.overrides.push_back(
        partyRegistryVerificationProvider.overrideWith([this](kit::Ref&) -> PartyRegistryStepUp {
          return [this](kit::ui::BuildContext&) {
            stepUps.emplace_back();
            return stepUps.back().future();
          };
        }));
    o.overrides.push_back(
        partyProfileLinkVerificationProvider.overrideWith([this](kit::Ref&) -> PartyProfileLinkStepUp {
          return [this](kit::ui::BuildContext&) {
            stepUps.emplace_back();
            return stepUps.back().future();
          };
        }));
    return o;
  }
};

}  // namespace talvaris::parties::testing
