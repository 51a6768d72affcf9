// The organization details page.
#include "src/modules/platform_admin/ui/service_company_details_page.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/core/backend_client_provider.h"
#include "src/core/text_table.h"
#include "src/modules/organization_people/ui/organization_owner_access_section.h"
#include "src/modules/platform_admin/logic/organization_terms.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/owner_invitation_block.h"
#include "src/modules/platform_admin/ui/platform_owner_organization_modules_section.h"
#include "src/modules/platform_admin/ui/service_company_form_dialog.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/service_company_repository.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/platform_owner_home_page.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// From this window width on, the edit action is a labelled button; below it an icon with a tooltip.
constexpr double kLabelledActionWidth = 720;

// What the terms card shows. loadTerms() moves between these: loading while a read runs, failed
// when it threw, none when it returned nothing, ready when there is a snapshot in terms_. Only
// ready lets terms_ be read.
enum class TermsPhase { loading, failed, none, ready };

// Widgets in lead come first and the rows follow in the order given, so a lead of one chip and
// three rows gives four children with the chip on top. lead is taken by value because it becomes
// the column's own child list.
WidgetPtr rowsOf(const std::vector<TermsRow>& rows, WidgetList lead = {}) {
  for (const TermsRow& row : rows) lead.push_back(make<controls::InfoRow>(row.label, row.value));
  return make<kit::ui::Column>(
      std::move(lead), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

// State behind the details page. Each coroutine here follows one pattern: capture what it needs,
// await, then check mounted() (and often the captured operator) before touching the state or the
// context again.
class ServiceCompanyDetailsPageState final : public kit::ui::ConsumerState<ServiceCompanyDetailsPage> {
 public:
  // Runs before the first build, which reads shown_ without testing it. From here on shown_ stays
  // filled, because editOrganization() only ever replaces it with a row that was found.
  void initState() override {
    shown_ = widget().company;
    // Kept apart from shown_ so that a successful seeding can set it at once, without reading the
    // organization again.
    demoSeededAt_ = shown_->demoSeededAt;
  }
  // After this the token held by the post-frame callback tests false, so a callback that fires
  // late does not touch this object.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // The gate comes before everything else: without access no card is built and no terms read is
    // started. Because the state is watched, a change of access builds the page again.
    if (!platformOwnerHomeAccessAllowed(ref().watch(platformContextResolutionStateProvider))) {
      return kit::ui::keyed<material::Scaffold>(
          Key("platform-organization-details"),
          material::ScaffoldOptions{.body = operatorAccessUnavailable(context)});
    }
    // Must stay below the gate and above termsBody(), so that the very first build with access
    // already shows the progress indicator instead of the text for missing terms.
    startOwnerLoadsIfNeeded();
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };

    WidgetList cards;
    WidgetList lead;
    if (shown_->isDemo)
      lead.push_back(make<kit::ui::Align>(make<material::Chip>(t("adminOrgFormDemo")),
                                          kit::ui::Alignment::centerLeft()));
    cards.push_back(make<controls::SectionCard>(
        t("adminOrgData"), "business", rowsOf(organizationDataRows(*shown_, texts), std::move(lead))));
    cards.push_back(kit::ui::keyed<controls::SectionCard>(Key("organization-terms"), t("adminOrgTerms"),
                                                          "workspace_premium", termsBody(texts)));
    cards.push_back(make<organization_people::OrganizationOwnerAccessSection>(shown_->id));
    cards.push_back(make<PlatformOwnerOrganizationModulesSection>(shown_->id));
    // The flag is read from the current row, so an edit that changes it adds or removes both this
    // card and the chip above on the next build.
    if (shown_->isDemo) cards.push_back(demoCard(texts));
    cards.push_back(ownerCard(texts));
    WidgetList spaced;
    // The loop takes a reference because each card is moved into its padding; cards is not used
    // after this.
    for (WidgetPtr& card : cards) {
      spaced.push_back(make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 0, 0, 16), std::move(card)));
    }

    return kit::ui::keyed<material::Scaffold>(
        Key("platform-organization-details"),
        material::ScaffoldOptions{
            .appBar = make<material::AppBar>(material::AppBarOptions{
                .title = shown_->name, .actions = {editAction(context, t("orgEdit"))}}),
            .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                kit::ui::EdgeInsets::all(16),
                make<kit::ui::Column>(
                    std::move(spaced),
                    kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})))});
  }

 private:
  // The same action in two shapes. With the limit at 720, a width of 720 gives the labelled button
  // and 719 the icon. Both carry the same key and the same handler, so whatever finds the action
  // by key works at either width.
  WidgetPtr editAction(kit::ui::BuildContext& context, const std::string& label) {
    auto press = [this] { kit::spawn(editOrganization()); };
    if (kit::ui::MediaQuery::of(context).size.width >= kLabelledActionWidth) {
      return kit::ui::keyed<material::TextButton>(
          Key("organization-edit"), label,
          material::ButtonOptions{.onPressed = press, .icon = make<kit::ui::Icon>("edit")});
    }
    return kit::ui::keyed<material::IconButton>(
        Key("organization-edit"), "edit", material::IconButtonOptions{.onPressed = press, .tooltip = label});
  }

  WidgetPtr termsBody(const PlatformAdminTexts& texts) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // Every phase but ready returns its own widget. ready leaves the switch and reaches the rows
    // below, the one place where terms_ is read.
    switch (termsPhase_) {
      case TermsPhase::loading:
        return make<kit::ui::Center>(make<material::CircularProgressIndicator>(
            std::nullopt, material::ProgressOptions{.semanticsLabel = t("adminOrgTermsLoading")}));
      case TermsPhase::failed:
        return make<kit::ui::Column>(
            WidgetList{make<kit::ui::Text>(t("adminOrgTermsReadFailed")), make<kit::ui::SizedBox>(-1, 8),
                       kit::ui::keyed<controls::AppButton>(
                           Key("organization-terms-retry"), t("adminOrgTermsRetry"),
                           controls::AppButtonOptions{.onPressed = [this] { kit::spawn(loadTerms()); },
                                                      .icon = "refresh"})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
      case TermsPhase::none:
        return make<kit::ui::Text>(t("adminOrgTermsUnavailable"));
      case TermsPhase::ready:
        break;
    }
    return rowsOf(commercialTermsRows(terms_, texts, texts.languageCode()));
  }

  // Two values drive this card: demoSeededAt_ picks the status text and, together with seeding_,
  // decides whether the button gets a handler. While seeding runs, or once a time is set, the
  // handler is an empty function.
  WidgetPtr demoCard(const PlatformAdminTexts& texts) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    return kit::ui::keyed<controls::SectionCard>(
        Key("organization-demo"), t("adminOrgDemoEnvironment"), "science",
        make<kit::ui::Column>(
            WidgetList{
                make<kit::ui::Text>(t(demoSeededAt_ ? "adminOrgDemoReady" : "adminOrgDemoEmpty")),
                make<kit::ui::SizedBox>(-1, 12),
                kit::ui::keyed<controls::AppButton>(
                    Key("organization-demo-seed"), t(seeding_ ? "adminOrgDemoSeeding" : "adminOrgDemoSeed"),
                    controls::AppButtonOptions{
                        // Once the data are there, there is nothing left to fill.
                        .onPressed = seeding_ || demoSeededAt_
                                         ? std::function<void()>()
                                         : std::function<void()>([this] { kit::spawn(seedDemoData()); }),
                        .icon = "auto_awesome"})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}));
  }

  // The invitation block gets its name and email from shown_, so after a saved edit the next build
  // hands it the new values.
  WidgetPtr ownerCard(const PlatformAdminTexts& texts) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    return kit::ui::keyed<controls::SectionCard>(
        Key("organization-owner"), t("adminOrgOwnerSection"), "manage_accounts",
        make<kit::ui::Column>(
            WidgetList{
                make<kit::ui::Text>(t("adminOrgOwnerHelp")), make<kit::ui::SizedBox>(-1, 12),
                kit::ui::keyed<controls::AppButton>(
                    Key("assign-me-as-owner"), t(assigning_ ? "adminOrgAssignMeRunning" : "adminOrgAssignMe"),
                    controls::AppButtonOptions{
                        .onPressed = assigning_ ? std::function<void()>() : std::function<void()>([this] {
                          kit::spawn(assignCurrentIdentityAsOwner());
                        }),
                        .icon = "person_add",
                        .semanticsIdentifier = "assign-me-as-owner"}),
                make<kit::ui::SizedBox>(-1, 16),
                make<OwnerInvitationBlock>(shown_->id, shown_->name, shown_->email)},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start}));
  }

  // Once per page: the terms are read after the first frame that passed the gate.
  void startOwnerLoadsIfNeeded() {
    // build() runs again after every setState, and loadTerms() itself calls setState. Without this
    // flag each read would cause a build that starts another read, without end.
    if (ownerLoadsStarted_) return;
    ownerLoadsStarted_ = true;
    // Assigned directly, not through setState, because this runs inside build() and the same build
    // goes on to read the phase.
    termsPhase_ = TermsPhase::loading;
    // The read is put off until the frame is done because loadTerms() calls setState, which does
    // not belong inside a running build. The page may be gone by then, so the token is tested
    // before this is used.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
      if (alive) kit::spawn(loadTerms());
    });
  }

  // The newest read is the one shown; an older one that ends late is dropped.
  kit::Future<void> loadTerms() {
    auto self = retain();
    // Each call takes the next number. If the first read holds 1 and a saved edit starts a second
    // with 2, the first finds 2 in termsGeneration_ when it ends and leaves without changing
    // anything.
    const std::int64_t generation = ++termsGeneration_;
    // Also covers the retry button and the reload after an edit: the old rows or the error text
    // give way to the progress indicator while the new read runs.
    setState([this] { termsPhase_ = TermsPhase::loading; });
    const CommercialConfigurationRepository repository(ref().read(backendClientProvider));
    std::optional<kit::Json> snapshot;
    bool failed = false;
    try {
      kit::Future<std::optional<kit::Json>> reading =
          repository.getOrganizationCommercialSnapshotForOwner(widget().company.id);
      snapshot = co_await std::move(reading);
    } catch (...) {
      // The failure is only noted here. The state changes further down, after the check that this
      // read is still the newest, so a late failure cannot replace newer terms.
      failed = true;
    }
    if (!mounted() || generation != termsGeneration_) co_return;
    setState([&] {
      // failed is tested first because snapshot is empty after an exception too; otherwise an
      // error would look like an organization without terms.
      termsPhase_ = failed ? TermsPhase::failed : snapshot ? TermsPhase::ready : TermsPhase::none;
      terms_ = snapshot ? std::move(*snapshot) : kit::Json();
    });
  }

  // Both parameters are taken by value, so they live in the coroutine's own frame and stay valid
  // while the dialog is open, even if the caller's objects are gone.
  kit::Future<bool> confirmed(OperatorCapture opened, shared::dialogs::AppConfirmDialogOptions question) {
    auto self = retain();
    kit::Future<std::optional<bool>> asking =
        showOperatorDialog(context(), opened, make<shared::dialogs::AppConfirmDialog>(std::move(question)));
    const std::optional<bool> answer = co_await std::move(asking);
    // An empty answer does not equal true, so closing the dialog without a choice counts as a no.
    // mounted() is tested before ref() is used, and the operator must still be the one captured
    // before the question.
    co_return answer == true && mounted() && opened.isCurrent(ref());
  }

  // Asks, then the second factor; the assignment goes out only while the same operator still acts under
  // the same session and acting context, and its outcome is shown only while they still hold.
  kit::Future<void> assignCurrentIdentityAsOwner() {
    auto self = retain();
    // assigning_ is set before the question opens and cleared on every way out while mounted, so a
    // second press during the question, the second factor or the request ends here.
    if (assigning_) co_return;
    // Captured before the first wait, as the fixed point for later isCurrent() checks. Without an
    // operator nothing is asked and no flag is set.
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context());
    setState([this] { assigning_ = true; });
    kit::Future<bool> asking =
        confirmed(*opened, {.title = std::string(texts.text("adminOrgAssignMe")),
                            .message = fillPlaceholder(std::string(texts.text("adminOrgAssignMeQuestion")),
                                                       "organization", shown_->name),
                            .confirmLabel = std::string(texts.text("adminOrgAssignMeConfirm")),
                            .cancelLabel = std::string(texts.text("cancel"))});
    bool go = co_await std::move(asking);
    if (go) {
      const organization_people::OwnerAccessStepUp stepUp =
          ref().read(organization_people::organizationOwnerAccessStepUpProvider);
      // The provider may hold an empty function. That counts as a refusal, so no assignment is
      // sent without the second step.
      if (stepUp) {
        kit::Future<bool> verifying = stepUp(context());
        go = co_await std::move(verifying);
      } else {
        go = false;
      }
      // confirmed() checked the page and the operator before the second step began; that step
      // waits as well, so both are checked again right before the request.
      go = go && mounted() && opened->isCurrent(ref());
    }
    if (!go) {
      // Without this reset, a declined question would leave the button on its running label with
      // no handler.
      if (mounted()) setState([this] { assigning_ = false; });
      co_return;
    }
    const std::shared_ptr<OrganizationOwnerAssigner> assigner = ref().read(organizationOwnerAssignerProvider);
    // Read before the request so that it can still be called afterwards if the page has closed in
    // the meantime.
    const std::function<void()> invalidate = ref().read(invalidateActiveOrganizationContextSourcesProvider);
    bool assigned = true;
    try {
      // Sends the identity captured at the press, not one read now, so the account assigned is the
      // one that was asked.
      kit::Future<void> assigning = assigner->assignOwner(shown_->id, opened->identity);
      co_await std::move(assigning);
    } catch (...) {
      assigned = false;
    }
    // Decided before invalidate() runs, so that whatever the invalidation changes has no say in
    // whether the outcome is shown.
    const bool current = mounted() && opened->isCurrent(ref());
    // Comes before the mounted() check on purpose of order: a successful assignment refreshes the
    // context sources even when the page is closed. The function may be empty, and calling an
    // empty one would throw.
    if (assigned && invalidate) invalidate();
    if (!mounted()) co_return;
    setState([this] { assigning_ = false; });
    // The flag above is cleared in any case, but the message appears only if the same operator is
    // still current. An exception leads to the unconfirmed text.
    if (current)
      showOperatorMessage(context(), assigned ? "adminOrgOwnerAssigned" : "adminOrgOwnerAssignUnconfirmed");
  }

  kit::Future<void> seedDemoData() {
    auto self = retain();
    if (seeding_) co_return;
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context());
    kit::Future<bool> asking =
        confirmed(*opened, {.title = std::string(texts.text("adminOrgSeedTitle")),
                            .message = fillPlaceholder(std::string(texts.text("adminOrgSeedMessage")),
                                                       "organization", shown_->name),
                            .confirmLabel = std::string(texts.text("adminOrgSeedAction")),
                            .cancelLabel = std::string(texts.text("cancel"))});
    // seeding_ is set only after the answer, so two questions could both get past the first check.
    // Testing it again here lets just one of them go on to the request.
    if (!co_await std::move(asking) || seeding_) co_return;
    setState([this] { seeding_ = true; });
    const std::shared_ptr<const ServiceCompanyRepository> repository =
        ref().read(serviceCompanyRepositoryProvider);
    bool seeded = true;
    try {
      kit::Future<std::optional<std::string>> seeding = repository->seedDemoData(shown_->id);
      co_await std::move(seeding);
    } catch (...) {
      seeded = false;
    }
    if (!mounted()) co_return;
    setState([&] {
      seeding_ = false;
      // Only a successful run sets the time, and an existing one is kept. The card uses just its
      // presence: the status text changes and the button loses its handler.
      if (seeded && !demoSeededAt_) demoSeededAt_ = kit::SystemClock().now();
    });
    showOperatorMessage(context(), seeded ? "adminOrgSeedDone" : "adminOrgSeedUnconfirmed");
  }

  // The register's update, then the organization read again (nothing for an archived one); the demo
  // indicator stays the page's own.
  kit::Future<void> editOrganization() {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    std::shared_ptr<ServiceCompanyController> register_ =
        ref().read(serviceCompanyControllerProvider.notifier());
    const OrganizationId id = shown_->id;
    // The callback holds the controller and a copy of the id, not this page, so the form can
    // submit without reaching into the page's state.
    OrganizationSubmit submit = [register_, id](OrganizationSubmission values) {
      return register_->updateCompany(id, std::move(values));
    };
    kit::Future<std::optional<bool>> editing =
        showOperatorDialog(context(), *opened, make<ServiceCompanyFormDialog>(*shown_, std::move(submit)));
    const std::optional<bool> saved = co_await std::move(editing);
    // Cancelled and dismissed forms both stop here, since an empty result also differs from true.
    if (saved != true || !mounted() || !opened->isCurrent(ref())) co_return;
    const std::shared_ptr<const ServiceCompanyRepository> repository =
        ref().read(serviceCompanyRepositoryProvider);
    std::optional<ServiceCompany> row;
    try {
      kit::Future<std::optional<ServiceCompany>> reading = repository->getById(id);
      row = co_await std::move(reading);
    } catch (...) {
      // A failed read is treated like a missing row: the page keeps the values it had and says
      // that the refresh failed, although the edit itself was saved.
      row.reset();
    }
    if (!mounted()) co_return;
    if (!row) {
      showOperatorMessage(context(), "adminOrgDetailsRefreshFailed");
      co_return;
    }
    setState([&] { shown_ = std::move(*row); });
    // The terms are read again after the edit; the new generation number makes any read still
    // running drop its result.
    kit::spawn(loadTerms());
    showOperatorMessage(context(), "adminOrgDetailsUpdated");
  }

  std::optional<ServiceCompany> shown_;  // the organization shown: the input, then each re-read row
  std::optional<kit::DateTime> demoSeededAt_;
  // The starting value is not shown to an operator with access, because the first build past the
  // gate switches it to loading before the card is made.
  TermsPhase termsPhase_ = TermsPhase::none;
  kit::Json terms_;
  // Number of the latest terms read; it only grows, and a read may store its result only while its
  // own number equals this one.
  std::int64_t termsGeneration_ = 0;
  bool ownerLoadsStarted_ = false;
  bool seeding_ = false;
  bool assigning_ = false;
  kit::WeakFactory<ServiceCompanyDetailsPageState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ServiceCompanyDetailsPage::createState() const {
  return std::make_unique<ServiceCompanyDetailsPageState>();
}

}  // namespace talvaris::platform_admin
