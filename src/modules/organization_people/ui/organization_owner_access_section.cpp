// The owner-access section and its editor.
#include "src/modules/organization_people/ui/organization_owner_access_section.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/people/texts/organization_people_strings.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::organization_people {

using namespace kit::ui::widget_names;

// Lets a platform operator who is also an active owner of the organization change which modules
// are licensed and configured for it. The section shows nothing to others; for such an owner it
// reads the access record and hands it to an editor keyed by revision. The editor's state holds a
// local selection, and save() takes it through a second-factor check and then the port. Sign-in,
// acting context or ownership can change during either wait, so save() takes a snapshot first and
// compares with it after each one. Edits never add a configured module that is not licensed.
OwnerAccessSelection OwnerAccessSelection::withLicensed(const std::string& key, bool on) const {
  OwnerAccessSelection next = *this;
  if (on) {
    next.licensed.insert(key);
  } else {
    next.licensed.erase(key);
    next.configured.erase(key);
  }
  return next;
}

// Turning a key on has an effect only if it is licensed; otherwise an unchanged copy comes back.
// Turning it off needs no licence check. With licensed {a} and configured {}, switching on b
// changes nothing, while switching on a gives configured {a}.
OwnerAccessSelection OwnerAccessSelection::withConfigured(const std::string& key, bool on) const {
  OwnerAccessSelection next = *this;
  if (on && next.licensed.contains(key)) {
    next.configured.insert(key);
  } else if (!on) {
    next.configured.erase(key);
  }
  return next;
}

// The same set serves as licensed and configured, so the rule that configured keys are licensed
// holds at once.
OwnerAccessSelection OwnerAccessSelection::all(const std::set<std::string>& available) {
  return {available, available};
}

// The default is an empty function. save() then leaves verified false and stops before the port,
// so nothing can be saved until an override supplies a real check.
const kit::Provider<OwnerAccessStepUp> organizationOwnerAccessStepUpProvider =
    kit::Provider<OwnerAccessStepUp>([](kit::Ref&) {
      return OwnerAccessStepUp();
    }).named("organizationOwnerAccessStepUpProvider");

namespace {

// The identity of a resolved context that is a platform operator and an active owner of the
// organization; none otherwise.
std::optional<std::string> operatorOwnerOf(const ResolvedPlatformContextState& state,
                                           const OrganizationId& organizationId) {
  // Gives null for every state but the resolved one, so a context that is still loading or has
  // failed counts as no operator-owner.
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  if (resolved == nullptr) return std::nullopt;
  const PlatformContext& context = resolved->context;
  if (!context.identity().systemRoleKeys.contains("platform_owner")) return std::nullopt;
  const auto& memberships = context.memberships();
  // One membership must meet all three conditions. An inactive owner membership here plus an
  // active one in another organization does not qualify, and neither does an empty list.
  const bool owner =
      std::any_of(memberships.begin(), memberships.end(), [&](const OrganizationMembership& m) {
        return m.serviceCompanyId == organizationId && m.isActive && m.role == MembershipRole::owner;
      });
  if (!owner) return std::nullopt;
  return context.identity().id.value();
}

// Holds the record as read; the edits live in the state, so a rebuild with the same key does not
// lose them.
class OwnerAccessEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OwnerAccessEditor(OrganizationOwnerAccess access) : access(std::move(access)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationOwnerAccess access;
};

class OwnerAccessEditorState final : public kit::ui::ConsumerState<OwnerAccessEditor> {
  void initState() override {
    // Copied once when the state is created. Later rebuilds do not reset the selection; a fresh
    // copy of the record's values comes with a new editor under a new key.
    selection_ = {widget().access.licensedModuleKeys, widget().access.configuredModuleKeys};
    enabled_ = widget().access.enabled;
  }

  // What save() was started under. It is filled before the first wait, because reading these
  // values afterwards would only compare the present with itself.
  struct Captured {
    OrganizationOwnerAccess access;
    int authEpoch = 0;
    std::int64_t actingRevision = 0;
    std::string identityId;
  };

  // Still shown, for the same record, under the same sign-in, acting context and operator-owner.
  bool stillCurrent(const Captured& captured) {
    // The mounted check comes first, so the widget and providers are not consulted once the state
    // has left the tree. Comparing the whole record also catches a replaced one.
    if (!mounted() || widget().access != captured.access) return false;
    if (!sessionEpochIsCurrent(ref(), captured.authEpoch)) return false;
    if (ref().read(actingContextCoordinatorProvider)->revision() != captured.actingRevision) return false;
    // Resolved afresh on each call, so an operator who lost the role or the ownership during a
    // wait gives no identity, which never equals the captured string.
    const std::optional<std::string> identity =
        operatorOwnerOf(ref().read(platformContextResolutionStateProvider), captured.access.organizationId);
    return identity == captured.identityId;
  }

  // Ends the busy state without touching an editor that is gone or shows another record. It only
  // ever sets failed_; clearing it is left to the start of the next save.
  void endSaving(const Captured& captured, bool failed) {
    if (!mounted() || widget().access != captured.access) return;
    setState([&] {
      saving_ = false;
      if (failed) failed_ = true;
    });
  }

  kit::Future<void> save() {
    // A second call while one is running returns at once, so one press cannot lead to two step-ups
    // or two writes.
    if (saving_) co_return;
    // The coroutine reaches its members through a plain this pointer. Holding the retained state
    // keeps that pointer valid if the editor is removed during a wait.
    auto self = retain();
    Captured captured{widget().access,
                      ref().read(sessionAuthEpochProvider),
                      ref().read(actingContextCoordinatorProvider)->revision(),
                      {}};
    const std::optional<std::string> identity =
        operatorOwnerOf(ref().read(platformContextResolutionStateProvider), captured.access.organizationId);
    // Leaves before saving_ is set, so there is no busy state to undo.
    if (!std::holds_alternative<PlatformContextResolved>(ref().read(platformContextResolutionStateProvider)))
      co_return;
    captured.identityId = identity.value_or(std::string());
    // Built before the waits, so what is sent is what was on screen at the press. The values are
    // positional, with the configured set ahead of the licensed one, the reverse of
    // OwnerAccessSelection; keep the order when editing.
    OrganizationOwnerAccessChange change{selection_.configured, enabled_, selection_.licensed,
                                         reason_->text()};
    // Makes the rebuild drop the input handlers for the duration of the save and removes the error
    // of an earlier attempt.
    setState([&] {
      saving_ = true;
      failed_ = false;
    });
    const OwnerAccessStepUp stepUp = ref().read(organizationOwnerAccessStepUpProvider);
    bool verified = false;
    bool failed = false;
    try {
      // An empty step-up is not called and leaves verified false, which ends the save just as a
      // declined check does.
      if (stepUp) verified = co_await stepUp(context());
    } catch (...) {
      // Only noted here, because a coroutine cannot wait inside a catch block and the clean-up
      // below is shared with the other outcomes.
      failed = true;
    }
    if (failed || !verified || !stillCurrent(captured)) {
      // A declined check returns to the editor without a message. The error appears only if the
      // step-up threw and the snapshot still holds, so a person who has since signed in does not
      // see another's failure.
      endSaving(captured, failed && stillCurrent(captured));
      co_return;
    }
    auto port = ref().read(organizationOwnerAccessPortProvider);
    try {
      // Passes the record as it was at the press, not the one the widget may hold by now, so the
      // change goes with the revision it was made from.
      co_await port->save(captured.access, std::move(change));
    } catch (...) {
      failed = true;
    }
    // Taken once, before the invalidations below, so that the refresh and the error message rest
    // on the same answer.
    const bool current = stillCurrent(captured);
    if (!failed && current) {
      // The new revision comes with the re-read, which replaces this editor.
      ref().read(invalidateTalvarisModuleAccessSourcesProvider)();
      ref().invalidate(organizationOwnerAccessAdministrationProvider(captured.access.organizationId));
    }
    // A write that finished under a changed context ends quietly: no refresh is asked for and no
    // error is shown.
    endSaving(captured, failed && current);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const AppLocalizations& l10n = AppLocalizations::of(context);
    const OrganizationPeopleStrings strings(l10n);
    const material::ThemeData& theme = material::Theme::of(context);
    const OrganizationOwnerAccess& access = widget().access;
    // While a save runs, the switch, select-all, checkbox, retry and save handlers stay empty and
    // the text field is disabled, so the screen keeps matching the change being sent.
    const bool editable = !saving_;
    WidgetList column{
        make<kit::ui::Text>(std::string(strings.ownerAccessHint()),
                            kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}),
        kit::ui::SizedBox::ofHeight(8),
        kit::ui::keyed<kit::ui::Text>(
            kit::ui::Key("owner-access-status"),
            std::string(strings.ownerAccessStatus()) + ": " +
                std::string(access.active ? strings.ownerAccessActive() : strings.ownerAccessInactive()) +
                " · " + std::to_string(access.revision),
            kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
    std::function<void(bool)> toggle;
    if (editable) toggle = [this](bool on) { setState([&] { enabled_ = on; }); };
    column.push_back(kit::ui::keyed<material::SwitchListTile>(
        kit::ui::Key("owner-access-enabled"), std::string(strings.ownerAccessEnabled()),
        material::SwitchOptions{.value = enabled_,
                                .onChanged = std::move(toggle),
                                .semanticsIdentifier = "owner-access-enabled"}));
    std::function<void()> selectAll;
    if (editable) {
      // Only changes the local selection; nothing is written until the save button is pressed.
      // With three modules available, all three become licensed and configured, and the access
      // itself is switched on.
      selectAll = [this] {
        setState([&] {
          selection_ = OwnerAccessSelection::all(widget().access.availableModuleKeys);
          enabled_ = true;
        });
      };
    }
    column.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key("owner-access-select-all"), std::string(strings.ownerAccessSelectAll()),
            material::ButtonOptions{.onPressed = std::move(selectAll),
                                    .semanticsIdentifier = "owner-access-select-all"}),
        kit::ui::Alignment::centerLeft()));
    column.push_back(kit::ui::SizedBox::ofHeight(8));
    column.push_back(make<kit::ui::Text>(
        std::string(strings.ownerAccessLicensed()) + " / " + std::string(strings.ownerAccessConfigured()),
        kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    // std::set keeps the keys in ascending text order.
    for (const std::string& key : access.availableModuleKeys) column.push_back(moduleRow(l10n, strings, key));
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    // The empty setState in onChanged is needed although the controller already holds the text: it
    // rebuilds the editor, and that is when the save button gets or loses its handler.
    column.push_back(kit::ui::keyed<material::TextField>(
        kit::ui::Key("owner-access-reason"),
        material::TextFieldOptions{
            .controller = reason_,
            .decoration = material::InputDecoration{.labelText = std::string(strings.ownerAccessReason())},
            .enabled = editable,
            .maxLines = 3,
            .minLines = 2,
            .maxLength = 500,
            .onChanged = [this](const std::string&) { setState(); },
            .semanticsIdentifier = "owner-access-reason"}));
    if (failed_) {
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      std::function<void()> retry;
      if (editable) {
        // Re-reads the record rather than sending the change again. If the re-read brings another
        // revision, the section's key changes and a fresh editor takes over; with the same one the
        // selections remain.
        retry = [this] {
          ref().invalidate(organizationOwnerAccessAdministrationProvider(widget().access.organizationId));
        };
      }
      column.push_back(kit::ui::SizedBox::ofHeight(8));
      column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("owner-access-error"),
                                                     std::string(strings.ownerAccessSaveFailed()),
                                                     kit::ui::TextOptions{.style = error}));
      column.push_back(
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   kit::ui::Key("owner-access-save-retry"), std::string(strings.retry()),
                                   material::ButtonOptions{.onPressed = std::move(retry),
                                                           .semanticsIdentifier = "owner-access-save-retry"}),
                               kit::ui::Alignment::centerLeft()));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    std::function<void()> press;
    // A reason is required: one made only of spaces trims to nothing and leaves the button without
    // a handler. The save is spawned because a press handler cannot wait for it; what the step-up
    // or the port throws is caught inside save().
    if (editable && !kit::text::trim(reason_->text()).empty()) press = [this] { kit::spawn(save()); };
    column.push_back(
        make<kit::ui::Align>(kit::ui::keyed<material::FilledButton>(
                                 kit::ui::Key("owner-access-save"),
                                 std::string(saving_ ? strings.saving() : strings.ownerAccessSave()),
                                 material::ButtonOptions{.onPressed = std::move(press),
                                                         .semanticsIdentifier = "owner-access-save"}),
                             kit::ui::Alignment::centerRight()));
    return make<kit::ui::Column>(
        std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Builds one module's pair of checkboxes from the current selection. The handlers replace
  // selection_ with the result of the with functions, so the licence rule is applied there and not
  // repeated in the row.
  WidgetPtr moduleRow(const AppLocalizations& l10n, const OrganizationPeopleStrings& strings,
                      const std::string& key) {
    const bool editable = !saving_;
    const bool licensed = selection_.licensed.contains(key);
    const std::string name = resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(key));
    std::function<void(std::optional<bool>)> license;
    std::function<void(std::optional<bool>)> configure;
    if (editable) {
      license = [this, key](std::optional<bool> on) {
        setState([&] { selection_ = selection_.withLicensed(key, on.value_or(false)); });
      };
      // The configured box reacts only for a licensed module. Ticking the licence rebuilds the row
      // and gives the box its handler; unticking it clears the box and takes the handler away.
      if (licensed) {
        configure = [this, key](std::optional<bool> on) {
          setState([&] { selection_ = selection_.withConfigured(key, on.value_or(false)); });
        };
      }
    }
    // The checkbox has no text of its own, so the label with the module name is attached for
    // assistive technology. Without it the two boxes in a row could not be told apart by ear.
    auto box = [](std::string label, material::CheckboxOptions options) {
      return make<kit::ui::Semantics>(kit::ui::SemanticsProperties{.label = std::move(label)},
                                      make<material::Checkbox>(std::move(options)));
    };
    return make<kit::ui::Row>(
        WidgetList{box(name + ": " + std::string(strings.ownerAccessLicensed()),
                       material::CheckboxOptions{.value = licensed,
                                                 .onChanged = std::move(license),
                                                 .semanticsIdentifier = "owner-access-licensed-" + key}),
                   box(name + ": " + std::string(strings.ownerAccessConfigured()),
                       material::CheckboxOptions{.value = selection_.configured.contains(key),
                                                 .onChanged = std::move(configure),
                                                 .semanticsIdentifier = "owner-access-configured-" + key}),
                   kit::ui::SizedBox::ofWidth(8),
                   make<kit::ui::Expanded>(
                       kit::ui::keyed<kit::ui::Text>(kit::ui::Key("owner-access-module-" + key), name))},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center});
  }

  // The unsaved edits. They differ from the record until a save succeeds and the re-read brings a
  // new editor.
  OwnerAccessSelection selection_;
  bool enabled_ = false;
  // True from just before the step-up until endSaving(), covering both waits.
  bool saving_ = false;
  bool failed_ = false;
  std::shared_ptr<kit::ui::TextEditingController> reason_ =
      std::make_shared<kit::ui::TextEditingController>();
};

std::unique_ptr<kit::ui::StateBase> OwnerAccessEditor::createState() const {
  return std::make_unique<OwnerAccessEditorState>();
}

}  // namespace

WidgetPtr OrganizationOwnerAccessSection::build(kit::ui::BuildContext& context,
                                                kit::ui::WidgetRef& ref) const {
  // Watched rather than read, so the section appears or disappears when the sign-in or the
  // memberships change.
  const ResolvedPlatformContextState& state = ref.watch(platformContextResolutionStateProvider);
  // Returns before the access record is watched, so for anyone else this section does not request
  // it.
  if (!operatorOwnerOf(state, organizationId)) return kit::ui::SizedBox::shrink();
  const OrganizationPeopleStrings strings = OrganizationPeopleStrings::of(context);
  const auto& read = ref.watch(organizationOwnerAccessAdministrationProvider(organizationId));
  WidgetPtr body;
  // An available value takes precedence over an error. For organization o1 at revision 7 with
  // configuration version v3 the editor's key is o1:7:v3; revision 8 gives o1:8:v3, and the local
  // selection starts again from the new record.
  if (read.hasValue()) {
    const OrganizationOwnerAccess& access = read.requireValue();
    // A new revision or configuration version starts a fresh editor; the same one keeps the selections.
    body = kit::ui::keyed<OwnerAccessEditor>(
        kit::ui::Key(access.organizationId.value() + ":" + std::to_string(access.revision) + ":" +
                     access.configurationVersion),
        access);
  } else if (read.hasError()) {
    // Copied for the retry handler, which runs after this build and should not depend on the
    // widget still existing.
    const OrganizationId id = organizationId;
    body = make<kit::ui::Column>(
        WidgetList{
            kit::ui::keyed<kit::ui::Text>(kit::ui::Key("owner-access-load-failed"),
                                          std::string(strings.ownerAccessLoadFailed())),
            make<material::TextButton>(
                std::string(strings.retry()),
                material::ButtonOptions{
                    .onPressed = [&ref,
                                  id] { ref.invalidate(organizationOwnerAccessAdministrationProvider(id)); },
                    .semanticsIdentifier = "owner-access-retry"})},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  } else {
    // Neither a value nor an error yet means the first read is still under way.
    body =
        make<kit::ui::Center>(make<kit::ui::SizedBox>(24, 24, make<material::CircularProgressIndicator>()));
  }
  return kit::ui::keyed<shared::controls::SectionCard>(
      kit::ui::Key("owner-access-section"), std::string(strings.ownerAccessTitle()), "verified_user", body);
}

}  // namespace talvaris::organization_people
