// The organizations tab of the operator's home.
#include "src/modules/platform_admin/ui/organizations_tab.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/organization_register_table.h"
#include "src/modules/platform_admin/ui/platform_admin_parts.h"
#include "src/modules/platform_admin/ui/service_company_details_page.h"
#include "src/modules/platform_admin/ui/service_company_form_dialog.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shows the organization register and runs the operator's actions on it. The build watches the
// register and turns its phase into a progress, failure, empty or table view, whose callbacks
// spawn coroutines. An action that asks first captures the operator, awaits a dialog and goes on
// only if the answer still holds. Status changes, archiving and restoring then share one reporting
// step that marks the row as busy and turns a failure into a message. Adding and editing leave the
// write to the form dialog and report only success here. The coroutines retain this state, but
// have to test that it is still mounted before they use its context after an await.
class OrganizationsTabState final : public kit::ui::ConsumerState<OrganizationsTab> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    // Watched, so that a finished load or a switch to the archive rebuilds the tab; the callbacks
    // below only read.
    const ServiceCompanyRegister& register_ = ref().watch(serviceCompanyControllerProvider);
    const bool archived = register_.showingArchived;

    kit::ui::TextStyle titleStyle = theme.textTheme.headlineSmall;
    titleStyle.fontWeight = 700;
    WidgetPtr header = make<kit::ui::Wrap>(
        WidgetList{
            make<kit::ui::Text>(t("organizationsTitle"), kit::ui::TextOptions{.style = titleStyle}),
            kit::ui::keyed<controls::AppButton>(
                Key("platform-organization-add"), t("orgAdd"),
                controls::AppButtonOptions{.onPressed = [this] { kit::spawn(add()); },
                                           .icon = "add",
                                           .semanticsIdentifier = "platform-organization-add"}),
            kit::ui::keyed<controls::AppButton>(
                Key("platform-organization-archive-switch"),
                t(archived ? "orgShowCurrent" : "orgShowArchive"),
                controls::AppButtonOptions{.onPressed =
                                               [this, archived] {
                                                 // Asks for the opposite of what was shown when the
                                                 // button was built. Two quick taps before a rebuild
                                                 // therefore request the same view twice and do not
                                                 // switch back.
                                                 kit::spawn(
                                                     ref()
                                                         .read(serviceCompanyControllerProvider.notifier())
                                                         ->setShowingArchived(!archived));
                                               },
                                           .icon = archived ? "business" : "inventory_2",
                                           .variant = controls::AppButtonVariant::secondary,
                                           .semanticsIdentifier = "platform-organization-archive-switch"}),
        },
        kit::ui::WrapOptions{
            .spacing = 16, .runSpacing = 12, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center});
    WidgetList column{header, kit::ui::SizedBox::ofHeight(16)};
    // The counters are taken from the loaded list, so they wait until it is ready. In the archive
    // they are left out, since they would count archived organizations as pending or active.
    if (!archived && register_.phase == ServiceCompanyLoadPhase::ready) {
      const ServiceCompanyCounts counts = countServiceCompanies(register_.companies);
      column.push_back(kit::ui::keyed<kit::ui::Wrap>(
          Key("platform-organization-counters"),
          WidgetList{make<CounterCard>(t("counterPending"), counts.pendingApproval, "pending_actions"),
                     make<CounterCard>(t("counterActive"), counts.active, "check_circle"),
                     make<CounterCard>(t("counterSuspended"), counts.suspended, "pause_circle")},
          kit::ui::WrapOptions{.spacing = 16, .runSpacing = 16}));
      column.push_back(kit::ui::SizedBox::ofHeight(16));
    }
    // The section and its title are there in each phase; only the body inside changes, so the
    // header keeps its place during a load.
    column.push_back(make<controls::AppSection>(
        controls::AppSectionOptions{.title = t(archived ? "registerArchiveTitle" : "registerTitle"),
                                    .icon = "business"},
        registerBody(context, register_)));
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(16),
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

 private:
  // Each phase but `ready` returns its own view from the switch, so the code after it may rely on
  // a finished load.
  WidgetPtr registerBody(kit::ui::BuildContext& context, const ServiceCompanyRegister& register_) {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    switch (register_.phase) {
      case ServiceCompanyLoadPhase::loading:
        return kit::ui::keyed<kit::ui::Column>(
            Key("platform-organization-loading"),
            WidgetList{make<material::CircularProgressIndicator>(), kit::ui::SizedBox::ofHeight(12),
                       make<kit::ui::Text>(t("adminOrgRegistryLoading"))},
            kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
      case ServiceCompanyLoadPhase::failure:
        return make<kit::ui::Column>(
            WidgetList{
                make<kit::ui::Text>(t("adminOrgRegistryReadFailed")), kit::ui::SizedBox::ofHeight(8),
                kit::ui::keyed<material::TextButton>(
                    Key("platform-organization-refresh"), t("registerRefresh"),
                    material::ButtonOptions{
                        .onPressed =
                            [this] {
                              // A button callback cannot await, so the reload is spawned; its
                              // progress and outcome come back through the watched register.
                              kit::spawn(
                                  ref().read(serviceCompanyControllerProvider.notifier())->loadCompanies());
                            },
                        .icon = make<kit::ui::Icon>("refresh"),
                        .semanticsIdentifier = "platform-organization-refresh"})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                 .mainAxisSize = kit::ui::MainAxisSize::min});
      case ServiceCompanyLoadPhase::ready:
        break;
    }
    // Tested only after the switch, so the empty text is not shown for a list that is still
    // loading or failed to load.
    if (register_.companies.empty())
      return make<kit::ui::Text>(t(register_.showingArchived ? "registerArchiveEmpty" : "registerEmpty"));
    // The row passes a reference, but the spawned coroutines take the company by value: their
    // parameter has to survive the first suspension, when the row may already have been rebuilt.
    OrganizationRowActions actions{
        .openDetails = [this](const ServiceCompany& c) { openDetails(c); },
        .statusAction = [this](const ServiceCompany& c) { kit::spawn(runStatusAction(c)); },
        .edit = [this](const ServiceCompany& c) { kit::spawn(edit(c)); },
        .archive = [this](const ServiceCompany& c) { kit::spawn(archive(c)); },
        .restore = [this](const ServiceCompany& c) { kit::spawn(restore(c)); }};
    // The table gets its own copy of the busy set, so a change of `writing_` reaches the rows only
    // through a rebuild; hence the setState calls in `report`.
    return make<OrganizationRegisterTable>(register_.companies, register_.showingArchived, std::move(actions),
                                           writing_);
  }

  std::shared_ptr<ServiceCompanyController> controller() {
    return ref().read(serviceCompanyControllerProvider.notifier());
  }

  // Asks; true only when confirmed while the tab and the captured context still stand.
  kit::Future<bool> confirmed(OperatorCapture opened, shared::dialogs::AppConfirmDialogOptions question) {
    // Keeps this state object alive while the coroutine is suspended. It does not keep the tab on
    // screen, which is why `mounted` is still tested afterwards.
    auto self = retain();
    kit::Future<std::optional<bool>> asking =
        showOperatorDialog(context(), opened, make<shared::dialogs::AppConfirmDialog>(std::move(question)));
    const std::optional<bool> answer = co_await std::move(asking);
    // A dismissed dialog gives an empty answer, which does not equal true and so counts as a
    // refusal. `mounted` comes before the use of `ref`, and the context is compared once more
    // because it can change between the answer and this line.
    co_return answer == true && mounted() && opened.isCurrent(ref());
  }

  // Runs `write` for the organization `id`, one at a time per organization (its row's buttons wait), and
  // shows `success`, or the feedback of its failure with `fallback`, while the tab stands.
  kit::Future<void> report(OrganizationId id, std::function<kit::Future<void>()> write, std::string success,
                           std::string fallback) {
    auto self = retain();
    // No suspension lies between this test and the insert, so two calls for one organization
    // cannot both pass. The second ends without a message, as the first will report.
    if (writing_.contains(id)) co_return;
    setState([this, &id] { writing_.insert(id); });
    // The exception is kept instead of handled in place, so that success and failure share the
    // steps below. It does not leave this coroutine, and callers need not catch what `write`
    // throws.
    std::exception_ptr failure;
    try {
      co_await write();
    } catch (...) {
      failure = std::current_exception();
    }
    // Without a mounted tab there is no context for a message, and the busy mark needs no clearing
    // as it belongs to this state.
    if (!mounted()) co_return;
    // Done for both outcomes: if a failure skipped it, the row's buttons would stay disabled as
    // long as the tab lives.
    setState([this, &id] { writing_.erase(id); });
    showOperatorMessage(context(),
                        failure ? std::string(platformOrganizationFeedbackKey(failure, fallback)) : success);
  }

  kit::Future<void> runStatusAction(ServiceCompany company) {
    auto self = retain();
    // Captured before the question is asked, so that the answer can be held against the operator
    // who saw it.
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context());
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // Derived from the company as the row showed it; the same snapshot chooses the question, the
    // request and the success text, so the three fit together.
    const StatusAction action = statusActionOf(company.status);
    // Stays empty for a suspended organization, whose reactivation is written without a question.
    // A pending one asks, requests `active` and reports the approval; an active one asks, requests
    // `suspended` and reports the general update.
    std::optional<shared::dialogs::AppConfirmDialogOptions> question;
    if (company.status == ServiceCompanyStatus::pendingApproval) {
      question = shared::dialogs::AppConfirmDialogOptions{.title = t("orgApproveTitle"),
                                                          .message = t("orgApproveMessage"),
                                                          .confirmLabel = t("orgApproveConfirm")};
    } else if (company.status == ServiceCompanyStatus::active) {
      question = shared::dialogs::AppConfirmDialogOptions{
          .title = t("orgSuspend"),
          .message = fillPlaceholder(t("orgSuspendMessage"), "organization", company.name),
          .confirmLabel = t("orgSuspend")};
    }
    if (question) {
      kit::Future<bool> asking = confirmed(*opened, std::move(*question));
      if (!co_await std::move(asking)) co_return;
    }
    // Chosen by the former status, because approval and reactivation both request `active`.
    const std::string success = company.status == ServiceCompanyStatus::pendingApproval
                                    ? "adminOrgApprovedNoCommercialAccess"
                                    : "adminOrgStatusUpdated";
    std::shared_ptr<ServiceCompanyController> register_ = controller();
    // The write closure holds the controller and the id by value and does not depend on this tab,
    // so a write under way does not need it to stay open.
    kit::Future<void> reporting = report(
        company.id,
        [register_, id = company.id, action] { return register_->changeStatus(id, action.requested); },
        success, "adminOrgStatusUnconfirmed");
    co_await std::move(reporting);
  }

  // Asks whatever the status is, and a refusal ends here before the controller is touched. The row
  // is marked busy only once `report` starts, not while the question is open.
  kit::Future<void> archive(ServiceCompany company) {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context());
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    kit::Future<bool> asking =
        confirmed(*opened, {.title = t("orgArchiveTitle"),
                            .message = fillPlaceholder(t("orgArchiveMessage"), "organization", company.name),
                            .confirmLabel = t("orgArchiveConfirm")});
    if (!co_await std::move(asking)) co_return;
    std::shared_ptr<ServiceCompanyController> register_ = controller();
    kit::Future<void> reporting = report(
        company.id, [register_, id = company.id] { return register_->archiveCompany(id); },
        "adminOrgArchived", "adminOrgArchiveUnconfirmed");
    co_await std::move(reporting);
  }

  kit::Future<void> restore(ServiceCompany company) {
    auto self = retain();
    // Serves only as the gate. Nothing is awaited between this test and the start of the write, so
    // there is no later moment at which a capture would have to be compared.
    if (!captureOperator(ref())) co_return;
    std::shared_ptr<ServiceCompanyController> register_ = controller();
    kit::Future<void> reporting = report(
        company.id, [register_, id = company.id] { return register_->restoreCompany(id); },
        "adminOrgRestored", "adminOrgStatusRestoreUnconfirmed");
    co_await std::move(reporting);
  }

  kit::Future<void> edit(ServiceCompany company) {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    std::shared_ptr<ServiceCompanyController> register_ = controller();
    // Copied before `company` is moved into the dialog below, since the submit closure still needs
    // it.
    const OrganizationId id = company.id;
    // The dialog runs this write itself, so it does not pass through `report`: the row is not
    // marked busy, and a failure goes to the dialog and not to this method.
    OrganizationSubmit submit = [register_, id](OrganizationSubmission values) {
      return register_->updateCompany(id, std::move(values));
    };
    kit::Future<std::optional<bool>> editing = showOperatorDialog(
        context(), *opened, make<ServiceCompanyFormDialog>(std::move(company), std::move(submit)));
    const std::optional<bool> saved = co_await std::move(editing);
    // By now the write is done and only the message is left, which needs a mounted tab for its
    // context. A cancelled dialog shows nothing.
    if (saved == true && mounted()) showOperatorMessage(context(), "adminOrgDetailsUpdated");
  }

  kit::Future<void> add() {
    auto self = retain();
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    std::shared_ptr<ServiceCompanyController> register_ = controller();
    // Read now and captured by value, so that a later submit needs neither `ref` nor this tab.
    std::shared_ptr<OwnedOrganizationCreator> creator = ref().read(ownedOrganizationCreatorProvider);
    std::function<void()> invalidate = ref().read(invalidateActiveOrganizationContextSourcesProvider);
    // The dialog answers only with a bool, so the chosen mode travels through this flag. It is
    // shared because the submit closure may be copied, and each copy must write the same value. A
    // second submit overwrites the first: a failed try for the current owner followed by a
    // successful unassigned one leaves false and shows the text for the latter.
    auto mine = std::make_shared<bool>(false);
    OrganizationSubmit submit = [register_, creator, invalidate, mine](OrganizationSubmission values) {
      *mine = values.createMode == PlatformOrganizationCreateMode::forCurrentOwner;
      return createAndReloadWhenUnconfirmed(register_, creator, invalidate, std::move(values));
    };
    // Unlike `edit`, it passes no organization, so the form has none to start from.
    kit::Future<std::optional<bool>> adding = showOperatorDialog(
        context(), *opened, make<ServiceCompanyFormDialog>(std::nullopt, std::move(submit)));
    const std::optional<bool> created = co_await std::move(adding);
    if (created == true && mounted())
      showOperatorMessage(context(), *mine ? "adminOrgCreatedMine" : "adminOrgCreatedUnassigned");
  }

  // A create whose outcome is unknown may have made the organization: the register is read again, so that
  // the operator checks it before trying again (the dialog says so).
  static kit::Future<void> createAndReloadWhenUnconfirmed(std::shared_ptr<ServiceCompanyController> register_,
                                                          std::shared_ptr<OwnedOrganizationCreator> creator,
                                                          std::function<void()> invalidate,
                                                          OrganizationSubmission values) {
    // Being static, this works with its parameters alone and can finish after the tab is gone.
    std::exception_ptr failure;
    try {
      kit::Future<void> creating =
          createPlatformOrganization(register_, creator, invalidate, std::move(values));
      co_await std::move(creating);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!failure) co_return;
    // Spawned and not awaited, so the dialog learns of the failure without waiting for the reload.
    // Each failure comes through here, even one that made nothing; the reload then just repeats a
    // read.
    kit::spawn(register_->loadCompanies());
    // The dialog has to receive the failure: if it were swallowed here, the submit would end like
    // a successful create.
    std::rethrow_exception(failure);
  }

  // The route's builder runs later, when the reference may be gone, so it holds a copy. The page
  // therefore starts from the organization as the row showed it.
  void openDetails(const ServiceCompany& company) {
    material::Navigator::of(context()).push(material::pageRoute(
        [company](kit::ui::BuildContext&) { return make<ServiceCompanyDetailsPage>(company); }));
  }

  // The organizations whose write runs now.
  std::set<OrganizationId> writing_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationsTab::createState() const {
  return std::make_unique<OrganizationsTabState>();
}

}  // namespace talvaris::platform_admin
