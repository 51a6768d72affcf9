// The modules section, its owner host and the turn-off confirmation.
#include "src/modules/organization_settings/ui/organization_environment_modules_section.h"

#include <algorithm>
#include <any>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/organization_settings/texts/organization_modules_strings.h"
#include "src/modules/organization_settings/ui/organization_module_list_options.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/organizations/configuration/organization_module_change_impact.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_composition_providers.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/organization_module_configuration_list.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::organization_settings {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

namespace {

// Lets an organization's owner switch module preferences, once the platform context and the module
// terms are loaded and agree with each other. The section's build returns a message for each state
// that is not ready and otherwise projects the terms into rows for a host widget. A moved switch
// in the host is checked for its effect on other modules, confirmed in a dialog when turning off,
// and then written through the settings controller, with the outcome in a snack bar. A context
// snapshot travels along all these steps, so an answer that belongs to an earlier context is
// dropped.
std::string joinedSortedNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Carries the rows together with the context snapshot they were built for, so the state can tell
// at the time of a tap whether the rows still belong to the current context.
class OwnerModuleConfigurationHost final : public kit::ui::ConsumerStatefulWidget {
 public:
  OwnerModuleConfigurationHost(OrganizationModuleConfigurationSnapshot configuration,
                               ActiveOrganizationContextSnapshot contextSnapshot)
      : configuration(std::move(configuration)), contextSnapshot(std::move(contextSnapshot)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationModuleConfigurationSnapshot configuration;
  const ActiveOrganizationContextSnapshot contextSnapshot;
};

// Its coroutines can outlive the widget: after a wait, a dialog or a save, they must go through
// the weak reference and mounted() before touching members or context.
class OwnerModuleConfigurationHostState final : public kit::ui::ConsumerState<OwnerModuleConfigurationHost> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language(AppLocalizations::of(context).localeName());
    controls::OrganizationModuleConfigurationListOptions options =
        organizationModuleListOptions(widget().configuration, language);
    options.preferencesEditable = true;
    // Watched, so the list is rebuilt when a save starts or ends and can mark the module being
    // written.
    options.updatingModuleKey = ref().watch(serviceCompanySettingsControllerProvider).updatingModuleKey;
    // The returned future is already complete, so the list does not wait for the dialog or the
    // save. Progress reaches it through updatingModuleKey instead.
    options.onPreferenceChanged =
        [this, nameOfKey = organizationModuleNameResolver(widget().configuration, language)](
            const controls::OrganizationModuleConfigurationListItem& item, bool on) {
          kit::spawn(switchMoved(item.moduleKey, on, nameOfKey));
          return kit::Future<void>::ready();
        };
    return make<controls::OrganizationModuleConfigurationList>(std::move(options));
  }

 private:
  // Uses read because it is called from event code and not from build. It compares with the
  // snapshot the widget holds now.
  bool contextIsCurrent() {
    return ref()
        .read(activeOrganizationContextSnapshotProvider.notifier())
        ->isCurrent(widget().contextSnapshot);
  }

  // Takes its arguments by value because the coroutine may be suspended on the dialog long after
  // the caller's references have ended.
  kit::Future<void> switchMoved(std::string moduleKey, bool enable,
                                std::function<std::string(const ModuleKey&)> nameOf) {
    // Taken before the first wait, while this object is certainly alive. After the wait it is the
    // means to find out whether it still is.
    kit::WeakRef<OwnerModuleConfigurationHostState> self = weak_.get();
    // Both checks end silently: a tap on rows of an earlier context does nothing, and the key text
    // must pass before a ModuleKey is built from it.
    if (!contextIsCurrent() || !isLowerSnakeKey(moduleKey)) co_return;
    const ModuleKey key(moduleKey);
    // Judged against the configuration the rows were drawn from, so the names in the messages
    // agree with what the user sees.
    const OrganizationModuleChangeImpact impact =
        OrganizationModuleChangeImpactCalculator::evaluate(enable, key, widget().configuration);
    const OrganizationModulesStrings strings(AppLocalizations::of(context()));
    const std::string name = nameOf(key);
    auto namesOf = [&nameOf](const OrderedKeySet<ModuleKey>& keys) {
      std::vector<std::string> names;
      for (const ModuleKey& k : keys) names.push_back(nameOf(k));
      return joinedSortedNames(std::move(names));
    };
    // Only turning on can be refused here. The message names the missing dependencies and nothing
    // is written. Turning off goes on to the confirmation, which names the dependents.
    if (enable && !impact.allowed) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = strings.cannotTurnOn(name, namesOf(impact.missingDependencies))});
      co_return;
    }
    if (!enable) {
      // An empty string stands for "no such dependents", so the message builder can tell the two
      // kinds of impact apart.
      const std::string message = strings.disableMessage(
          name, impact.hasMandatoryImpact() ? namesOf(impact.mandatoryDependents) : std::string(),
          impact.hasOptionalImpact() ? namesOf(impact.optionalDependents) : std::string());
      // A copy for the dialog, which may outlast this widget. The builder captures it and the
      // prepared texts by value and does not use the host's members.
      const ActiveOrganizationContextSnapshot opened = widget().contextSnapshot;
      const std::string title = strings.disableTitle(name);
      const std::string confirm(strings.turnOff());
      const std::string cancel(strings.cancel());
      material::DialogOptions dialogOptions;
      dialogOptions.settings.name = "organization-module-disable";
      material::Route::Builder builder = [=](kit::ui::BuildContext&) -> WidgetPtr {
        return make<shared::dialogs::DialogContextGuard>(
            kit::ui::keyed<shared::dialogs::AppConfirmDialog>(
                kit::ui::Key("organization-module-disable-dialog"),
                shared::dialogs::AppConfirmDialogOptions{
                    .title = title, .message = message, .confirmLabel = confirm, .cancelLabel = cancel}),
            shared::dialogs::DialogContextGuardOptions{
                .contextMatches =
                    [opened](kit::ui::WidgetRef& ref) {
                      // Watched inside the dialog, so a change of context while it is open makes
                      // the comparison fail. The close result is then false, which counts as a
                      // refusal below.
                      return ref.watch(activeOrganizationContextSnapshotProvider).epoch == opened.epoch;
                    },
                .closeResult = std::any(false)});
      };
      std::optional<bool> answer;
      try {
        answer = co_await material::showDialog<bool>(context(), std::move(builder), std::move(dialogOptions));
      } catch (...) {
        // A dialog that ends with an exception is treated like one without an answer.
        answer.reset();
      }
      // Comparing the optional with true covers both other cases: false and an empty answer each
      // differ from true and end here, so just an explicit confirmation continues.
      if (answer != true) co_return;
    }
    // The order matters: the weak reference comes first, because contextIsCurrent uses members of
    // this object. The context is checked again since it may have changed while the dialog was
    // open.
    if (!self.get() || !self.get()->mounted() || !contextIsCurrent()) co_return;
    co_await write(enable, moduleKey);
  }

  // Saves one preference and reports the outcome. It asks for no confirmation itself, so callers
  // have to settle that before.
  kit::Future<void> write(bool enable, std::string moduleKey) {
    kit::WeakRef<OwnerModuleConfigurationHostState> self = weak_.get();
    auto controller = ref().read(serviceCompanySettingsControllerProvider.notifier());
    // The handlers just record what happened; the messages come later, behind one shared check
    // that the state still exists. It starts as saved, so a call that returns without throwing
    // needs no further step.
    enum class Outcome { saved, stale, refresh, failed } outcome = Outcome::saved;
    try {
      co_await controller->setModuleEnabled(enable, moduleKey, widget().contextSnapshot);
    } catch (const StaleActiveOrganizationContextException&) {
      outcome = Outcome::stale;
    } catch (const OrganizationModuleConfigurationRefreshException&) {
      outcome = Outcome::refresh;
    } catch (...) {
      // Must stay the last handler, since it would otherwise take the two specific exceptions that
      // need a different reaction.
      outcome = Outcome::failed;
    }
    // Looked up again after the wait. From here on the code uses this pointer and not its own
    // members, which may be gone.
    OwnerModuleConfigurationHostState* state = self.get();
    // A stale context gets no message, because the result concerns a context the user has already
    // left.
    if (state == nullptr || !state->mounted() || outcome == Outcome::stale) co_return;
    const OrganizationModulesStrings strings(AppLocalizations::of(state->context()));
    auto& messenger = material::ScaffoldMessenger::of(state->context());
    if (outcome == Outcome::saved) {
      messenger.showSnackBar({.content = std::string(strings.saved())});
    } else if (outcome == Outcome::refresh) {
      // The retry captures the container and not the state, so it does not depend on this host
      // still being mounted. It loads the module terms again and does not repeat the write.
      kit::ProviderContainer* container = &kit::ui::providerContainerOf(state->context());
      messenger.showSnackBar(
          {.content = std::string(strings.refreshFailed()),
           .action =
               material::SnackBarAction{
                   std::string(strings.retry()),
                   [container] { container->invalidate(currentOrganizationModuleResolutionProvider); }},
           .duration = std::nullopt});
    } else {
      // Here the write itself failed, so the retry repeats it with the same values and without
      // asking for confirmation again.
      messenger.showSnackBar({.content = std::string(strings.saveFailed()),
                              .action = material::SnackBarAction{std::string(strings.retry()),
                                                                 [self, enable, moduleKey] {
                                                                   // The tap may come after the host has gone, so the
                                                                   // lookup happens at that moment and the retry then
                                                                   // does nothing.
                                                                   if (auto* s = self.get();
                                                                       s && s->mounted()) {
                                                                     kit::spawn(s->write(enable, moduleKey));
                                                                   }
                                                                 }},
                              .duration = std::nullopt,
                              .semanticsIdentifier = "organization-module-save-retry"});
    }
  }

  // Hands out the weak references that the coroutines and the retry action hold, so none of them
  // keeps this state alive.
  kit::WeakFactory<OwnerModuleConfigurationHostState> weak_{this};
};

std::unique_ptr<kit::ui::StateBase> OwnerModuleConfigurationHost::createState() const {
  return std::make_unique<OwnerModuleConfigurationHostState>();
}

}  // namespace

// Works through the states in a fixed order, and later steps rely on earlier ones: the fingerprint
// is dereferenced after the check that it exists, and the terms are read after loading and errors
// are ruled out. The watched providers cause a new build when they change.
WidgetPtr OrganizationEnvironmentModulesSection::build(kit::ui::BuildContext& context,
                                                       kit::ui::WidgetRef& ref) const {
  const OrganizationModulesStrings strings = OrganizationModulesStrings::of(context);
  kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
  // Captures the strings by reference, so it may be called during this build only. The action
  // passed in is moved into the button and must not refer to locals; the callers capture the
  // container pointer by value.
  auto retry = [&strings](std::function<void()> onPressed) {
    return make<controls::AppButton>(
        std::string(strings.retry()),
        controls::AppButtonOptions{.onPressed = std::move(onPressed),
                                   .icon = "refresh",
                                   .variant = controls::AppButtonVariant::secondary});
  };
  const ResolvedPlatformContextState resolution = ref.watch(platformContextResolutionStateProvider);
  if (std::holds_alternative<PlatformContextLoading>(resolution)) {
    return shared::controls::stateMessage(std::string(strings.contextLoading()), true, nullptr,
                                          "settings-access-context-loading");
  }
  if (std::holds_alternative<PlatformContextFailure>(resolution)) {
    return shared::controls::stateMessage(std::string(strings.contextFailure()), false, retry([container] {
                                            container->invalidate(resolvedPlatformContextProvider);
                                          }),
                                          "settings-access-context-failure");
  }
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  if (!snapshot.fingerprint) {
    return shared::controls::stateMessage(std::string(strings.noOrganization()), false, nullptr,
                                          "settings-access-no-organization");
  }
  // Any role other than owner stops here, before the module terms are watched. This is also why
  // the projection below can set canChangePreferences to true without a further check.
  if (snapshot.fingerprint->membershipRole != MembershipRole::owner) {
    return shared::controls::stateMessage(std::string(strings.forbidden()), false, nullptr,
                                          "settings-access-forbidden");
  }
  const auto& terms = ref.watch(currentOrganizationModuleResolutionProvider);
  // Tested before the value, so while loading is reported the message replaces the rows even if an
  // earlier value is still held.
  if (terms.isLoading()) {
    return shared::controls::stateMessage(std::string(strings.termsLoading()), true, nullptr,
                                          "settings-access-loading");
  }
  if (terms.hasError()) {
    return shared::controls::stateMessage(
        std::string(strings.termsFailure()), false,
        retry([container] { container->invalidate(currentOrganizationModuleResolutionProvider); }),
        "settings-access-failure");
  }
  // Two separate conditions: there may be no value yet, or the value may be present but empty. The
  // dereference below needs both ruled out.
  if (!terms.hasValue() || !terms.requireValue()) {
    return shared::controls::stateMessage(std::string(strings.termsUnavailable()), false, nullptr,
                                          "settings-access-unavailable");
  }
  const CurrentOrganizationModuleResolutionRead& read = *terms.requireValue();
  // The terms and the snapshot come from different providers and can change at different times.
  // With terms of epoch 3 and a snapshot of epoch 4 the organization may be the same, yet the rows
  // are held back until both agree.
  if (read.resolution.organizationId() != snapshot.fingerprint->organizationId ||
      read.epoch != snapshot.epoch) {
    return shared::controls::stateMessage(std::string(strings.contextChanged()), true, nullptr,
                                          "settings-access-context-changed");
  }
  const auto updating = ref.watch(serviceCompanySettingsControllerProvider).updatingModuleKey;
  const OrganizationModuleConfigurationProjection projection(ref.watch(talvarisModuleRegistryProvider));
  // The key being saved is part of the projection as well, so the rows are built anew when a save
  // starts or ends.
  OrganizationModuleConfigurationSnapshot rows =
      projection.project({.canChangePreferences = true, .updatingModuleKey = updating}, read.resolution);
  const material::ThemeData& theme = material::Theme::of(context);
  // The epoch in the key separates contexts: going from "settings-modules-3" to
  // "settings-modules-4" gives a new subtree, so the host's state from the earlier context is not
  // carried over and a retry left from it finds that state unmounted.
  return kit::ui::keyed<kit::ui::Column>(
      kit::ui::Key("settings-modules-" + std::to_string(snapshot.epoch)),
      WidgetList{make<kit::ui::Text>(std::string(strings.heading()),
                                     kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
                 kit::ui::SizedBox::ofHeight(8),
                 make<kit::ui::Text>(std::string(strings.explanation()),
                                     kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
                 kit::ui::SizedBox::ofHeight(12),
                 make<OwnerModuleConfigurationHost>(std::move(rows), snapshot)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::organization_settings
