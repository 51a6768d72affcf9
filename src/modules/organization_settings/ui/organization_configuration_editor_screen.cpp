// The configuration editor's screen.
#include "src/modules/organization_settings/ui/organization_configuration_editor_screen.h"

#include <algorithm>
#include <type_traits>
#include "kit/async/helpers.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/l10n/app_localizations.h"
#include "src/organizations/configuration/organization_configuration_editor.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/configuration/texts/organization_configuration_strings.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::organization_settings {

using namespace kit::ui::widget_names;
using Status = OrganizationConfigurationEditorStatus;
using FailureKind = OrganizationConfigurationEditorFailureKind;

namespace {

// Renders one organization's configuration editing as a card whose content is read anew from a
// shared editor object on each build. The state creates that editor in initState and starts the
// first load. Taps change the editor's drafts inside setState, and the next build turns the result
// into module rows, a preview card, a message and buttons. Loading, reloading and applying are
// coroutines that rebuild once at the start and once after the wait, so progress and outcome both
// show. The helper here turns a failure kind into its text, with the general "unavailable" text as
// the fallback.
std::string_view failureText(const OrganizationConfigurationStrings& strings, FailureKind kind) {
  switch (kind) {
    case FailureKind::versionConflict:
      return strings.versionConflict();
    case FailureKind::invalidDraft:
      return strings.invalidDraft();
    case FailureKind::commercialConfigurationIsImmutable:
      return strings.commercialImmutable();
    case FailureKind::unavailable:
      break;
  }
  return strings.unavailable();
}

// Keeps no copy of drafts, status or failure. Whatever a handler changes must go through editor_
// and be followed by setState, or the screen keeps showing the previous build.
class OrganizationConfigurationEditorScreenState final
    : public kit::ui::ConsumerState<OrganizationConfigurationEditorScreen> {
 public:
  void initState() override {
    // The editor must exist before selectOrganization is called and before the first build,
    // because build dereferences editor_ without a null check. The command is taken with read, not
    // watch, since initState runs once and has nothing to rebuild.
    editor_ = OrganizationConfigurationEditor::create(ref().read(organizationConfigurationCommandProvider),
                                                      widget().actor);
    kit::spawn(run(editor_->selectOrganization(widget().organizationId)));
  }

  // Builds the column from top to bottom: title, version line, progress, module rows with the
  // preview, message, buttons. The parts depend on separate editor fields, so a busy bar or a
  // failure can stand above or below rows that are still shown from an earlier read.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OrganizationConfigurationStrings strings = OrganizationConfigurationStrings::of(context);
    const AppLocalizations& l10n = AppLocalizations::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // Captures the localizations by reference, so it is valid for this build only. Pass it to
    // helpers that run within the build, and do not store it in a callback.
    auto nameOf = [&l10n](const std::string& key) {
      return resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(key));
    };
    // A copy, because the theme is shared and const; only this title gets the heavier weight.
    kit::ui::TextStyle titleStyle = theme.textTheme.titleLarge;
    titleStyle.fontWeight = 700;
    WidgetList column{
        make<kit::ui::Text>(std::string(strings.title()), kit::ui::TextOptions{.style = titleStyle})};
    const auto& read = editor_->read();
    // An organization without a name is shown by its id. The version follows on the same line, so
    // a user can tell which configuration the drafts are based on.
    if (read) {
      column.push_back(kit::ui::SizedBox::ofHeight(4));
      column.push_back(make<kit::ui::Text>(
          (read->organizationName().empty() ? read->organizationId().value() : read->organizationName()) +
              " · " + strings.version(read->configurationVersion()),
          kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    }
    const Status status = editor_->status();
    // Both waiting states share one bar. The extra loading text needs an absent read as well, so a
    // reload that still has a read keeps its rows without the text.
    if (status == Status::loading || status == Status::applying) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("configuration-busy")));
      if (status == Status::loading && !read) {
        column.push_back(kit::ui::SizedBox::ofHeight(8));
        column.push_back(make<kit::ui::Text>(std::string(strings.loading())));
      }
    }
    if (!editor_->organizationId()) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(make<kit::ui::Text>(std::string(strings.noOrganization())));
    }
    // Rows need a read, and the preview card is nested under the same condition, so a preview is
    // not drawn without the modules it refers to.
    if (read) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      for (const OrganizationEnvironmentModuleState& module : read->modules()) {
        column.push_back(moduleRow(context, strings, module, nameOf(module.moduleKey)));
      }
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      if (const auto& preview = editor_->preview())
        column.push_back(previewCard(context, strings, *preview, nameOf));
    }
    // Failure and success share the key "configuration-message" and exclude each other through the
    // else branch, so at most one message with that key is in the column. A failure wins over the
    // success status.
    if (const auto& failure = editor_->failure()) {
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("configuration-message"),
                                                     std::string(failureText(strings, failure->kind)),
                                                     kit::ui::TextOptions{.style = error}));
    } else if (status == Status::success) {
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("configuration-message"), std::string(strings.saved())));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(16));
    // Added outside all conditions, so the reload button is in the column even when there is no
    // read or a failure is shown.
    column.push_back(actions(strings));
    return kit::ui::keyed<shared::controls::AppCard>(
        kit::ui::Key("configuration-editor"),
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

 private:
  // Builds one row from three sources: the configured draft decides the checkbox, the preference
  // draft or the read decides the switch, and the editor's canEdit methods decide which of the two
  // reacts.
  WidgetPtr moduleRow(kit::ui::BuildContext& context, const OrganizationConfigurationStrings& strings,
                      const OrganizationEnvironmentModuleState& module, const std::string& name) {
    const material::ThemeData& theme = material::Theme::of(context);
    // Copied because the tap handlers below run after this build has ended and capture the key by
    // value; the module reference is not meant to last that long.
    const std::string key = module.moduleKey;
    const bool configured = editor_->configuredModulesDraft().contains(key);
    // The draft holds an entry only where there is something to override, so a missing entry means
    // "as read". With true in the read and false drafted the switch shows off; without an entry it
    // shows on.
    const auto drafted = editor_->preferenceDraft().find(key);
    const bool preferenceOn =
        drafted != editor_->preferenceDraft().end() ? drafted->second : module.preferenceEnabled;
    // Stays empty unless editing is allowed. An empty callback is what disables the checkbox, and
    // the switch below follows the same rule.
    std::function<void(std::optional<bool>)> onConfigured;
    if (editor_->canEditConfiguredModules()) {
      // The new value from the checkbox is ignored: the editor flips the key in its own draft, and
      // the next build takes the checkbox value from there. No preview is made here; that waits
      // for the preview button.
      onConfigured = [this, key](std::optional<bool>) {
        setState([this, &key] { editor_->toggleConfiguredModule(key); });
      };
    }
    std::function<void(bool)> onPreference;
    if (editor_->canEditPreferences()) {
      onPreference = [this, key](bool on) {
        // The draft is set first because the preview is made from it. Both happen in one setState,
        // so the rebuild shows the moved switch together with its preview. The returned preview is
        // dropped since build reads it from the editor.
        setState([this, &key, on] {
          editor_->setModulePreference(on, key);
          (void)editor_->previewModulePreference(key);
        });
      };
    }
    return kit::ui::keyed<kit::ui::Row>(
        kit::ui::Key("configuration-module-" + key),
        WidgetList{make<kit::ui::Expanded>(
                       make<kit::ui::Text>(name, kit::ui::TextOptions{.style = theme.textTheme.titleSmall})),
                   make<kit::ui::Text>(std::string(strings.configured())),
                   kit::ui::keyed<material::Checkbox>(
                       kit::ui::Key("configuration-configured-" + key),
                       material::CheckboxOptions{.value = configured, .onChanged = onConfigured}),
                   kit::ui::SizedBox::ofWidth(16), make<kit::ui::Text>(std::string(strings.preference())),
                   kit::ui::SizedBox::ofWidth(8),
                   kit::ui::keyed<material::Switch>(
                       kit::ui::Key("configuration-preference-" + key),
                       material::SwitchOptions{.value = preferenceOn, .onChanged = onPreference})},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center});
  }

  // Lists what the drafted change does, leaving out the parts that do not apply, so a preference
  // change and a set change can share one card.
  WidgetPtr previewCard(kit::ui::BuildContext& context, const OrganizationConfigurationStrings& strings,
                        const OrganizationConfigurationPreview& preview,
                        const std::function<std::string(const std::string&)>& nameOf) {
    const material::ThemeData& theme = material::Theme::of(context);
    // Sorts by display name and not by key, so the order fits what the user reads. Names "B" and
    // "A" become "A, B", and an empty set gives an empty string.
    auto names = [&nameOf](const auto& keys) {
      std::vector<std::string> list;
      for (const auto& key : keys) {
        // The key sets differ in element type: some hold plain strings, others a key type with
        // value(). The choice has to be made at compile time, because std::string has no value()
        // and an ordinary if would not compile.
        if constexpr (std::is_same_v<std::decay_t<decltype(key)>, std::string>) {
          list.push_back(nameOf(key));
        } else {
          list.push_back(nameOf(key.value()));
        }
      }
      std::sort(list.begin(), list.end());
      std::string joined;
      for (const std::string& n : list) joined += (joined.empty() ? "" : ", ") + n;
      return joined;
    };
    WidgetList lines{
        make<kit::ui::Text>(std::string(preview.isValid() ? strings.changeReady() : strings.changeInvalid()),
                            kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
    auto line = [&lines](std::string_view label, const std::string& value) {
      // An empty value drops the label and the gap above it, so callers can pass every set without
      // checking it first.
      if (value.empty()) return;
      lines.push_back(kit::ui::SizedBox::ofHeight(4));
      lines.push_back(make<kit::ui::Text>(std::string(label) + ": " + value));
    };
    line(strings.added(), names(preview.addedModuleKeys));
    line(strings.removed(), names(preview.removedModuleKeys));
    line(strings.missing(), names(preview.missingMandatoryDependencies));
    // The second condition asks whether afterPreference is present, not whether it is true. A
    // preference being turned off holds false, passes the check and gets the cross.
    if (preview.moduleKey && preview.afterPreference) {
      line(strings.preference(), nameOf(*preview.moduleKey) + (*preview.afterPreference ? " ✓" : " ✕"));
    }
    return kit::ui::keyed<kit::ui::Container>(
        kit::ui::Key("configuration-preview"),
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(12),
            .decoration = kit::ui::BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest,
                                                 .borderRadius = kit::ui::BorderRadius::circular(8)}},
        make<kit::ui::Column>(std::move(lines),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

  // Decides per button whether it exists and whether it reacts: reload and apply stay visible but
  // disabled, while the set preview is left out for an actor who may not edit the set.
  WidgetPtr actions(const OrganizationConfigurationStrings& strings) {
    const Status status = editor_->status();
    const bool busy = status == Status::loading || status == Status::applying;
    // Reload is blocked while a load or an apply runs, and without an organization there is
    // nothing to read again.
    WidgetList buttons{kit::ui::keyed<material::OutlinedButton>(
        kit::ui::Key("configuration-reload"), std::string(strings.reload()),
        material::ButtonOptions{.onPressed = busy || !editor_->organizationId()
                                                 ? std::function<void()>()
                                                 : [this] { kit::spawn(run(editor_->reload())); }})};
    if (editor_->canEditConfiguredModules()) {
      buttons.push_back(kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("configuration-preview-set"), std::string(strings.previewSet()),
          material::ButtonOptions{
              .onPressed = [this] { setState([this] { (void)editor_->previewConfiguredModules(); }); }}));
    }
    // The label follows the status, while canApply alone decides whether a tap does anything. The
    // empty function in the other branch disables the button.
    buttons.push_back(kit::ui::keyed<material::FilledButton>(
        kit::ui::Key("configuration-apply"),
        std::string(status == Status::applying ? strings.applying() : strings.apply()),
        material::ButtonOptions{.onPressed = editor_->canApply()
                                                 ? std::function<void()>([this] { kit::spawn(apply()); })
                                                 : std::function<void()>()}));
    return make<kit::ui::Wrap>(
        std::move(buttons),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center});
  }

  // Shows the editor's new state once the operation settles (and its start at once).
  kit::Future<void> run(kit::Future<void> operation) {
    // Keeps this state object alive while the coroutine is suspended. Being alive is not the same
    // as being on screen, so mounted() is still checked before each setState.
    auto self = retain();
    if (mounted()) setState();
    co_await operation;
    if (mounted()) setState();
  }

  // Like run, but it starts the operation itself: applyPreview is called before the first
  // setState, so that rebuild already reflects what the call changed in the editor. The result is
  // dropped because build reads status and failure.
  kit::Future<void> apply() {
    auto self = retain();
    kit::Future<OrganizationConfigurationEditorApplyResult> applying = editor_->applyPreview();
    setState();
    (void)co_await applying;
    if (mounted()) setState();
  }

  // Set once in initState and not replaced afterwards, so handlers and coroutines of this state
  // all work on the same drafts.
  std::shared_ptr<OrganizationConfigurationEditor> editor_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationConfigurationEditorScreen::createState() const {
  return std::make_unique<OrganizationConfigurationEditorScreenState>();
}

}  // namespace talvaris::organization_settings
