// The platform settings screens' test world: PlatformAdminScreenWorld with a scripted settings store (each
// call recorded; answered at once from its canned values, or held until the test releases or fails it),
// the store instance behind a state the test may swap, a scripted second factor, a fake file picker and a
// fake URL launcher.
//
//   PlatformSettingsWorld world;
//   world.store->hold = true;
//   world.show(make<LegalDocumentsSection>());
//   world.store->release();
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/ui/material/navigator.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/legal/platform_settings_store.h"
#include "src/modules/organization_people/ui/organization_owner_access_section.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/testing/scripted_step_up.h"

namespace talvaris::platform_admin::testing {

// Runs the settings screens against a store whose answers, delays and failures the test decides.
// Each recorded operation first appends to `calls` and then hands a function producing its value
// to answer(), which completes at once, fails, or queues a closure in `held` for release(). The
// fakes wrap that store in a swappable state and turn it, the step-up, the picker and the launcher
// into overrides for the screen world. Set `hold` or `failing` before the action that calls the
// store, since both are looked at when the call is made. The world's destructor fails what is
// still queued in its own store.
struct ScriptedSettingsStore final : PlatformSettingsStore {
  // Fields an operation has no argument for stay empty, so a test compares only those its
  // operation fills.
  struct Call {
    std::string operation;
    std::string document{};  // the wire key
    std::string content{};
    std::string version{};
    std::string draftId{};
    std::optional<kit::DateTime> effectiveAt{};
    std::optional<PlatformOperatorProfile> profile{};
  };

  kit::Future<PlatformOperatorProfile> getOperatorProfile() override {
    // Recorded before the answer is decided, so held and failing calls count as well.
    calls.push_back({"getOperatorProfile"});
    // The function reads `profile` when it runs: changing the profile while the call is held
    // changes what release() delivers.
    return answer<PlatformOperatorProfile>("getOperatorProfile", [this] { return profile; });
  }
  kit::Future<PlatformOperatorProfile> saveOperatorProfile(PlatformOperatorProfile sent) override {
    // `sent` is copied here, not moved, because the answer below may still have to return it.
    calls.push_back({.operation = "saveOperatorProfile", .profile = sent});
    return answer<PlatformOperatorProfile>("saveOperatorProfile",
                                           [this, sent] { return savedProfile ? *savedProfile : sent; });
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> listLegalDocuments() override {
    calls.push_back({"listLegalDocuments"});
    return answer<std::vector<PlatformLegalDocumentSummary>>("listLegalDocuments",
                                                             [this] { return summaries; });
  }
  kit::Future<PlatformLegalDocumentDraft> getLegalDocumentDraft(PlatformLegalDocumentKey key) override {
    calls.push_back({"getLegalDocumentDraft", wire(key)});
    // One canned draft serves each document key; the key shows only in the recorded call.
    return answer<PlatformLegalDocumentDraft>("getLegalDocumentDraft", [this] { return draft; });
  }
  kit::Future<PlatformLegalDocumentDraft> saveLegalDocumentDraft(PlatformLegalDocumentKey key,
                                                                 std::string content,
                                                                 std::string version) override {
    calls.push_back({.operation = "saveLegalDocumentDraft",
                     .document = wire(key),
                     .content = content,
                     .version = version});
    return answer<PlatformLegalDocumentDraft>("saveLegalDocumentDraft", [this, content, version] {
      // Works on a copy, so `draft` keeps its old content and a later getLegalDocumentDraft still
      // answers that, unless the test updates it.
      PlatformLegalDocumentDraft saved = draft;
      saved.contentMarkdown = content;
      saved.versionLabel = version;
      // Only a draft without an id gets "draft-1", as on a first save; an id the canned draft
      // already has is kept.
      if (!saved.versionId) saved.versionId = LegalDocumentVersionId::require("draft-1");
      return saved;
    });
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishLegalDocument(
      PlatformLegalDocumentKey key, std::string version, kit::DateTime effectiveAt) override {
    calls.push_back({.operation = "publishLegalDocument",
                     .document = wire(key),
                     .version = version,
                     .effectiveAt = effectiveAt});
    // Publishing does not alter the summaries by itself: a test that expects a new state in the
    // list sets `summaries` before the answer is produced.
    return answer<std::vector<PlatformLegalDocumentSummary>>("publishLegalDocument",
                                                             [this] { return summaries; });
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishReviewedLegalDocument(
      PlatformLegalDocumentKey key, LegalDocumentVersionId draftId, LegalDocumentReview review,
      kit::DateTime effectiveAt) override {
    // The review is flattened into the common fields: its Polish text becomes `content` and its
    // label `version`, while `draftId` tells this call from a plain publish.
    calls.push_back({.operation = "publishReviewedLegalDocument",
                     .document = wire(key),
                     .content = review.polish(),
                     .version = review.versionLabel(),
                     .draftId = draftId.value(),
                     .effectiveAt = effectiveAt});
    return answer<std::vector<PlatformLegalDocumentSummary>>("publishReviewedLegalDocument",
                                                             [this] { return summaries; });
  }
  kit::Future<std::optional<PublicLegalDocument>> getPublishedLegalDocument(PlatformLegalDocumentKey,
                                                                            std::string) override {
    // Stands outside the script: it is not recorded, ignores `hold` and `failing`, and reports no
    // published document.
    return kit::Future<std::optional<PublicLegalDocument>>::ready(std::nullopt);
  }

  // Answers the oldest held call (with the canned value then current, or failing with `failure`).
  void release(std::optional<std::string> failure = std::nullopt) {
    // Calling front() on an empty deque is undefined, so a release without a held call fails the
    // test and returns here.
    ASSERT_FALSE(held.empty());
    // Taken off the queue before it runs, so if completing the call leads to another held one,
    // that lands behind the rest and is not the one popped.
    std::function<void(std::optional<std::string>)> next = std::move(held.front());
    held.pop_front();
    next(std::move(failure));
  }
  std::vector<std::string> operations() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.operation);
    return names;
  }
  std::size_t count(const std::string& operation) const {
    std::size_t n = 0;
    for (const Call& call : calls) n += call.operation == operation ? 1 : 0;
    return n;
  }

  PlatformOperatorProfile profile{};
  std::optional<PlatformOperatorProfile> savedProfile{};  // none: the save answers what was sent
  std::vector<PlatformLegalDocumentSummary> summaries{};
  PlatformLegalDocumentDraft draft{};
  // An entry stays in force for each later call of that operation until the test erases it.
  std::map<std::string, std::string> failing{};  // operation -> the failure's message
  // Affects new calls only: setting it back to false leaves those already queued waiting for
  // release().
  bool hold = false;
  std::vector<Call> calls;
  // Oldest first; the argument is a failure message decided at release, or none to use the
  // scripted outcome.
  std::deque<std::function<void(std::optional<std::string>)>> held;

 private:
  static std::string wire(PlatformLegalDocumentKey key) {
    return std::string(PlatformLegalDocumentKeyRpc::rpcValue(key));
  }
  // Shared ending of the scripted operations. `value` is a function rather than a value, so that
  // it is evaluated only on success and only at the moment of answering.
  template <class T>
  kit::Future<T> answer(const std::string& operation, std::function<T()> value) {
    const auto failed = [](const std::string& message) {
      return std::make_exception_ptr(kit::StateError(message));
    };
    std::optional<std::string> failure;
    // The scripted failure is fixed when the call is made; editing `failing` afterwards does not
    // touch a call already held.
    if (auto it = failing.find(operation); it != failing.end()) failure = it->second;
    if (!hold) {
      if (failure) return kit::Future<T>::failed(failed(*failure));
      return kit::Future<T>::ready(value());
    }
    kit::Completer<T> completer;
    // The closure carries a copy of the completer, which completes the same future that is
    // returned below.
    held.push_back([completer, value, failure, failed](std::optional<std::string> late) {
      // A message given at release wins over the scripted one: with "a" in `failing`, release("b")
      // fails with "b" and release() with "a".
      if (!late) late = failure;
      if (late) {
        completer.completeError(failed(*late));
      } else {
        completer.complete(value());
      }
    });
    return completer.future();
  }
};

// Made before the screen world, whose container binds them.
struct PlatformSettingsFakes {
  // Declared before `storeState`, whose initialiser copies this pointer. Assigning another store
  // here later does not reach the screens; set `storeState` for that.
  std::shared_ptr<ScriptedSettingsStore> store = std::make_shared<ScriptedSettingsStore>();
  kit::StateProvider<std::shared_ptr<PlatformSettingsStore>> storeState{
      [store = store](kit::Ref&) -> std::shared_ptr<PlatformSettingsStore> { return store; }};
  std::shared_ptr<ScriptedStepUp> stepUp = std::make_shared<ScriptedStepUp>();
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();

  // The store is watched through its state, so a swap reaches the providers that depend on it. The
  // step-up function points back into `stepUp`, which must therefore outlive the container.
  std::vector<kit::Override> settingsOverrides() const {
    return {
        platformSettingsStoreProvider.overrideWith([this](kit::Ref& ref) { return ref.watch(storeState); }),
        organization_people::organizationOwnerAccessStepUpProvider.overrideWithValue(stepUp->function()),
        appFilePickerProvider.overrideWithValue(std::static_pointer_cast<kit::FilePicker>(picker)),
        appUrlLauncherProvider.overrideWithValue(std::static_pointer_cast<kit::UrlLauncher>(launcher)),
        appSettingsProvider.overrideWithValue(AppSettings{.publicSiteUrl = "https://site.test/"})};
  }
};

// The fakes come first among the bases because settingsOverrides() is called to construct the
// screen world, and because they must still exist while its container is torn down.
struct PlatformSettingsWorld : PlatformSettingsFakes, PlatformAdminScreenWorld {
  explicit PlatformSettingsWorld(std::string locale = "pl", kit::ui::Size surface = {1280, 1000})
      : PlatformAdminScreenWorld(std::move(locale), surface, settingsOverrides()) {}
  // Runs before the bases are destroyed, so the tester and the container can still settle. It
  // covers the store in `store`; a test that swapped in another with held calls releases that one
  // itself.
  ~PlatformSettingsWorld() override { release(*store); }
  // Fails every call `held` still holds, so that no waiting screen outlives the world.
  void release(ScriptedSettingsStore& held) {
    while (!held.held.empty()) held.release("abandoned");
    // Lets the screens take in the failures while they still exist.
    settle();
  }
  // The back action of the page that shows `key`: true when the page went.
  bool back(const std::string& key) {
    kit::ui::Element* inside = tester->element(kit::ui::find::byKey(kit::ui::Key(key)));
    // With no such key on the screen there is no page to leave, and nothing is popped.
    if (inside == nullptr) return false;
    // The navigator is looked up from the element itself, so the page is popped from the one that
    // encloses it. The result is kept until after the settling.
    const bool popped = kit::ui::material::Navigator::of(*inside).maybePop();
    settle();
    return popped;
  }
  // Lets the shown transient message go, so that the next one shows.
  void passMessage() {
    tester->pump(std::chrono::seconds(10));
    settle();
  }
};

}  // namespace talvaris::platform_admin::testing
