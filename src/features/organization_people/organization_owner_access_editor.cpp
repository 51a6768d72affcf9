// The owner-access editor.
#include "src/features/organization_people/organization_owner_access_editor.h"

#include <optional>

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/module_display_names.h"
#include "src/l10n/organization_people_strings.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris {

using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;

// Edits one organization's owner access as a draft kept beside the record it came from. build
// watches the provider, adopt copies a new record into the draft, and form draws controls that
// change only the draft. save sends the draft together with its record and, on success,
// invalidates the provider, so the fresh record comes back through build. The selection functions
// return changed copies and keep the configured keys within the licensed ones.
OwnerAccessSelection OwnerAccessSelection::withLicensed(const std::string& key, bool on) const {
  OwnerAccessSelection next = *this;
  if (on) {
    next.licensed.insert(key);
  } else {
    next.licensed.erase(key);
    // Without this a key could stay configured with no license. With customers and devices in both
    // sets, unlicensing devices leaves customers in both; licensing devices again does not
    // configure it.
    next.configured.erase(key);
  }
  return next;
}

// Switching on a key that is not licensed returns an unchanged copy, while switching off works for
// any key, present or not.
OwnerAccessSelection OwnerAccessSelection::withConfigured(const std::string& key, bool on) const {
  OwnerAccessSelection next = *this;
  if (on && next.licensed.contains(key)) {
    next.configured.insert(key);
  } else if (!on) {
    next.configured.erase(key);
  }
  return next;
}

namespace {

// Counts UTF-16 units after trimming: spaces alone give 0 and fail, and a character outside the
// basic plane, such as an emoji, counts as 2 of the 500.
bool reasonFits(const std::string& reason) {
  const std::size_t length = kit::text::utf16Length(kit::text::trim(reason));
  return length >= 1 && length <= 500;
}

class OrganizationOwnerAccessEditorState final
    : public kit::ui::ConsumerState<OrganizationOwnerAccessEditor> {
  // Runs during build, so it sets the fields without setState; the form drawn right after reads
  // them.
  void adopt(const OrganizationOwnerAccess& access) {
    // Every toggle rebuilds and comes through here again. Returning early for the same revision
    // keeps the draft: a box ticked at revision 4 survives until a record with another revision or
    // organization replaces it.
    if (loaded_ && loaded_->revision == access.revision && loaded_->organizationId == access.organizationId)
      return;
    loaded_ = access;
    selection_ = {access.licensedModuleKeys, access.configuredModuleKeys};
    enabled_ = access.enabled;
    failed_ = false;
  }

  kit::Future<void> save() {
    // Stops a second save while one is running, and a save before any record was read.
    if (saving_ || !loaded_) co_return;
    // Held for the coroutine's whole run, because members are used again after the await.
    auto self = retain();
    // A copy, since a rebuild during the await may adopt another record; the request stays tied to
    // the one the draft was made from.
    const OrganizationOwnerAccess access = *loaded_;
    // Filled by position, configured before licensed. Both are sets of strings, so swapping them
    // would still compile.
    OrganizationOwnerAccessChange change{selection_.configured, enabled_, selection_.licensed,
                                         reason_->text()};
    setState([&] {
      saving_ = true;
      failed_ = false;
    });
    auto port = ref().read(organizationOwnerAccessPortProvider);
    // The outcome is carried out of the try block as a flag. Any exception becomes the error line
    // in the form and goes no further, as the button spawns this coroutine and nobody awaits it.
    bool saved = false;
    try {
      co_await port->save(access, std::move(change));
      saved = true;
    } catch (...) {
      saved = false;
    }
    // The editor may have left the tree during the await; setState and context() must not be used
    // then.
    if (!mounted()) co_return;
    setState([&] {
      saving_ = false;
      failed_ = !saved;
    });
    if (saved) {
      // An empty reason disables the button again, so the next change needs a reason of its own.
      // After a failure the text and the draft stay for another try.
      reason_->setText("");
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(OrganizationPeopleStrings::of(context()).ownerAccessSaved())});
      // Makes the watched provider read again, so the form moves to the saved record and its
      // revision.
      ref().invalidate(organizationOwnerAccessAdministrationProvider(widget().organizationId));
    }
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const AppLocalizations& l10n = AppLocalizations::of(context);
    const OrganizationPeopleStrings strings(l10n);
    const material::ThemeData& theme = material::Theme::of(context);
    const auto& read = ref().watch(organizationOwnerAccessAdministrationProvider(widget().organizationId));
    WidgetPtr body;
    // Checked before the error, so a read that carries both a value and an error keeps showing the
    // form.
    if (read.hasValue()) {
      // Must come before form, which dereferences loaded_.
      adopt(read.requireValue());
      body = form(context, strings, l10n, theme);
    } else if (read.hasError()) {
      const std::string id = widget().organizationId;
      body = make<kit::ui::Column>(
          WidgetList{
              make<kit::ui::Text>(std::string(strings.ownerAccessLoadFailed())),
              make<material::TextButton>(
                  std::string(strings.retry()),
                  material::ButtonOptions{
                      .onPressed =
                          [this, id] { ref().invalidate(organizationOwnerAccessAdministrationProvider(id)); },
                      .semanticsIdentifier = "owner-access-retry"})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    } else {
      // Neither a value nor an error yet: the first read is still running.
      body = make<kit::ui::SizedBox>(24, 24, make<material::CircularProgressIndicator>());
    }
    return kit::ui::keyed<shared::controls::SectionCard>(kit::ui::Key("owner-access-editor"),
                                                         std::string(strings.ownerAccessTitle()),
                                                         "admin_panel_settings", body);
  }

  // Needs loaded_ to be set. Controls are locked by leaving their callbacks empty, so each
  // callback below is assigned only when its control may be used.
  WidgetPtr form(kit::ui::BuildContext&, const OrganizationPeopleStrings& strings,
                 const AppLocalizations& l10n, const material::ThemeData& theme) {
    const OrganizationOwnerAccess& access = *loaded_;
    const bool editable = !saving_;
    WidgetList column{kit::ui::keyed<kit::ui::Text>(
        kit::ui::Key("owner-access-status"),
        std::string(access.active ? strings.ownerAccessActive() : strings.ownerAccessInactive()),
        kit::ui::TextOptions{.style = theme.textTheme.bodyMedium})};
    std::function<void(bool)> toggle;
    if (editable) toggle = [this](bool on) { setState([&] { enabled_ = on; }); };
    column.push_back(kit::ui::keyed<material::SwitchListTile>(
        kit::ui::Key("owner-access-enabled"), std::string(strings.ownerAccessEnabled()),
        material::SwitchOptions{.value = enabled_,
                                .onChanged = std::move(toggle),
                                .semanticsIdentifier = "owner-access-enabled"}));
    // Rows follow the available keys. A licensed key that is not available gets no row, but it
    // stays in the draft and is sent with it.
    for (const std::string& key : access.availableModuleKeys) {
      const bool licensed = selection_.licensed.contains(key);
      std::function<void(std::optional<bool>)> license;
      std::function<void(std::optional<bool>)> configure;
      if (editable) {
        license = [this, key](std::optional<bool> on) {
          // The checkbox reports an optional value; none counts as off.
          setState([&] { selection_ = selection_.withLicensed(key, on.value_or(false)); });
        };
        // The second box works only for a licensed module, the same rule withConfigured applies to
        // the draft.
        if (licensed) {
          configure = [this, key](std::optional<bool> on) {
            setState([&] { selection_ = selection_.withConfigured(key, on.value_or(false)); });
          };
        }
      }
      // Both boxes have a fixed width and the name takes the rest, so they line up from row to
      // row. The module key makes each box's key unique, as in owner-access-licensed-devices.
      column.push_back(make<kit::ui::Row>(
          WidgetList{
              make<kit::ui::Expanded>(
                  make<kit::ui::Text>(resolveModuleDisplayName(l10n, displayNameKeyForModuleKey(key)),
                                      kit::ui::TextOptions{.style = theme.textTheme.titleSmall})),
              make<kit::ui::SizedBox>(
                  270, 56,
                  kit::ui::keyed<material::CheckboxListTile>(
                      kit::ui::Key("owner-access-licensed-" + key),
                      std::string(strings.ownerAccessLicensed()),
                      material::CheckboxOptions{.value = licensed,
                                                .onChanged = std::move(license),
                                                .semanticsIdentifier = "owner-access-licensed-" + key})),
              make<kit::ui::SizedBox>(
                  270, 56,
                  kit::ui::keyed<material::CheckboxListTile>(
                      kit::ui::Key("owner-access-configured-" + key),
                      std::string(strings.ownerAccessConfigured()),
                      material::CheckboxOptions{.value = selection_.configured.contains(key),
                                                .onChanged = std::move(configure),
                                                .semanticsIdentifier = "owner-access-configured-" + key}))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center}));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    const bool fits = reasonFits(reason_->text());
    // The controller already holds the text; the bare setState in onChanged only rebuilds, so that
    // the length check and the save button follow the typing.
    column.push_back(kit::ui::keyed<material::TextField>(
        kit::ui::Key("owner-access-reason"),
        material::TextFieldOptions{
            .controller = reason_,
            .decoration =
                material::InputDecoration{.labelText = std::string(strings.ownerAccessReason()),
                                          .helperText = std::string(strings.ownerAccessReasonRequired())},
            .enabled = editable,
            .maxLines = 3,
            .minLines = 2,
            .onChanged = [this](const std::string&) { setState(); },
            .semanticsIdentifier = "owner-access-reason"}));
    // Stays until the next save starts or another record is adopted.
    if (failed_) {
      column.push_back(kit::ui::SizedBox::ofHeight(8));
      column.push_back(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("owner-access-error"), std::string(strings.ownerAccessSaveFailed()),
          kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(12));
    std::function<void()> press;
    // Set only when no save is running and the reason fits. The callback returns nothing, so the
    // coroutine is spawned.
    if (editable && fits) press = [this] { kit::spawn(save()); };
    column.push_back(
        make<kit::ui::Align>(kit::ui::keyed<material::FilledButton>(
                                 kit::ui::Key("owner-access-save"), std::string(strings.ownerAccessSave()),
                                 material::ButtonOptions{.onPressed = std::move(press),
                                                         .loading = saving_,
                                                         .semanticsIdentifier = "owner-access-save"}),
                             kit::ui::Alignment::centerRight()));
    return make<kit::ui::Column>(
        std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // The record the draft was made from, empty until the first read succeeds; a save is sent
  // against it.
  std::optional<OrganizationOwnerAccess> loaded_;
  // The draft of both key sets, with enabled_ as its third part; a rebuild alone does not reset
  // them.
  OwnerAccessSelection selection_;
  bool enabled_ = false;
  bool saving_ = false;
  bool failed_ = false;
  std::shared_ptr<kit::ui::TextEditingController> reason_ =
      std::make_shared<kit::ui::TextEditingController>();
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationOwnerAccessEditor::createState() const {
  return std::make_unique<OrganizationOwnerAccessEditorState>();
}

}  // namespace talvaris
