// The intake section, its review dialog and the linked offers.
#include "src/modules/design_intakes/ui/system_design_intakes_section.h"

#include <optional>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/design_intakes/data/system_design_intake_store.h"
#include "src/modules/design_intakes/logic/intake_views.h"
#include "src/modules/design_intakes/texts/design_intakes_texts.h"
#include "src/modules/design_intakes/ui/intake_replies_dialog.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_offer/ui/offer_pricing_slot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::design_intakes {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shared by the review dialog and the section's list: children take the full width, and the height
// is only what they need, which also suits the review's column inside its scroll view.
kit::ui::FlexOptions stretchedColumn() {
  return kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                              .mainAxisSize = kit::ui::MainAxisSize::min};
}

// Turns a caught exception into text for the dialog. The pointer must hold an exception, since
// rethrowing a null one is undefined. An exception that isn't a std::exception carries no message
// to read, so the second catch lets control fall through to the empty string.
std::string failureText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "";
}

// --- the review ---

class ReviewState final : public kit::ui::State<IntakeReviewDialog> {
 public:
  // Copies the stored assessment into editable state, so typing never touches the intake held by
  // the widget. An absent note becomes an empty field, so after this point absent and empty are
  // the same, and a save sends "" for both.
  void initState() override {
    const SystemDesignIntake& intake = widget().intake;
    available_->setText(intake.availableModulesNote.value_or(""));
    growth_->setText(intake.subscriptionGrowthNote.value_or(""));
    individual_->setText(intake.individualScopeNote.value_or(""));
    status_ = intake.status;
  }

  // Rebuilds the whole form from status_, saving_, failure_ and the three controllers. While
  // saving_ is set, the dropdown and both buttons get empty callbacks and the fields are disabled,
  // so the draft on its way and the form on screen can't drift apart.
  WidgetPtr build(kit::ui::BuildContext&) override {
    const DesignIntakeTexts texts(widget().languageCode);
    const std::string id = widget().intake.id;
    std::vector<material::DropdownMenuItem<SystemDesignIntakeStatus>> statuses;
    for (SystemDesignIntakeStatus status : kIntakeStatuses)
      statuses.push_back({.value = status, .label = texts.t(statusTextKey(status))});
    // Stays empty during a save, which leaves the dropdown without a handler.
    std::function<void(const SystemDesignIntakeStatus&)> choose;
    if (!saving_)
      choose = [this](const SystemDesignIntakeStatus& status) {
        setState([this, status] { status_ = status; });
      };
    // Builds one note field. The same string serves as widget key and semantics identifier, so
    // prefix "intake-growth-" with id "i-1" would give "intake-growth-i-1" for both. The lambda
    // captures build's locals by reference and must not outlive this call.
    const auto note = [&](const char* prefix, const char* label,
                          std::shared_ptr<kit::ui::TextEditingController> c, bool multiline) {
      const std::string key = std::string(prefix) + id;
      return kit::ui::keyed<material::TextField>(
          Key(key),
          material::TextFieldOptions{
              .controller = std::move(c),
              .decoration = {.labelText = texts.t(label)},
              .keyboardType = multiline ? kit::ui::TextInputType::multiline : kit::ui::TextInputType::text,
              .textInputAction =
                  multiline ? material::TextInputAction::newline : material::TextInputAction::next,
              .enabled = !saving_,
              .maxLines = 3,
              .semanticsIdentifier = key});
    };
    // The submission comes first as read-only, selectable text. The dropdown shows status_, not
    // the intake's own status, so a choice not yet saved survives a rebuild. Only the
    // individual-scope note is multiline: there Enter adds a line, while in the other two it moves
    // on to the next field.
    WidgetList children{make<material::SelectableText>(intakeSubmissionText(widget().intake, texts)),
                        kit::ui::SizedBox::ofHeight(4),
                        kit::ui::keyed<material::DropdownButton<SystemDesignIntakeStatus>>(
                            Key("intake-status-" + id),
                            material::DropdownOptions<SystemDesignIntakeStatus>{
                                .items = std::move(statuses),
                                .value = status_,
                                .onChanged = std::move(choose),
                                .decoration = material::InputDecoration{.labelText = texts.t("reviewStatus")},
                                .semanticsIdentifier = "intake-status-" + id}),
                        note("intake-available-modules-", "reviewAvailableModules", available_, false),
                        note("intake-subscription-growth-", "reviewSubscriptionGrowth", growth_, false),
                        note("intake-individual-scope-", "reviewIndividualScope", individual_, true)};
    // This line and the error below never show together, because submit() clears failure_ in the
    // same setState that sets saving_.
    if (saving_)
      children.push_back(kit::ui::keyed<kit::ui::Text>(Key("intake-saving-" + id), texts.t("reviewSaving")));
    // Tests whether a failure is present, not whether it has text: a failure with an empty message
    // still shows the line. With the message "Brak połączenia" the Polish dialog reads "Nie udało
    // się zapisać oceny: Brak połączenia".
    if (failure_)
      children.push_back(kit::ui::keyed<kit::ui::Text>(Key("intake-save-error-" + id),
                                                       texts.t("reviewSaveFailed") + ": " + *failure_));
    std::function<void()> close;
    std::function<void()> save;
    // Both callbacks stay empty while a save runs, so the dialog can't be closed by its button,
    // nor a second save started, before submit() has finished.
    if (!saving_) {
      close = [this] { material::Navigator::of(context()).pop(); };
      save = [this] { kit::spawn(submit()); };
    }
    // The width is fixed inside a scroll view, so a long submission scrolls while the two actions,
    // passed separately, stay outside the scrolled content.
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = widget().intake.displayName(),
        .content = kit::ui::SizedBox::ofWidth(
            560, make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(
                     kit::ui::withVerticalGaps(std::move(children), 12), stretchedColumn()))),
        .actions = {kit::ui::keyed<material::TextButton>(
                        Key("intake-close-" + id), texts.t("close"),
                        material::ButtonOptions{.onPressed = std::move(close),
                                                .semanticsIdentifier = "intake-close-" + id}),
                    kit::ui::keyed<material::FilledButton>(
                        Key("intake-save-" + id), texts.t(saving_ ? "reviewSaving" : "reviewSave"),
                        material::ButtonOptions{.onPressed = std::move(save),
                                                .semanticsIdentifier = "intake-save-" + id})},
        .maxWidth = 620});
  }

 private:
  // Runs one save from start to end: lock the form, await the widget's save callback, then either
  // close the dialog or unlock the form with the error. The callback covers the list's reload too,
  // so success here means both went through.
  kit::Future<void> submit() {
    // Held in the coroutine's frame for its whole run, since the code after the await still reads
    // this object's members.
    auto self = retain();
    // A second call during a save ends here, whatever the buttons on screen still allow.
    if (saving_) co_return;
    setState([this] {
      saving_ = true;
      failure_.reset();
    });
    // Takes status and notes before the first suspension, so the draft holds what stood in the
    // form when save was pressed.
    const IntakeReviewDraft draft{.status = status_,
                                  .availableModulesNote = available_->text(),
                                  .subscriptionGrowthNote = growth_->text(),
                                  .individualScopeNote = individual_->text()};
    kit::Future<void> saving = widget().save(draft);
    // The exception is kept rather than handled in the catch, so that success and failure both
    // pass the mounted() check below before touching the navigator or the state.
    std::exception_ptr failed;
    try {
      co_await std::move(saving);
    } catch (...) {
      failed = std::current_exception();
    }
    // The dialog may have been removed during the await; from then on context() and setState must
    // not be used.
    if (!mounted()) co_return;
    if (!failed) {
      // Only a finished save closes the dialog with true; the close button pops it without a
      // value.
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    // Unlocks the form and shows the error in one rebuild. The typed notes and the chosen status
    // stay as they were, so the operator can press save again without retyping.
    setState([this, &failed] {
      saving_ = false;
      failure_ = failureText(failed);
    });
  }

  // The three controllers belong to the state and are shared with the text fields that each build
  // creates anew, which is why the typed text outlives a rebuild.
  std::shared_ptr<kit::ui::TextEditingController> available_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> growth_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> individual_ =
      std::make_shared<kit::ui::TextEditingController>();
  // A placeholder until initState copies the intake's status.
  SystemDesignIntakeStatus status_ = SystemDesignIntakeStatus::newItem;
  bool saving_ = false;
  // Set only after a failed save and cleared when the next one starts; an empty string still
  // counts as a failure.
  std::optional<std::string> failure_;
};

// --- the linked offers ---

// The organization's individual offers while the session it was opened in lasts; nothing after.
class LinkedOffers final : public kit::ui::ConsumerWidget {
 public:
  // The epoch is the one current when the dialog was opened. It is compared on every build, so it
  // must be read at opening and not later.
  LinkedOffers(int epoch, std::pair<std::string, std::string> intake, std::string title)
      : epoch(epoch), intake(std::move(intake)), title(std::move(title)) {}
  // Watches the session epoch, so a change of session rebuilds this widget even though the dialog
  // around it stays open.
  WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    // Once the epoch differs, a box of no size replaces the offers, and the pricing surface, with
    // the organization's prices, is no longer built.
    if (!watchSessionEpochIs(ref, epoch))
      return kit::ui::keyed<kit::ui::SizedBox>(Key("intake-offers-empty"), 0, 0);
    return platform_offer::offerPricingSurface(ref, {.surface = "individualPrices", .linkedIntake = intake},
                                               Key("intake-offers-section"), title);
  }
  const int epoch;
  const std::pair<std::string, std::string> intake;  // intake id, organization id
  const std::string title;
};

// --- the section ---

class SectionState final : public kit::ui::ConsumerState<SystemDesignIntakesSection> {
 public:
  // Starts the first read. Until it ends, loading_ keeps its initial true and build shows the
  // spinner.
  void initState() override { kit::spawn(refreshQuietly()); }

  // The order of the checks matters. Before the first read ends intakes_ is empty as well, so
  // testing it before loading_ would show the failure view at start. After that come the failed
  // read, the empty list and at last the searchable table.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const DesignIntakeTexts texts = DesignIntakeTexts::of(context);
    if (loading_) return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    // Without a list and not loading, the last read failed; the retry goes through
    // refreshQuietly(), which brings the spinner back first.
    if (!intakes_) {
      return make<kit::ui::Column>(
          WidgetList{kit::ui::keyed<kit::ui::Text>(Key("intake-load-failed"), texts.t("intakesLoadFailed")),
                     kit::ui::SizedBox::ofHeight(8),
                     kit::ui::keyed<controls::AppButton>(
                         Key("intake-retry"), texts.t("intakesRetry"),
                         controls::AppButtonOptions{.onPressed = [this] { kit::spawn(refreshQuietly()); },
                                                    .icon = "refresh",
                                                    .semanticsIdentifier = "intake-retry"})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    }
    // No intakes at all: neither search nor chips are built, as there is nothing to filter. A list
    // that is only filtered down to nothing takes the other path below and keeps both.
    if (intakes_->empty()) return kit::ui::keyed<kit::ui::Text>(Key("intake-empty"), texts.t("intakesEmpty"));
    // The first chip passes no status and stands for "all". The others take their key from the
    // status's database value, as in "intake-filter-closed".
    WidgetList chips{chip("intake-filter-all", texts.t("intakeAll"), std::nullopt)};
    for (SystemDesignIntakeStatus status : kIntakeStatuses)
      chips.push_back(chip("intake-filter-" + std::string(databaseValue(status)),
                           texts.t(statusTextKey(status)), status));
    // Search and status filter are applied together, in memory, on each build. intakes_ keeps the
    // full list, so loosening a filter needs no new read.
    const std::vector<SystemDesignIntake> shown = filterIntakes(*intakes_, filter_, search_->text());
    // The search text lives in the controller, so the empty setState in onChanged has nothing to
    // store; it is there to run build, and with it the filter, again. Without it typing would
    // leave the table as it was.
    WidgetList children{
        kit::ui::keyed<material::TextField>(
            Key("intake-search"),
            material::TextFieldOptions{
                .controller = search_,
                .decoration = {.labelText = texts.t("intakeSearch"), .prefixIcon = "search"},
                .textInputAction = material::TextInputAction::search,
                .onChanged = [this](const std::string&) { setState([] {}); },
                .semanticsIdentifier = "intake-search"}),
        kit::ui::SizedBox::ofHeight(8),
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4})};
    // The search field and the chips are already among the children, so an operator whose search
    // finds nothing can still change it.
    if (shown.empty()) {
      children.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::all(12),
          kit::ui::keyed<kit::ui::Text>(Key("intake-no-results"), texts.t("intakeNoSearchResults"))));
    } else {
      children.push_back(kit::ui::SizedBox::ofHeight(8));
      children.push_back(table(texts, shown));
    }
    return make<kit::ui::Column>(std::move(children), stretchedColumn());
  }

 private:
  WidgetPtr chip(const std::string& key, std::string label, std::optional<SystemDesignIntakeStatus> status) {
    // Compares two optionals: the "all" chip has no status and is therefore selected exactly when
    // no filter is set.
    const bool selected = filter_ == status;
    // The tap ignores the chip's own bool and uses the selection as of this build. With the filter
    // on closed, tapping closed clears it and tapping another status replaces it; "all" gives no
    // filter in either case.
    return kit::ui::keyed<material::ChoiceChip>(
        Key(key), std::move(label),
        material::ChipOptions{.selected = selected,
                              .onSelected =
                                  [this, status, selected](bool) {
                                    // The chip of the filter clears it, as "all" does.
                                    setState([this, status, selected] {
                                      filter_ = selected ? std::nullopt : status;
                                    });
                                  },
                              .semanticsIdentifier = key});
  }

  // Builds one row per shown intake. The button callbacks hold their own copy of the intake, since
  // `shown` is a local of build and is gone by the time a button is pressed.
  WidgetPtr table(const DesignIntakeTexts& texts, const std::vector<SystemDesignIntake>& shown) {
    const auto cell = [](std::string text) -> WidgetPtr { return make<kit::ui::Text>(std::move(text)); };
    std::shared_ptr<SystemDesignIntakeStore> store = ref().read(systemDesignIntakeStoreProvider);
    std::vector<material::DataRow> rows;
    for (const SystemDesignIntake& intake : shown) {
      const std::string id = intake.id;
      WidgetList actions{kit::ui::keyed<controls::AppButton>(
          Key("intake-details-" + id), texts.t("intakeDetails"),
          controls::AppButtonOptions{.onPressed = [this, intake] { kit::spawn(openDetails(intake)); },
                                     .variant = controls::AppButtonVariant::ghost,
                                     .size = controls::AppButtonSize::small,
                                     .semanticsIdentifier = "intake-details-" + id})};
      // openLinkedOffers() reads the organization id without checking it, so this condition is
      // what keeps an intake without one away from it. Loosening it calls for a check there.
      if (intake.path == SystemDesignIntakePath::individual && intake.organizationId) {
        actions.push_back(kit::ui::keyed<material::TextButton>(
            Key("intake-offers-" + id), texts.t("offerIndividualPriceSection"),
            material::ButtonOptions{.onPressed = [this, intake] { kit::spawn(openLinkedOffers(intake)); },
                                    .semanticsIdentifier = "intake-offers-" + id}));
      }
      actions.push_back(kit::ui::keyed<material::TextButton>(
          Key("intake-replies-" + id), texts.t("intakeReplies"),
          material::ButtonOptions{
              .onPressed = [this, intake, store] { kit::spawn(showIntakeReplies(context(), intake, store)); },
              .semanticsIdentifier = "intake-replies-" + id}));
      // The cells must stay in the order of the columns declared below: date, company, path,
      // status, actions. The key comes from the intake's id, not its position, so a row keeps its
      // identity when the filter removes others.
      rows.push_back(material::DataRow{
          .cells = {cell(intakeDay(intake.createdAt)), cell(intake.displayName()),
                    cell(texts.t(pathTextKey(intake.path))), cell(texts.t(statusTextKey(intake.status))),
                    make<kit::ui::Row>(std::move(actions),
                                       kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min})},
          .key = Key("intake-row-" + id)});
    }
    return make<controls::AppScrollableTable>(
        make<material::DataTable>(material::DataTableOptions{.columns = {{.label = texts.t("columnDate")},
                                                                         {.label = texts.t("columnCompany")},
                                                                         {.label = texts.t("columnPath")},
                                                                         {.label = texts.t("columnStatus")},
                                                                         {.label = texts.t("columnActions")}},
                                                             .rows = std::move(rows),
                                                             .showCheckboxColumn = false}));
  }

  // Reads the list anew; its failure reaches the caller (the section shows the failure view).
  kit::Future<void> refresh() {
    auto self = retain();
    // Numbers this read. If read 2 starts while read 1 is still under way and read 1 ends last, 1
    // no longer equals loads_ and its result is dropped.
    const int load = ++loads_;
    kit::Future<std::vector<SystemDesignIntake>> reading =
        ref().read(systemDesignIntakeStoreProvider)->listForPlatformOwner();
    std::optional<std::vector<SystemDesignIntake>> read;
    std::exception_ptr failed;
    try {
      read = co_await std::move(reading);
    } catch (...) {
      failed = std::current_exception();
    }
    // Only the newest read may change the state, and only while the section is still on screen.
    if (mounted() && load == loads_) {
      // After a failure `read` holds nothing, so this also clears a list shown earlier and build
      // turns to the failure view.
      setState([this, &read] {
        loading_ = false;
        intakes_ = std::move(read);
      });
    }
    // Thrown after the state is updated, and also for an outdated read, so that saveReview() can
    // pass the failure on to the dialog.
    if (failed) std::rethrow_exception(failed);
  }

  // For the callers that have nowhere to report an error, at start and on retry: the exception is
  // dropped here because refresh() has already put the failure into the state.
  kit::Future<void> refreshQuietly() {
    auto self = retain();
    // False only during the first read, when loading_ is already true and there is no list, so the
    // call from initState sets no state. After a failed read loading_ is false, and the retry
    // shows the spinner.
    if (intakes_ || !loading_) setState([this] { loading_ = true; });
    kit::Future<void> refreshing = refresh();
    try {
      co_await std::move(refreshing);
    } catch (...) {
    }
  }

  // Takes the intake by value, so the copy lives in the coroutine's frame for as long as the
  // dialog is open, even if the list is replaced meanwhile.
  kit::Future<void> openDetails(SystemDesignIntake intake) {
    auto self = retain();
    // Without a captured operator the dialog doesn't open at all.
    std::optional<platform_admin::OperatorCapture> opened = platform_admin::captureOperator(ref());
    if (!opened) co_return;
    std::shared_ptr<SystemDesignIntakeStore> store = ref().read(systemDesignIntakeStoreProvider);
    // Ties the dialog to this section: the dialog knows only a function that takes a draft, while
    // the intake's id and the store are fixed here at opening. refresh() differs in that it asks
    // the provider for the store on each call.
    std::function<kit::Future<void>(IntakeReviewDraft)> save = [this, store,
                                                                id = intake.id](IntakeReviewDraft draft) {
      return saveReview(store, id, std::move(draft));
    };
    WidgetPtr dialog =
        make<IntakeReviewDialog>(intake, DesignIntakeTexts::of(context()).languageCode(), std::move(save));
    std::function<bool(kit::ui::WidgetRef&)> always;
    // A tap outside doesn't dismiss the dialog, so notes being typed aren't lost that way. The
    // result is ignored because saveReview() has already reloaded the list.
    kit::Future<std::optional<bool>> shown = platform_admin::showOperatorDialog(
        context(), *opened, std::move(dialog), std::move(always), /*barrierDismissible=*/false);
    (void)co_await std::move(shown);
  }

  // The review, then the list read again; a failure of either goes back to the dialog.
  kit::Future<void> saveReview(std::shared_ptr<SystemDesignIntakeStore> store, std::string id,
                               IntakeReviewDraft draft) {
    auto self = retain();
    kit::Future<void> reviewing = store->review({.intakeId = id,
                                                 .status = draft.status,
                                                 .availableModulesNote = draft.availableModulesNote,
                                                 .subscriptionGrowthNote = draft.subscriptionGrowthNote,
                                                 .individualScopeNote = draft.individualScopeNote});
    // Must finish before the list is read, or the table could show the old status. If it throws,
    // the reload never starts.
    co_await std::move(reviewing);
    // Calls refresh() and not refreshQuietly(): the failure has to reach the dialog, and loading_
    // stays untouched, so the table remains behind the dialog during the read.
    kit::Future<void> refreshing = refresh();
    co_await std::move(refreshing);
    if (!mounted()) co_return;
    // Uses the section's context, not the dialog's. It runs before submit() resumes and closes the
    // dialog.
    material::ScaffoldMessenger::of(context()).showSnackBar(
        {.content = DesignIntakeTexts::of(context()).t("reviewSaved")});
  }

  // Opens the offers for one intake. It must be called only for an intake with an organization id,
  // which table() ensures by leaving the button out otherwise.
  kit::Future<void> openLinkedOffers(SystemDesignIntake intake) {
    auto self = retain();
    const DesignIntakeTexts texts = DesignIntakeTexts::of(context());
    // Read once, without watching: LinkedOffers needs the epoch of this moment to compare with
    // later ones.
    const int epoch = ref().read(sessionAuthEpochProvider);
    const std::string title = intake.displayName();
    WidgetPtr offers = make<LinkedOffers>(epoch, std::make_pair(intake.id, *intake.organizationId),
                                          texts.t("offerIndividualPriceSection"));
    // The builder supplies a context from inside the dialog, and the close button looks up its
    // navigator from there.
    WidgetPtr dialog =
        make<kit::ui::Builder>([title, offers, close = texts.t("close")](kit::ui::BuildContext& at) {
          kit::ui::BuildContext* c = &at;
          return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
              .title = title,
              .content = kit::ui::SizedBox::ofWidth(720, make<kit::ui::SingleChildScrollView>(offers)),
              .actions = {kit::ui::keyed<material::TextButton>(
                  Key("intake-offers-close"), close,
                  material::ButtonOptions{.onPressed = [c] { material::Navigator::of(*c).pop(); },
                                          .semanticsIdentifier = "intake-offers-close"})},
              .maxWidth = 780});
        });
    kit::Future<std::optional<bool>> shown = material::showDialog<bool>(context(), std::move(dialog));
    (void)co_await std::move(shown);
  }

  // True from the start, so the first build shows the spinner rather than the failure view.
  bool loading_ = true;
  // Number of the latest read started; it only grows, and refresh() compares against it.
  int loads_ = 0;
  // Nothing means not read yet or the last read failed, which loading_ tells apart; an empty
  // vector means the read succeeded and found no intakes.
  std::optional<std::vector<SystemDesignIntake>> intakes_;
  // Nothing means every status is shown. Reloads leave it alone, so the chosen chip stays in force
  // after a save.
  std::optional<SystemDesignIntakeStatus> filter_;
  std::shared_ptr<kit::ui::TextEditingController> search_ =
      std::make_shared<kit::ui::TextEditingController>();
};

}  // namespace

// Both createState definitions stand in this file, after the unnamed namespace, because the state
// classes are visible only here.
std::unique_ptr<kit::ui::StateBase> SystemDesignIntakesSection::createState() const {
  return std::make_unique<SectionState>();
}

std::unique_ptr<kit::ui::StateBase> IntakeReviewDialog::createState() const {
  return std::make_unique<ReviewState>();
}

}  // namespace talvaris::design_intakes
