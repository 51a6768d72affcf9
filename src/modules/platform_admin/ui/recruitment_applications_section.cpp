// The applications inbox, the recruitment view, its review and its programme actions.
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/intl/number_format.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/backend_client_provider.h"
#include "src/core/text_table.h"
#include "src/modules/platform_admin/logic/recruitment.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/program_offer_dialog.h"
#include "src/organizations/service_company_repository.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/workspace_route_page.h"

namespace talvaris::platform_admin {

// Ties the inbox to whichever module contributes the intake view. intakeView looks contributions
// up by this slot, so a contribution made for another slot is not found there.
const ModuleSlot<ApplicationsInboxIntakeView> applicationsInboxIntakeSlot("platform_admin.inbox_intake");

// The default value is an empty step-up, and setProgramStatus returns at once when it gets one.
// The programme toggle therefore sends nothing until this provider is overridden with a function
// that asks for the second factor.
const kit::Provider<PlatformCommerceStepUp> platformCommerceStepUpProvider =
    kit::Provider<PlatformCommerceStepUp>([](kit::Ref&) {
      return PlatformCommerceStepUp();
    }).named("platformCommerceStepUpProvider");

namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shared by the cards, dialogs and the failure view. The minimum main size makes a column as tall
// as its children, which matters inside a scroll view, where there is no bounded height to fill.
kit::ui::FlexOptions recruitmentColumn() {
  return kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                              .mainAxisSize = kit::ui::MainAxisSize::min};
}

// The placeholder is filled in for every message, so callers whose text has no programme in it
// leave `programName` empty. It looks up the texts and the messenger through `context`, which is
// why callers check mounted() after each await before calling it.
void showRecruitmentMessage(kit::ui::BuildContext& context, const std::string& key,
                            const std::string& programName = {}) {
  const std::string text =
      fillPlaceholder(PlatformOperationsTexts::of(context).text(key), "program", programName);
  material::ScaffoldMessenger::of(context).showSnackBar({.content = text});
}

// The width is fixed at 520 and the height is left to the scroll view, so a body taller than the
// dialog scrolls instead of overflowing.
WidgetPtr dialogBody(WidgetList children) {
  return kit::ui::SizedBox::ofWidth(
      520, make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(
               kit::ui::withVerticalGaps(std::move(children), 12), recruitmentColumn())));
}

// --- dialogs ---

class RecruitmentOwnerNoteDialogState final : public kit::ui::State<RecruitmentOwnerNoteDialog> {
 public:
  // The dialog answers in two parts: the text goes into the string shared with the caller, and the
  // route closes with true. Cancel closes it without a value, so the caller has to compare the
  // answer with true before it reads the string.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformOperationsTexts texts = PlatformOperationsTexts::of(context);
    // `t` refers to the local `texts`, so it may be used only while build runs. The button
    // handlers capture `this` instead.
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = t(widget().titleKey),
        .content =
            kit::ui::SizedBox::ofWidth(440, make<material::TextField>(material::TextFieldOptions{
                                                .controller = note_,
                                                .decoration = {.labelText = t("adminRecruitOwnerNote")},
                                                .keyboardType = kit::ui::TextInputType::multiline,
                                                .textInputAction = material::TextInputAction::newline,
                                                .autofocus = true,
                                                .maxLines = 4,
                                                .semanticsIdentifier = "recruitment-owner-note"})),
        .actions = {kit::ui::keyed<material::TextButton>(
                        Key("recruitment-owner-note-cancel"), t("recruitCancel"),
                        material::ButtonOptions{
                            .onPressed = [this] { material::Navigator::of(this->context()).pop(); },
                            .semanticsIdentifier = "recruitment-owner-note-cancel"}),
                    kit::ui::keyed<material::FilledButton>(
                        Key("recruitment-owner-note-save"), t("recruitSave"),
                        material::ButtonOptions{.onPressed = [this] { save(); },
                                                .semanticsIdentifier = "recruitment-owner-note-save"})}});
  }

 private:
  // A note of only blanks does nothing: the dialog stays open and the caller gets no answer.
  // Otherwise the trimmed text is stored, so "  brak danych " becomes "brak danych". It must be
  // stored before the pop, because the caller reads the string as soon as the answer arrives.
  void save() {
    const std::string note(kit::text::trim(note_->text()));
    if (note.empty()) return;
    *widget().note = note;
    material::Navigator::of(context()).pop(true);
  }
  // Held by the state rather than made in build, so typed text survives a rebuild.
  std::shared_ptr<kit::ui::TextEditingController> note_ = std::make_shared<kit::ui::TextEditingController>();
};

// The approval's first question: true creates an organization from the application, false links one.
WidgetPtr approvalChoiceDialog(const PlatformOperationsTexts& texts) {
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  // The builder runs later, when the dialog is shown, and `texts` is only a reference. All the
  // strings are therefore looked up now and moved into the closure by value.
  return make<kit::ui::Builder>([title = t("adminRecruitApprovalTitle"), help = t("adminRecruitApprovalHelp"),
                                 link = t("adminRecruitLinkExisting"),
                                 create = t("adminRecruitCreateNew")](kit::ui::BuildContext& context) {
    // This is the context inside the dialog, so the handlers look up the navigator from there and
    // not from the section that opened it. The pointer is used only by buttons that live under
    // this context.
    kit::ui::BuildContext* at = &context;
    // Both buttons give a real answer. Linking pops false, which differs from closing the dialog
    // with no answer, so the caller must not treat false as a cancellation.
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = title,
        .content = kit::ui::SizedBox::ofWidth(480, make<kit::ui::Text>(help)),
        .actions = {
            kit::ui::keyed<material::TextButton>(
                Key("recruitment-approve-link"),
                link,
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); },
                                        .semanticsIdentifier = "recruitment-approve-link"}),
            kit::ui::keyed<material::FilledButton>(
                Key("recruitment-approve-create"),
                create,
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(true); },
                                        .semanticsIdentifier = "recruitment-approve-create"})}});
  });
}

// A simple list of the active programmes; the choice goes into `chosen`.
WidgetPtr programChoiceDialog(const PlatformOperationsTexts& texts,
                              std::vector<CommercialAccessProgram> programs,
                              std::shared_ptr<std::string> chosen) {
  // The programmes are moved into the closure because it outlives this call. `chosen` is shared
  // with the caller, who reads it once the dialog has closed with true.
  return make<kit::ui::Builder>([title = std::string(texts.text("adminRecruitChooseProgram")),
                                 programs = std::move(programs), chosen](kit::ui::BuildContext& context) {
    kit::ui::BuildContext* at = &context;
    WidgetList options;
    for (const CommercialAccessProgram& program : programs) {
      // The programme key serves as widget key and semantics identifier too, so a programme with
      // the key "beta" gets the row "recruitment-choose-program-beta".
      const std::string key = "recruitment-choose-program-" + program.programKey;
      options.push_back(kit::ui::keyed<material::ListTile>(
          Key(key), material::ListTileOptions{.title = program.name,
                                              .onTap =
                                                  [at, chosen, programKey = program.programKey] {
                                                    *chosen = programKey;
                                                    // The key is written before the pop, since the
                                                    // waiting caller resumes with the answer and reads
                                                    // `chosen` straight away. The tap holds its own copy
                                                    // of the key because `program` refers into a loop
                                                    // that has ended by then.
                                                    material::Navigator::of(*at).pop(true);
                                                  },
                                              .semanticsIdentifier = key}));
    }
    // There is no separate confirmation: tapping a row chooses and closes. Closing the dialog in
    // another way leaves `chosen` empty and does not give true.
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = title,
        .content =
            kit::ui::SizedBox::ofWidth(420, make<kit::ui::Column>(std::move(options), recruitmentColumn()))});
  });
}

// An organization (and, with `programs`, a programme) to pick; "Dalej" waits for every choice.
struct OrganizationChoice {
  // The identifier as plain text; the caller turns it back into an OrganizationId.
  std::string organizationId;
  // Empty when the dialog was opened without programmes to choose from.
  std::string programKey;
};

// Used by two flows. Approval passes programmes and needs both choices, while assignment from a
// programme card passes std::nullopt because the programme is already known.
class OrganizationChoiceDialog final : public kit::ui::StatefulWidget {
 public:
  OrganizationChoiceDialog(std::string title, std::vector<ServiceCompany> organizations,
                           std::optional<std::vector<CommercialAccessProgram>> programs,
                           std::shared_ptr<OrganizationChoice> chosen)
      : title(std::move(title)),
        organizations(std::move(organizations)),
        programs(std::move(programs)),
        chosen(std::move(chosen)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string title;
  const std::vector<ServiceCompany> organizations;
  // Whether this optional is set decides if the programme field exists at all. A set but empty
  // list still shows the field and still demands a choice, which is not the same as std::nullopt.
  const std::optional<std::vector<CommercialAccessProgram>> programs;
  // Written once, just before the dialog closes with true. On cancellation it keeps its empty
  // strings, so it must not be read then.
  const std::shared_ptr<OrganizationChoice> chosen;
};

class OrganizationChoiceDialogState final : public kit::ui::State<OrganizationChoiceDialog> {
 public:
  // Runs again after each selection, because the selections change through setState. That is how
  // the Next button gets its handler as soon as the last required choice is made.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformOperationsTexts texts = PlatformOperationsTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    WidgetList children;
    // The message replaces the dropdown only when the organization is the sole question. It leaves
    // organization_ unset, so Next has no handler and only Cancel works.
    if (widget().organizations.empty() && !widget().programs) {
      children.push_back(make<kit::ui::Text>(t("adminRecruitNoActiveOrganizations")));
    } else {
      std::vector<material::DropdownMenuItem<std::string>> items;
      // The identifier is the value and the name only a label, so two organizations with the same
      // name remain separate choices.
      for (const ServiceCompany& company : widget().organizations)
        items.push_back({.value = company.id.value(), .label = company.name});
      children.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          Key("recruitment-choose-organization"),
          material::DropdownOptions<std::string>{
              .items = std::move(items),
              .value = organization_,
              .onChanged = [this](const std::string& id) { setState([this, id] { organization_ = id; }); },
              .decoration = material::InputDecoration{.labelText = t("recruitOrganization")},
              .semanticsIdentifier = "recruitment-choose-organization"}));
    }
    // A programme field appears only in the approval flow, with the programme key as the value
    // that is handed back.
    if (widget().programs) {
      std::vector<material::DropdownMenuItem<std::string>> items;
      for (const CommercialAccessProgram& program : *widget().programs)
        items.push_back({.value = program.programKey, .label = program.name});
      children.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          Key("recruitment-choose-program"),
          material::DropdownOptions<std::string>{
              .items = std::move(items),
              .value = program_,
              .onChanged = [this](const std::string& key) { setState([this, key] { program_ = key; }); },
              .decoration = material::InputDecoration{.labelText = t("adminRecruitProgram")},
              .semanticsIdentifier = "recruitment-choose-program"}));
    }
    // Stays empty until every question is answered, and an empty handler is what keeps the button
    // from doing anything. With programmes, choosing only an organization is not enough; without
    // them, it is.
    std::function<void()> next;
    if (organization_ && (!widget().programs || program_)) {
      // The handler exists only when organization_ is set, and nothing here clears a selection
      // again, so the dereference holds. A programme that was not asked for becomes an empty
      // string. As in the other dialogs, the result is written before the pop.
      next = [this] {
        *widget().chosen = OrganizationChoice{*organization_, program_.value_or("")};
        material::Navigator::of(this->context()).pop(true);
      };
    }
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = widget().title,
        .content = dialogBody(std::move(children)),
        .actions = {kit::ui::keyed<material::TextButton>(
                        Key("recruitment-choose-cancel"), t("recruitCancel"),
                        material::ButtonOptions{
                            .onPressed = [this] { material::Navigator::of(this->context()).pop(); },
                            .semanticsIdentifier = "recruitment-choose-cancel"}),
                    kit::ui::keyed<material::FilledButton>(
                        Key("recruitment-choose-next"), t("recruitNext"),
                        material::ButtonOptions{.onPressed = std::move(next),
                                                .semanticsIdentifier = "recruitment-choose-next"})},
        .maxWidth = 600});
  }

 private:
  // Unset until the operator picks one; the first entry is not preselected, so a choice is always
  // deliberate.
  std::optional<std::string> organization_;
  std::optional<std::string> program_;
};

// Defined after the state class because make_unique needs the complete type.
std::unique_ptr<kit::ui::StateBase> OrganizationChoiceDialog::createState() const {
  return std::make_unique<OrganizationChoiceDialogState>();
}

// The details are composed before the dialog opens, from the application as it was when the button
// was pressed. The final `true` is the counterpart of the `false` that the table's tooltip passes
// to the same function. The text is selectable, so contact data can be copied out of it.
WidgetPtr detailsDialog(const PlatformOperationsTexts& texts,
                        const ServiceCompanyRecruitmentApplication& application) {
  return make<kit::ui::Builder>(
      [title = application.companyName, details = recruitmentDetails(texts, application, true),
       close = std::string(texts.text("recruitClose"))](kit::ui::BuildContext& context) {
        kit::ui::BuildContext* at = &context;
        return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
            .title = title,
            .content = kit::ui::SizedBox::ofWidth(480, make<material::SelectableText>(details)),
            .actions = {kit::ui::keyed<material::TextButton>(
                Key("recruitment-details-close"), close,
                material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); },
                                        .semanticsIdentifier = "recruitment-details-close"})}});
      });
}

// --- the view ---

class RecruitmentApplicationsSectionState final
    : public kit::ui::ConsumerState<RecruitmentApplicationsSection> {
 public:
  // The repositories are taken once and kept for the life of the state. The first read is left
  // until after the frame, because refresh calls setState and that does not belong in the middle
  // of mounting.
  void initState() override {
    commerce_ = std::make_shared<const CommercialConfigurationRepository>(ref().read(backendClientProvider));
    companies_ = ref().read(serviceCompanyRepositoryProvider);
    // The frame callback can fire after the section is gone, so it tests the weak reference before
    // it touches `this`. Without that test a quickly closed section would be used after its
    // destruction.
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
      if (alive) kit::spawn(refresh());
    });
  }
  // Makes a frame callback that is still pending do nothing, even while a running coroutine keeps
  // the state object itself alive.
  void dispose() override { alive_.invalidate(); }

  // Shows one of three things: the progress circle while a read runs, the retry view when there is
  // no data, or the cards and the table. Each refresh goes through the progress circle again, also
  // the one after a saved change.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformOperationsTexts texts = PlatformOperationsTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // Has to come before the check of data_. On the first build both conditions hold, and the
    // other order would report a failure before anything was read.
    if (loading_) {
      return make<kit::ui::Center>(make<material::CircularProgressIndicator>(
          std::nullopt, material::ProgressOptions{.semanticsLabel = t("adminRecruitLoading")}));
    }
    // Reached when the latest read threw. Retry runs the same refresh as the first load and needs
    // no other reset.
    if (!data_) {
      return make<kit::ui::Column>(
          WidgetList{
              kit::ui::keyed<kit::ui::Text>(Key("recruitment-load-failed"), t("adminRecruitLoadFailed")),
              kit::ui::SizedBox::ofHeight(8),
              kit::ui::keyed<controls::AppButton>(
                  Key("recruitment-retry"), t("adminRecruitRetry"),
                  controls::AppButtonOptions{.onPressed = [this] { kit::spawn(refresh()); },
                                             .icon = "refresh",
                                             .semanticsIdentifier = "recruitment-retry"})},
          recruitmentColumn());
    }
    // The reference is good for this build only. Handlers that run later copy what they need,
    // because a refresh replaces data_.
    const RecruitmentData& data = *data_;
    WidgetList cards;
    for (const CommercialAccessProgram& program : data.programs) cards.push_back(programCard(texts, program));
    WidgetList children{
        make<kit::ui::Wrap>(std::move(cards), kit::ui::WrapOptions{.spacing = 12, .runSpacing = 12}),
        kit::ui::SizedBox::ofHeight(16)};
    // Only the table gives way to the empty text. The programme cards above it stay, so a
    // programme can still be switched or assigned when nobody has applied.
    if (data.applications.empty()) {
      children.push_back(kit::ui::keyed<kit::ui::Text>(Key("recruitment-empty"), t("adminRecruitEmpty")));
    } else {
      children.push_back(table(texts, data));
    }
    return make<kit::ui::Column>(
        std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                  .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // Reads data_ without checking it, so it may be called only where build has already found data.
  WidgetPtr programCard(const PlatformOperationsTexts& texts, const CommercialAccessProgram& program) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const bool active = programIsActive(program);
    // The number of places is worked out from the programme and the loaded availability, then
    // written with the separators of the current language.
    const std::string places = kit::intl::formatDecimal(
        std::to_string(recruitmentPlaces(program, data_->availability)), texts.languageCode());
    // A copy of the theme's style; changing the weight here leaves the theme untouched.
    kit::ui::TextStyle bold = material::Theme::of(context()).textTheme.bodyMedium;
    bold.fontWeight = 700;
    std::string line = fillPlaceholder(texts.text("adminRecruitPlaces"), "program", program.name);
    line = fillPlaceholder(line, "count", places);
    const std::string prefix = "recruitment-program-" + program.programKey;
    // Left empty when the toggle is not offered. The button is still drawn, without a handler, and
    // the text added further down accompanies it.
    std::function<void()> toggle;
    if (programToggleOffered(program)) {
      // `program` and `active` are copied, so the press asks for the opposite of the state the
      // button showed: an active programme goes to "draft", any other to "active". `status` and
      // label come from the same flag and cannot disagree.
      toggle = [this, program, active] {
        kit::spawn(setProgramStatus(program, active ? "draft" : "active"));
      };
    }
    // An organization can be assigned only to an active programme; otherwise the button has no
    // handler.
    std::function<void()> assign;
    if (active) assign = [this, program] { kit::spawn(assignExistingOrganization(program)); };
    WidgetList body{
        make<kit::ui::Text>(line, kit::ui::TextOptions{.style = bold}),
        make<kit::ui::Text>(t(active ? "recruitActive" : "adminRecruitInactive")),
        make<kit::ui::Wrap>(
            WidgetList{kit::ui::keyed<controls::AppButton>(
                           Key(prefix + "-toggle"), t(active ? "adminRecruitDisable" : "adminRecruitEnable"),
                           controls::AppButtonOptions{.onPressed = std::move(toggle),
                                                      .variant = controls::AppButtonVariant::secondary,
                                                      .size = controls::AppButtonSize::small,
                                                      .semanticsIdentifier = prefix + "-toggle"}),
                       kit::ui::keyed<controls::AppButton>(
                           Key(prefix + "-assign"), t("adminRecruitAssignOrganization"),
                           controls::AppButtonOptions{.onPressed = std::move(assign),
                                                      .size = controls::AppButtonSize::small,
                                                      .semanticsIdentifier = prefix + "-assign"})},
            kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
    // Uses the same test as the handler above, so this text appears exactly on the cards whose
    // toggle does nothing.
    if (!programToggleOffered(program)) body.push_back(make<kit::ui::Text>(t("adminRecruitPriceWizard")));
    return kit::ui::keyed<material::Card>(
        Key(prefix),
        kit::ui::SizedBox::ofWidth(
            320, make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(body), 8), recruitmentColumn())),
        material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
  }

  // One row per application, in the order in which the data lists them. The last column depends on
  // the status through recruitmentActionsFor, so a new status needs its actions defined there and
  // not here.
  WidgetPtr table(const PlatformOperationsTexts& texts, const RecruitmentData& data) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // The return type is spelled out so that the cells, among them a tooltip and a row of buttons,
    // can stand in one list of WidgetPtr.
    const auto cell = [](std::string text) -> WidgetPtr { return make<kit::ui::Text>(std::move(text)); };
    std::vector<material::DataRow> rows;
    for (const ServiceCompanyRecruitmentApplication& application : data.applications) {
      const std::string id = application.id.value();
      WidgetList actions;
      for (RecruitmentAction action : recruitmentActionsFor(application.status)) {
        // The gap goes before every button but the first, so three actions give five children and
        // no gap at either end.
        if (!actions.empty()) actions.push_back(kit::ui::SizedBox::ofWidth(6));
        actions.push_back(actionButton(texts, application, action));
      }
      // Missing data still fills its cell: no industry is shown as a long dash and no actions as a
      // hyphen. The row's key comes from the application's id, not its position, so it stays with
      // the application when a refresh changes the order.
      rows.push_back(material::DataRow{
          .cells = {cell(application.companyName),
                    cell(application.contactName + "\n" + application.contactEmail),
                    make<material::Tooltip>(recruitmentDetails(texts, application, false),
                                            cell(application.industry.value_or("—"))),
                    cell(kit::intl::formatDateTime(application.createdAt, "yMd", texts.languageCode())),
                    cell(t(recruitmentStatusKey(application.status))),
                    actions.empty() ? cell("-")
                                    : make<kit::ui::Row>(
                                          std::move(actions),
                                          kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min})},
          .key = Key("recruitment-application-" + id)});
    }
    return make<controls::AppScrollableTable>(
        make<material::DataTable>(material::DataTableOptions{.columns = {{.label = t("recruitOrganization")},
                                                                         {.label = t("adminRecruitContact")},
                                                                         {.label = t("adminRecruitIndustry")},
                                                                         {.label = t("adminRecruitDate")},
                                                                         {.label = t("recruitStatus")},
                                                                         {.label = t("recruitActions")}},
                                                             .rows = std::move(rows),
                                                             .showCheckboxColumn = false}));
  }

  // Works in two steps: the action first determines the label, the key suffix and the variant,
  // then the handler. Both must know about a new RecruitmentAction, since the handler's last
  // branch takes whatever is left as a rejection.
  WidgetPtr actionButton(const PlatformOperationsTexts& texts,
                         const ServiceCompanyRecruitmentApplication& application, RecruitmentAction action) {
    const std::string id = "recruitment-" + application.id.value();
    // busy_ holds one id for the whole section, so a review in progress for one application takes
    // the handlers from the buttons of all rows. Details are exempt because they only read.
    const bool idle = !busy_;
    struct Look {
      const char* key;
      const char* suffix;
      controls::AppButtonVariant variant;
    };
    // Rejection leaves the switch and uses the return after it, which also gives the lambda a
    // result on every path.
    const Look look = [&]() -> Look {
      switch (action) {
        case RecruitmentAction::details:
          return {"adminRecruitDetailsAction", "-details", controls::AppButtonVariant::ghost};
        case RecruitmentAction::approve:
          return {"recruitApprove", "-approve", controls::AppButtonVariant::primary};
        case RecruitmentAction::needInformation:
          return {"adminRecruitNeedInfoAction", "-need-information", controls::AppButtonVariant::secondary};
        case RecruitmentAction::waitlist:
          return {"adminRecruitWaitlist", "-waitlist", controls::AppButtonVariant::secondary};
        case RecruitmentAction::reject:
          break;
      }
      return {"adminRecruitReject", "-reject", controls::AppButtonVariant::ghost};
    }();
    // Remains empty for every action but details while a review is in progress.
    std::function<void()> press;
    if (action == RecruitmentAction::details) {
      press = [this, application] { showDetails(application); };
    } else if (idle && action == RecruitmentAction::approve) {
      press = [this, application] { kit::spawn(approve(application)); };
    } else if (idle) {
      // Details and idle approvals were handled above, so three actions can arrive here. Two are
      // named and the third, rejection, is the final alternative.
      const RecruitmentApplicationStatus target =
          action == RecruitmentAction::needInformation ? RecruitmentApplicationStatus::needsInformation
          : action == RecruitmentAction::waitlist      ? RecruitmentApplicationStatus::waitlisted
                                                       : RecruitmentApplicationStatus::rejected;
      // The application is copied into the closure and again into the coroutine's parameter,
      // because a refresh during the review replaces the list it came from.
      press = [this, application, target] { kit::spawn(changeStatus(application, target)); };
    }
    return kit::ui::keyed<controls::AppButton>(
        Key(id + look.suffix), std::string(texts.text(look.key)),
        controls::AppButtonOptions{.onPressed = std::move(press),
                                   .variant = look.variant,
                                   .size = controls::AppButtonSize::small,
                                   .semanticsIdentifier = id + look.suffix});
  }

  // Does nothing when no operator can be captured. The capture is passed on to the dialog, as in
  // the flows below.
  void showDetails(const ServiceCompanyRecruitmentApplication& application) {
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) return;
    kit::spawn(showingDetails(showOperatorDialog(
        context(), *opened, detailsDialog(PlatformOperationsTexts::of(context()), application))));
  }
  // Turns the dialog's answer into a Future<void> for spawn and drops it, as there is nothing to
  // do after reading. Being static, it uses no member once the dialog has closed.
  static kit::Future<void> showingDetails(kit::Future<std::optional<bool>> shown) {
    (void)co_await std::move(shown);
  }

  // Reads everything anew and replaces data_ with the result. Failures end here as missing data
  // and are not thrown on, so a caller that awaits this cannot tell from it whether the read
  // worked.
  kit::Future<void> refresh() {
    // Held until the coroutine ends, so `this` can still be used after an await even if the
    // section was removed meanwhile. It does not mean the section is still shown, hence the
    // separate mounted() checks.
    auto self = retain();
    // Marks this read as the newest. If read 1 is still running when read 2 starts, the late
    // answer of read 1 fails the check below and changes nothing; loading_ stays true until read 2
    // finishes.
    const auto load = loads_.begin();
    setState([this] { loading_ = true; });
    std::optional<RecruitmentData> read;
    // The call stands inside the try together with the await, so an exception from starting the
    // read is caught like one from its result. In both cases `read` stays empty.
    try {
      kit::Future<RecruitmentData> reading = loadRecruitmentData(commerce_, companies_);
      read = co_await std::move(reading);
    } catch (...) {
    }
    // mounted() comes first, because setState must not be called on a section that has been
    // removed.
    if (!mounted() || !loads_.isCurrent(load)) co_return;
    // Both fields change in one step, so no build sees the end of loading with the old data. After
    // a failed read data_ becomes empty, and the previous table gives way to the retry view.
    setState([this, &read] {
      loading_ = false;
      data_ = std::move(read);
    });
  }

  // Handles the three reviews that only change a status: more information needed, waitlist and
  // rejection. It asks for a note where one is needed, sends the review, reloads and reports. The
  // parameters are taken by value because the coroutine outlives the press that started it.
  kit::Future<void> changeStatus(ServiceCompanyRecruitmentApplication application,
                                 RecruitmentApplicationStatus status) {
    auto self = retain();
    // The button had no handler when it was built during a review, but a press may come from a
    // build made just before one began.
    if (busy_) co_return;
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    std::optional<std::string> note;
    // Joining the waitlist needs no note, so this case skips the dialog and sends std::nullopt.
    if (status != RecruitmentApplicationStatus::waitlisted) {
      auto typed = std::make_shared<std::string>();
      const char* title = status == RecruitmentApplicationStatus::needsInformation
                              ? "adminRecruitNeedInfoTitle"
                              : "adminRecruitRejectReasonTitle";
      kit::Future<std::optional<bool>> asking =
          showOperatorDialog(context(), *opened, make<RecruitmentOwnerNoteDialog>(title, typed));
      const std::optional<bool> answer = co_await std::move(asking);
      // Everything may have changed while the dialog was open, so it is all checked again: a
      // confirmed note, a mounted section, the same operator, and no other review begun. mounted()
      // has to precede isCurrent, which uses ref(). Comparing with true covers both false and no
      // answer.
      if (answer != true || !mounted() || !opened->isCurrent(ref()) || busy_) co_return;
      // Not blank at this point, since the dialog returns true only after save has stored a
      // trimmed, non-empty note.
      note = *typed;
    }
    // No await lies between the last test of busy_ and this line, so two reviews on the same
    // thread cannot both get past it.
    setState([this, &application] { busy_ = application.id.value(); });
    // A local owner keeps the repository alive until the request has ended, independently of the
    // member.
    std::shared_ptr<const CommercialConfigurationRepository> commerce = commerce_;
    // Becomes true only after the request has returned normally. An exception does not prove that
    // nothing was stored, which is why the message for that case speaks of an unconfirmed review.
    bool saved = false;
    try {
      co_await commerce->reviewRecruitmentApplication(application.id, note, status);
      saved = true;
    } catch (...) {
    }
    if (!mounted()) co_return;
    // Reloading happens before the message and with busy_ still set. A failed review skips it and
    // leaves the table as it was. If only the reload fails, the message still reports the saved
    // review, above the retry view.
    if (saved) co_await refresh();
    // refresh awaited too, so the section may have gone in the meantime, and the message needs its
    // context.
    if (!mounted()) co_return;
    showRecruitmentMessage(context(), saved ? "adminRecruitReviewSaved" : "adminRecruitReviewUnconfirmed");
    // Released last. The early exits above skip this only when the section is no longer mounted,
    // so no visible table is left locked.
    setState([this] { busy_.reset(); });
  }

  // Leads through up to three dialogs: create or link, then the programme and perhaps the
  // organization, then the offer. Leaving any of them ends the approval. This coroutine sends no
  // command itself; the approval takes place in the offer dialog.
  kit::Future<void> approve(ServiceCompanyRecruitmentApplication application) {
    auto self = retain();
    if (busy_ || !data_) co_return;
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    // A copy, not a reference. data_ can be replaced while a dialog is open, and the later steps
    // must look up the chosen programme in the same lists from which it was offered.
    const RecruitmentData data = *data_;
    const PlatformOperationsTexts texts = PlatformOperationsTexts::of(context());
    kit::Future<std::optional<bool>> choosing =
        showOperatorDialog(context(), *opened, approvalChoiceDialog(texts));
    const std::optional<bool> createNew = co_await std::move(choosing);
    // Tests only whether there was an answer. False is valid here and means linking an existing
    // organization, so the `!= true` used for the other dialogs would wrongly end that path.
    if (!createNew || !mounted() || !opened->isCurrent(ref())) co_return;
    // An approval needs a programme, so an empty list stops with a message instead of opening a
    // picker with nothing to pick.
    const std::vector<CommercialAccessProgram> programs = approvalPrograms(data);
    if (programs.empty()) {
      showRecruitmentMessage(context(), "adminRecruitNoActiveProgram");
      co_return;
    }
    std::string programKey;
    // Stays empty when a new organization is to be created; a set value tells the offer which
    // existing one to use.
    std::optional<OrganizationId> companyId;
    // Both branches set programKey, but only linking sets companyId. The second dialog asks both
    // questions at once, so either path shows the same number of dialogs.
    if (*createNew) {
      auto chosen = std::make_shared<std::string>();
      kit::Future<std::optional<bool>> picking =
          showOperatorDialog(context(), *opened, programChoiceDialog(texts, programs, chosen));
      const std::optional<bool> picked = co_await std::move(picking);
      if (picked != true || !mounted() || !opened->isCurrent(ref())) co_return;
      programKey = *chosen;
    } else {
      auto chosen = std::make_shared<OrganizationChoice>();
      kit::Future<std::optional<bool>> picking = showOperatorDialog(
          context(), *opened,
          make<OrganizationChoiceDialog>(std::string(texts.text("adminRecruitOrganizationProgram")),
                                         approvalOrganizations(data), programs, chosen));
      const std::optional<bool> picked = co_await std::move(picking);
      if (picked != true || !mounted() || !opened->isCurrent(ref())) co_return;
      programKey = chosen->programKey;
      // Only reached after true, and the dialog gives true only once an organization was chosen,
      // so there is an identifier to convert.
      companyId = OrganizationId::require(chosen->organizationId);
    }
    // The dialogs hand back just a key, so the full programme is looked up in the copied data.
    // Without a match the approval ends silently.
    const std::optional<CommercialAccessProgram> program = programByKey(data, programKey);
    if (!program) co_return;
    // The offer gets a list with the one chosen programme and the application's id, so the
    // approval is tied to this application.
    kit::Future<std::optional<bool>> offering =
        showOperatorDialog(context(), *opened,
                           make<ProgramOfferDialog>(ProgramOfferInput{.programs = {*program},
                                                                      .plans = data.plans,
                                                                      .modules = data.modules,
                                                                      .applicationId = application.id,
                                                                      .companyId = companyId}));
    const std::optional<bool> approved = co_await std::move(offering);
    // Unlike the steps before, this no longer asks whether the operator is the same: true means
    // the approval has already taken place, and all that remains is to reload and report it.
    if (approved != true || !mounted()) co_return;
    co_await refresh();
    if (!mounted()) co_return;
    showRecruitmentMessage(context(), "adminRecruitApproved");
  }

  // Switches a programme between "draft" and "active". The order is fixed: second factor, request,
  // reload, message.
  kit::Future<void> setProgramStatus(CommercialAccessProgram program, std::string status) {
    auto self = retain();
    // Read at the time of the press and not kept in a member, so the current override is used.
    const PlatformCommerceStepUp stepUp = ref().read(platformCommerceStepUpProvider);
    if (!stepUp) co_return;
    kit::Future<bool> verifying = stepUp(context());
    const bool verified = co_await std::move(verifying);
    // A refused second factor ends here without a message and before anything is sent.
    if (!verified || !mounted()) co_return;
    std::shared_ptr<const CommercialConfigurationRepository> commerce = commerce_;
    bool saved = false;
    try {
      // Passes the programme as the card showed it, along with its id and the new status.
      co_await commerce->setAccessProgramStatus(program.id, status, program);
      saved = true;
    } catch (...) {
    }
    if (!mounted()) co_return;
    // Reloads only after a confirmed change, so that the card shows the new status by the time the
    // message appears.
    if (saved) co_await refresh();
    if (!mounted()) co_return;
    // After an exception the outcome is unknown, so the text says unconfirmed and the card keeps
    // showing the old data.
    if (!saved) {
      showRecruitmentMessage(context(), "adminRecruitProgramUnconfirmed");
    } else {
      // The wording follows the requested status, and the name comes from the programme passed in,
      // so it needs nothing from the reloaded data.
      showRecruitmentMessage(
          context(), status == "active" ? "adminRecruitProgramActivated" : "adminRecruitProgramDisabled",
          program.name);
    }
  }

  // The way into a programme without an application: pick an organization, then approve an offer
  // for it. The programme is the one whose card was pressed.
  kit::Future<void> assignExistingOrganization(CommercialAccessProgram program) {
    auto self = retain();
    if (!data_) co_return;
    const std::optional<OperatorCapture> opened = captureOperator(ref());
    if (!opened) co_return;
    // Copied for the same reason as in approve: the plans and modules in the offer must belong to
    // the data the organization was picked from, even if a reload happens in between.
    const RecruitmentData data = *data_;
    const PlatformOperationsTexts texts = PlatformOperationsTexts::of(context());
    auto chosen = std::make_shared<OrganizationChoice>();
    // std::nullopt for the programmes leaves out the second question. The organizations come from
    // assignmentOrganizations here, while approve uses approvalOrganizations.
    kit::Future<std::optional<bool>> picking = showOperatorDialog(
        context(), *opened,
        make<OrganizationChoiceDialog>(
            fillPlaceholder(texts.text("adminRecruitAssignTitle"), "program", program.name),
            assignmentOrganizations(data), std::nullopt, chosen));
    const std::optional<bool> picked = co_await std::move(picking);
    if (picked != true || !mounted() || !opened->isCurrent(ref())) co_return;
    // No applicationId is given, which is what sets this offer apart from one made in approve.
    kit::Future<std::optional<bool>> offering =
        showOperatorDialog(context(), *opened,
                           make<ProgramOfferDialog>(ProgramOfferInput{
                               .programs = {program},
                               .plans = data.plans,
                               .modules = data.modules,
                               .companyId = OrganizationId::require(chosen->organizationId)}));
    const std::optional<bool> approved = co_await std::move(offering);
    // Anything but true means nothing was approved, so neither a reload nor a message follows.
    if (approved != true || !mounted()) co_return;
    co_await refresh();
    if (!mounted()) co_return;
    showRecruitmentMessage(context(), "adminRecruitProgramApproved");
  }

  // Set in initState and not replaced afterwards; the coroutines copy the pointer before a
  // request.
  std::shared_ptr<const CommercialConfigurationRepository> commerce_;
  std::shared_ptr<const ServiceCompanyRepository> companies_;
  // The result of the newest finished read. Empty before the first one and after a failed one,
  // which build tells apart by loading_.
  std::optional<RecruitmentData> data_;
  // Starts as true so that the very first build, before any read has begun, shows progress and not
  // a failure.
  bool loading_ = true;
  kit::RequestClock<> loads_;  // a newer read drops an older one's answer
  // The id of the application under review; its presence blocks every other status change and
  // approval in the section.
  std::optional<std::string> busy_;
  kit::WeakFactory<RecruitmentApplicationsSectionState> alive_{this};  // last member, so it dies first
};

// --- the inbox ---

enum class InboxFilter { recruitment, intake };

// The first contribution's intake view, else "not in this build".
WidgetPtr intakeView(kit::ui::WidgetRef& ref, std::string fallbackTitle) {
  // Watches the contributions, so it may be called only during a build, and the inbox is rebuilt
  // when they change. An entry without a build function is passed over, and the first usable one
  // in list order wins.
  for (const auto& view : ref.watch(moduleSlotContributionsProvider)->of(applicationsInboxIntakeSlot)) {
    if (view->build) return view->build();
  }
  // Reached with no contributions and also when none of them can build a view; the title passed in
  // then names the placeholder page.
  return make<WorkspacePageNotInBuild>(std::move(fallbackTitle));
}

// Keeps only which of the two views is selected. The recruitment view loads and holds its own
// data.
class PlatformOwnerApplicationsInboxState final
    : public kit::ui::ConsumerState<PlatformOwnerApplicationsInbox> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformOperationsTexts texts = PlatformOperationsTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // `t` is captured by reference and used only while build runs, whereas onSelected keeps `this`
    // and a copied value. Its bool is ignored, so tapping the selected chip again selects the same
    // view and never leaves both chips off.
    const auto chip = [this, &t](const char* key, const char* label, InboxFilter value) {
      return kit::ui::keyed<material::ChoiceChip>(
          Key(key), t(label),
          material::ChipOptions{
              .selected = filter_ == value,
              .onSelected = [this, value](bool) { setState([this, value] { filter_ = value; }); },
              .semanticsIdentifier = key});
    };
    // Only the selected view is created, so the recruitment section, which starts its read on
    // mounting, is in the tree only while its chip is selected. The explicit WidgetPtr gives both
    // branches of the conditional one type.
    WidgetPtr view = filter_ == InboxFilter::recruitment ? WidgetPtr(make<RecruitmentApplicationsSection>())
                                                         : intakeView(ref(), t("inboxIntake"));
    return kit::ui::keyed<controls::AppSection>(
        Key("platform-applications-inbox"),
        controls::AppSectionOptions{
            .title = t("operationsInboxTitle"), .subtitle = t("inboxDescription"), .icon = "inbox"},
        make<kit::ui::Column>(
            WidgetList{
                make<kit::ui::Wrap>(
                    WidgetList{chip("inbox-filter-recruitment", "inboxRecruitment", InboxFilter::recruitment),
                               chip("inbox-filter-intake", "inboxIntake", InboxFilter::intake)},
                    kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}),
                kit::ui::SizedBox::ofHeight(16), std::move(view)},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

 private:
  // Recruitment is selected first. The choice lives in this state alone, so a newly created inbox
  // starts from here again.
  InboxFilter filter_ = InboxFilter::recruitment;
};

}  // namespace

// This and the two definitions below stand outside the unnamed namespace because their widgets are
// declared in the header, while the state types they create stay private to this source.
std::unique_ptr<kit::ui::StateBase> PlatformOwnerApplicationsInbox::createState() const {
  return std::make_unique<PlatformOwnerApplicationsInboxState>();
}

std::unique_ptr<kit::ui::StateBase> RecruitmentApplicationsSection::createState() const {
  return std::make_unique<RecruitmentApplicationsSectionState>();
}

std::unique_ptr<kit::ui::StateBase> RecruitmentOwnerNoteDialog::createState() const {
  return std::make_unique<RecruitmentOwnerNoteDialogState>();
}

}  // namespace talvaris::platform_admin
