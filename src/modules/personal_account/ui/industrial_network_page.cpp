// The industrial network page: customer portals, the paged directory, the join and withdraw dialogs.
#include "src/modules/personal_account/ui/industrial_network_page.h"

#include "kit/async/helpers.h"
#include "kit/state/page_cursor.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/personal_account/ui/personal_account_shell.h"

#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;

// Loads the company directory one cursor at a time and builds the page and its two dialogs around
// it. NetworkPageState draws from two watched sources, the person's organization options and the
// listings at pages_.at(), and keeps owned_ from the last build for its handlers. Join and
// withdraw both capture the session epoch, await a dialog and end in saveListing, which checks the
// epoch and the ownership again before it calls the directory. A success drops the loaded pages
// and restarts paging; a failure shows a snack bar.
const kit::FutureProvider<std::vector<IndustrialNetworkListing>>::Family<std::optional<OrganizationId>>
    industrialNetworkListingsProvider =
        kit::FutureProvider<std::vector<IndustrialNetworkListing>>::family<std::optional<OrganizationId>>(
            [](kit::Ref& ref, const std::optional<OrganizationId>& cursor)
                -> kit::Future<std::vector<IndustrialNetworkListing>> {
              (void)ref.watch(sessionAuthEpochProvider);
              // Both watches come before the early return, so a load that failed for want of a
              // user still depends on the epoch and the user and runs again when either changes.
              const std::optional<AppUser> user = ref.watch(currentUserProvider);
              if (!user) {
                return kit::Future<std::vector<IndustrialNetworkListing>>::failed(
                    std::make_exception_ptr(kit::StateError("Active identity required")));
              }
              return ref.read(industrialNetworkDirectoryProvider)->list(cursor);
            })
            .named("industrialNetworkListingsProvider")
            .autoDispose();

// Keeps the order of options, because the join dialog preselects the front of this list. The role
// must be exactly owner, so an active member of an available organization gets neither the join
// button nor a withdraw button.
std::vector<ActiveOrganizationSelectorOption> industrialNetworkOwnedOrganizations(
    const std::vector<ActiveOrganizationSelectorOption>& options) {
  std::vector<ActiveOrganizationSelectorOption> owned;
  for (const ActiveOrganizationSelectorOption& option : options) {
    if (option.organization.isAvailable && option.membership.isActive &&
        option.membership.role == MembershipRole::owner)
      owned.push_back(option);
  }
  return owned;
}

std::vector<ActiveOrganizationSelectorOption> industrialNetworkPortalOrganizations(
    const std::vector<ActiveOrganizationSelectorOption>& options) {
  std::vector<ActiveOrganizationSelectorOption> portals;
  for (const ActiveOrganizationSelectorOption& option : options) {
    if (!option.organization.isAvailable || !option.membership.isActive ||
        option.membership.role != MembershipRole::customer)
      continue;
    // A customer membership without an access scope is left out even when it is active and its
    // organization is available.
    if (option.membership.accessScope) portals.push_back(option);
  }
  return portals;
}

// Counts code points, not bytes, and trims nothing itself: four spaces passed in as they are would
// count as 4 and be accepted, so callers trim first. One ż is two bytes in UTF-8 but one code
// point and is refused; 80 of them pass and 81 do not.
bool isValidIndustrialNetworkCategory(const std::string& trimmed) {
  const std::size_t length = kit::text::codePointLength(trimmed);
  return length >= 2 && length <= 80;
}

namespace {

// Must equal the upper bound in isValidIndustrialNetworkCategory: a higher limit would let in text
// the validator then refuses, a lower one would keep valid categories from being typed.
constexpr std::size_t kCategoryMaxCodePoints = 80;

// Picks one of three results for an edit. With limit 80, a text of up to 80 code points passes as
// it is. A letter typed into a field that already holds 80 gives the old value back, so typing in
// the middle does not push the last letter off. A paste of 100 into an empty field is cut to its
// first 80.
TextInputFormatter codePointLimit(std::size_t limit) {
  return [limit](const TextEditingValue& oldValue, const TextEditingValue& value) {
    if (kit::text::codePointLength(value.text) <= limit) return value;
    if (kit::text::codePointLength(oldValue.text) == limit) return oldValue;
    TextEditingValue out;
    out.text = kit::text::truncateCodePoints(value.text, limit);
    // Both selection ends move to the end of the cut text, since the offsets that came with the
    // longer text may lie past it. size() counts bytes, so 80 times ż gives 160.
    out.selectionBase = out.selectionExtent = static_cast<int>(out.text.size());
    return out;
  };
}

class JoinNetworkDialogState final : public State<IndustrialNetworkJoinDialog> {
 public:
  void initState() override {
    // front() on an empty vector is undefined, hence the test. With no owned organization the id
    // stays empty and confirm returns without closing the dialog.
    if (!widget().owned.empty()) organizationId_ = widget().owned.front().organization.organizationId;
  }
  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    std::vector<DropdownMenuItem<OrganizationId>> items;
    for (const ActiveOrganizationSelectorOption& option : widget().owned)
      items.push_back({option.organization.organizationId, option.organization.organizationName});
    WidgetPtr form = make<Form>(
        make<Column>(
            WidgetList{
                keyed<DropdownButton<OrganizationId>>(
                    Key("network-organization"),
                    DropdownOptions<OrganizationId>{
                        .items = std::move(items),
                        .value = organizationId_,
                        .onChanged =
                            [this](const OrganizationId& id) { setState([&] { organizationId_ = id; }); },
                        .decoration = shared::controls::appDropdownDecoration(text("networkTitle"))}),
                SizedBox::ofHeight(12),
                keyed<TextFormField>(
                    Key("network-activity-category"),
                    TextFormFieldOptions{
                        .field = {.controller = category_,
                                  .decoration = {.labelText = text("networkActivityCategory")},
                                  .inputFormatters = {codePointLimit(kCategoryMaxCodePoints)},
                                  .onChanged = [this](const std::string&
                                                          v) { trimmed_ = std::string(kit::text::trim(v)); }},
                        .validator = [message = text("networkCategoryRequired")](
                                         const std::string& v) -> std::optional<std::string> {
                          // Trims here as well, because v is the raw field text: four spaces count
                          // as 0 and fail. The message is captured as a finished string, since the
                          // local text lambda is gone when validation runs.
                          if (isValidIndustrialNetworkCategory(std::string(kit::text::trim(v))))
                            return std::nullopt;
                          return message;
                        }}),
                SizedBox::ofHeight(12), make<Text>(text("networkDirectoryVisibility"))},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                        .mainAxisSize = MainAxisSize::min}),
        FormOptions{.controller = form_});
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = text("networkJoin"),
        .content = std::move(form),
        .actions = {make<TextButton>(
                        text("networkCancel"),
                        ButtonOptions{.onPressed = [this] { Navigator::of(this->context()).pop(); }}),
                    keyed<FilledButton>(Key("network-confirm-listing"), text("networkConfirm"),
                                        ButtonOptions{.onPressed = [this] { confirm(); }})},
        .icon = "hub"});
  }

 private:
  void confirm() {
    if (!form_->validate() || !organizationId_) return;
    // Reads the controller again instead of relying on the last onChanged, so the category handed
    // to runJoin comes from the current field text.
    trimmed_ = std::string(kit::text::trim(category_->text()));
    Navigator::of(context()).pop(IndustrialNetworkJoinChoice{*organizationId_, trimmed_});
  }
  // Created once per dialog state and handed to each new Form, so a rebuild after picking another
  // organization keeps the same controller.
  std::shared_ptr<FormController> form_ = std::make_shared<FormController>();
  std::shared_ptr<TextEditingController> category_ = std::make_shared<TextEditingController>();
  std::optional<OrganizationId> organizationId_;
  std::string trimmed_;
};

// Ties a dialog to the session it was opened in by comparing the live epoch with the one captured
// at opening. The close result is an empty any, so it carries neither a join choice nor a yes.
shared::dialogs::DialogContextGuardOptions epochGuard(int epoch) {
  return {.contextMatches = [epoch](WidgetRef& ref) { return watchSessionEpochIs(ref, epoch); },
          .closeResult = std::any()};
}

class NetworkPageState final : public ConsumerState<IndustrialNetworkPage> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::of(context);
    const AccountScreensTexts b4 = AccountScreensTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const kit::AsyncValue<std::vector<ActiveOrganizationSelectorOption>>& options =
        ref().watch(currentActiveOrganizationSelectorOptionsProvider);
    // A reload or an error counts as not ready even if an older value is still there, so roles are
    // taken from settled options alone.
    const bool optionsReady = options.hasValue() && !options.isLoading() && !options.hasError();
    const std::vector<ActiveOrganizationSelectorOption> none;
    const std::vector<ActiveOrganizationSelectorOption>& loaded =
        optionsReady ? *options.valueOrNull() : none;
    // Refreshed on each build for addListings, runJoin and saveListing. While the options load,
    // the list is empty, so the join and withdraw buttons go and a save started then ends before
    // it reaches the directory.
    owned_ = industrialNetworkOwnedOrganizations(loaded);
    const std::vector<ActiveOrganizationSelectorOption> portals =
        industrialNetworkPortalOrganizations(loaded);
    TextStyle titleStyle = Theme::of(context).textTheme.headlineSmall;
    titleStyle.fontWeight = 700;
    TextStyle sectionStyle = Theme::of(context).textTheme.titleMedium;
    sectionStyle.fontWeight = 700;

    WidgetList children{make<Text>(text("networkTitle"), TextOptions{.style = titleStyle}),
                        SizedBox::ofHeight(16),
                        make<Text>(text("networkPortals"), TextOptions{.style = sectionStyle})};
    if (options.isLoading() && !optionsReady) {
      children.push_back(keyed<LinearProgressIndicator>(Key("network-portals-loading")));
    } else if (!optionsReady) {
      children.push_back(failure(b4, "network-portals-retry", [this] {
        ref().read(invalidateActiveOrganizationContextSourcesProvider)();
      }));
    } else if (portals.empty()) {
      children.push_back(make<Text>(text("networkNoPortals")));
    } else {
      // The full set is built before the tiles, since each tap handler copies it and openPortal
      // passes on all portals, not just the tapped one.
      std::set<OrganizationId> portalIds;
      for (const auto& portal : portals) portalIds.insert(portal.organization.organizationId);
      for (const auto& portal : portals) {
        const OrganizationId& id = portal.organization.organizationId;
        children.push_back(
            keyed<ListTile>(Key("network-portal-" + id.value()),
                            ListTileOptions{.leading = make<Icon>("storefront"),
                                            .title = portal.organization.organizationName,
                                            .subtitle = std::string(b4.text("customerPortal")),
                                            .trailing = make<Icon>("chevron_right"),
                                            .onTap = [this, id, portalIds] { openPortal(id, portalIds); }}));
      }
    }
    children.push_back(SizedBox::ofHeight(24));
    children.push_back(make<Text>(text("networkDirectory"), TextOptions{.style = sectionStyle}));
    children.push_back(SizedBox::ofHeight(4));
    children.push_back(make<Text>(text("networkDirectoryVisibility"),
                                  TextOptions{.style = Theme::of(context).textTheme.bodySmall}));
    if (!owned_.empty()) {
      children.push_back(
          make<Align>(keyed<TextButton>(
                          Key("network-join"), text("networkJoin"),
                          ButtonOptions{.onPressed = busy_ ? std::function<void()>() : [this] { openJoin(); },
                                        .icon = make<Icon>("add_business", IconOptions{.size = 18})}),
                      Alignment::centerLeft()));
    }
    children.push_back(SizedBox::ofHeight(8));
    // Watching by pages_.at() ties the page to one cursor: when a handler moves pages_ inside
    // setState, the next build watches another provider of the family.
    const kit::AsyncValue<std::vector<IndustrialNetworkListing>>& listings =
        ref().watch(industrialNetworkListingsProvider(pages_.at()));
    if (listings.isLoading()) {
      children.push_back(keyed<LinearProgressIndicator>(Key("network-listings-loading")));
    } else if (listings.hasError() || !listings.hasValue()) {
      children.push_back(failure(b4, "network-listings-retry", [this] {
        ref().invalidate(industrialNetworkListingsProvider(pages_.at()));
      }));
    } else {
      addListings(children, strings, *listings.valueOrNull());
    }
    return make<PersonalAccountScrollBody>(
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        960);
  }

 private:
  using Self = std::shared_ptr<NetworkPageState>;

  static WidgetPtr failure(const AccountScreensTexts& strings, const std::string& key,
                           std::function<void()> retry) {
    return make<Row>(WidgetList{make<Text>(std::string(strings.text("loadFailed"))), SizedBox::ofWidth(8),
                                keyed<TextButton>(Key(key), std::string(strings.text("retry")),
                                                  ButtonOptions{.onPressed = std::move(retry)})});
  }

  void addListings(WidgetList& children, const AccountScreensTexts& strings,
                   const std::vector<IndustrialNetworkListing>& rows) {
    // Splits the fetched rows into those to show and, if more follow, a next cursor: 51 rows give
    // 50 to show and the 50th id as cursor, 50 rows give no cursor.
    const IndustrialNetworkListingPage page = industrialNetworkPage(rows);
    // No return here: a later page can come back empty, and the previous button below must still
    // be drawn.
    if (page.rows.empty()) {
      children.push_back(
          keyed<Text>(Key("network-no-listings"), std::string(strings.text("networkNoListings"))));
    }
    std::set<OrganizationId> ownedIds;
    for (const auto& option : owned_) ownedIds.insert(option.organization.organizationId);
    for (const IndustrialNetworkListing& row : page.rows) {
      WidgetPtr trailing;
      // Withdrawing is offered on owned rows; on the others trailing stays null. The handler
      // copies row, since page is gone once this method returns.
      if (ownedIds.count(row.organizationId)) {
        trailing =
            keyed<IconButton>(Key("network-withdraw-" + row.organizationId.value()), "delete_outline",
                              IconButtonOptions{.onPressed = busy_ ? std::function<void()>()
                                                                   : [this, row] { openWithdraw(row); },
                                                .tooltip = std::string(strings.text("networkWithdraw"))});
      }
      children.push_back(keyed<ListTile>(
          Key("network-listing-" + row.organizationId.value()),
          ListTileOptions{.title = row.name, .subtitle = row.category, .trailing = std::move(trailing)}));
    }
    if (!pages_.hasPrevious() && !page.nextCursor) return;
    WidgetList buttons;
    if (pages_.hasPrevious()) {
      buttons.push_back(keyed<OutlinedButton>(
          Key("network-previous-page"), std::string(strings.text("networkPreviousPage")),
          ButtonOptions{.onPressed = [this] { setState([&] { pages_.previous(); }); }}));
    }
    if (page.nextCursor) {
      buttons.push_back(keyed<OutlinedButton>(Key("network-next-page"),
                                              std::string(strings.text("networkNextPage")),
                                              ButtonOptions{.onPressed = [this, next = *page.nextCursor] {
                                                setState([&] { pages_.next(next); });
                                              }}));
    }
    children.push_back(SizedBox::ofHeight(8));
    children.push_back(make<Wrap>(std::move(buttons), WrapOptions{.spacing = 8, .runSpacing = 8}));
  }

  void openPortal(const OrganizationId& organizationId, const std::set<OrganizationId>& portalIds) {
    // Read at the tap, not at build, so the selection is made for whoever is signed in now.
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    if (!user) return;
    if (ref().read(actingContextCoordinatorProvider)->selectOrganization(organizationId, user->id, portalIds))
      Navigator::of(context()).popUntil([](const Route& route) { return route.isFirst(); });
  }

  // retain gives the coroutine a shared owner of this state, which keeps the object alive while
  // the dialog is open even if the page is removed.
  void openJoin() { kit::spawn(runJoin(std::static_pointer_cast<NetworkPageState>(retain()))); }

  static kit::Future<void> runJoin(Self self) {
    // Taken before the dialog opens and used twice: the guard watches it while the dialog is up,
    // and saveListing compares it before and after the directory call.
    const int epoch = self->ref().read(sessionAuthEpochProvider);
    // A copy, because builds behind the open dialog reassign owned_.
    const std::vector<ActiveOrganizationSelectorOption> owned = self->owned_;
    DialogOptions options;
    options.barrierDismissible = false;
    // Shown before the await: the builder and the defaulted arguments stay out of the awaited expression.
    kit::Future<std::optional<IndustrialNetworkJoinChoice>> shown = showDialog<IndustrialNetworkJoinChoice>(
        self->context(),
        [owned, epoch](BuildContext&) -> WidgetPtr {
          return make<shared::dialogs::DialogContextGuard>(make<IndustrialNetworkJoinDialog>(owned),
                                                           epochGuard(epoch));
        },
        std::move(options));
    std::optional<IndustrialNetworkJoinChoice> choice = co_await std::move(shown);
    // An empty choice means the dialog closed without a confirm. mounted is tested as well because
    // the page may have gone during the wait, and saveListing uses ref at once.
    if (!choice || !self->mounted()) co_return;
    co_await self->saveListing(self, choice->organizationId, choice->category, epoch);
  }

  void openWithdraw(const IndustrialNetworkListing& row) {
    kit::spawn(runWithdraw(std::static_pointer_cast<NetworkPageState>(retain()), row));
  }

  // row is taken by value so that the coroutine frame owns it; a reference would point into a
  // button handler that a rebuild may destroy during the wait.
  static kit::Future<void> runWithdraw(Self self, IndustrialNetworkListing row) {
    const int epoch = self->ref().read(sessionAuthEpochProvider);
    const AccountScreensTexts strings = AccountScreensTexts::of(self->context());
    const std::string title(strings.text("networkWithdraw"));
    const std::string cancel(strings.text("networkCancel"));
    const std::string name = row.name;
    DialogOptions options;
    // Shown before the await: the builder and the defaulted arguments stay out of the awaited expression.
    kit::Future<std::optional<bool>> shown = showDialog<bool>(
        self->context(),
        [title, cancel, name, epoch](BuildContext& dialog) -> WidgetPtr {
          return make<shared::dialogs::DialogContextGuard>(
              make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
                  .title = title,
                  .content = make<Text>(name),
                  .actions = {make<TextButton>(
                                  cancel, ButtonOptions{.onPressed =
                                                            [&dialog] { Navigator::of(dialog).pop(false); }}),
                              keyed<FilledButton>(
                                  Key("network-confirm-withdraw"), title,
                                  ButtonOptions{
                                      .onPressed = [&dialog] { Navigator::of(dialog).pop(true); }})}}),
              epochGuard(epoch));
        },
        std::move(options));
    std::optional<bool> confirmed = co_await std::move(shown);
    // confirmed has three outcomes: true, false from Cancel, and empty when the dialog closed
    // without an answer. Comparing with true lets only the first go on; testing just for a value
    // would let Cancel withdraw the listing.
    if (confirmed != true || !self->mounted()) co_return;
    co_await self->saveListing(self, row.organizationId, std::nullopt, epoch);
  }

  // Shared end of join, which passes a category, and withdraw, which passes nullopt. self is a
  // parameter so that the coroutine frame holds the state through the await, which the raw this
  // would not do.
  kit::Future<void> saveListing(Self self, OrganizationId organizationId, std::optional<std::string> category,
                                int epoch) {
    // Tested here because time has passed since the dialog opened: another save may be running or
    // the session may have changed. Either ends quietly, with no call and no message.
    if (busy_ || !sessionEpochIsCurrent(ref(), epoch)) co_return;
    // Ownership is checked against the latest build, so an organization that stopped being owned
    // while the dialog was open is not sent.
    bool owned = false;
    for (const auto& option : owned_) owned = owned || option.organization.organizationId == organizationId;
    if (!owned) co_return;
    setState([&] { busy_ = true; });
    // The exception is stored so that success and failure pass the same mounted and epoch checks
    // before either touches the page.
    std::exception_ptr failure;
    try {
      co_await ref().read(industrialNetworkDirectoryProvider)->setListing(organizationId, category);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self->mounted()) co_return;
    // After a session change the result is dropped without a reload or a message, yet busy_ is
    // still cleared below; otherwise the buttons would stay without handlers.
    if (sessionEpochIsCurrent(self->ref(), epoch)) {
      if (!failure) {
        // Invalidates the whole family, not one cursor: a listing added or withdrawn can shift
        // rows across pages. Paging starts over because an old cursor may name the row just
        // withdrawn, and the setState at the end redraws from there.
        self->ref().container().invalidate(industrialNetworkListingsProvider);
        self->pages_.restart();
      } else {
        bool pending = false;
        try {
          // Rethrowing gives the stored exception its type back. The pending refusal picks its own
          // message; the empty catch-all keeps other types from escaping and leaves the general
          // one.
          std::rethrow_exception(failure);
        } catch (const IndustrialNetworkEnrollmentPending&) {
          pending = true;
        } catch (...) {
        }
        ScaffoldMessenger::of(self->context())
            .showSnackBar({.content = std::string(
                               AccountScreensTexts::of(self->context())
                                   .text(pending ? "networkEnrollmentPending" : "networkSaveFailed"))});
      }
    }
    self->setState([&] { self->busy_ = false; });
  }

  // True from just before setListing until its result is handled, not while a dialog is open.
  // Meanwhile join and withdraw get empty handlers and saveListing returns.
  bool busy_ = false;
  kit::PageCursor<OrganizationId> pages_;
  std::vector<ActiveOrganizationSelectorOption> owned_;
};

}  // namespace

// Inside the parentheses owned is the parameter, outside it the const member, so the list is moved
// in once and stays fixed while the dialog is open.
IndustrialNetworkJoinDialog::IndustrialNetworkJoinDialog(std::vector<ActiveOrganizationSelectorOption> owned)
    : owned(std::move(owned)) {}
IndustrialNetworkJoinDialog::~IndustrialNetworkJoinDialog() = default;

// The state classes are in the unnamed namespace above, so both createState bodies have to stay in
// this source file.
std::unique_ptr<StateBase> IndustrialNetworkJoinDialog::createState() const {
  return std::make_unique<JoinNetworkDialogState>();
}

std::unique_ptr<StateBase> IndustrialNetworkPage::createState() const {
  return std::make_unique<NetworkPageState>();
}

}  // namespace talvaris::personal_account
