// The individual offer request card.
#include "src/modules/design_intakes/ui/organization_individual_offer_request.h"

#include <array>
#include <optional>
#include <string>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/design_intakes/data/system_design_intake_store.h"
#include "src/modules/design_intakes/logic/intake_views.h"
#include "src/modules/design_intakes/texts/design_intakes_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"
#include "src/platform/pending_write.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::design_intakes {
namespace {

using namespace kit::ui::widget_names;

// Collects an owner's request for an individual offer and submits it once per request id. The
// build method shows nothing without an owner's context, then either the form or the saved id. The
// send method checks the form, prepares a write unless one is already pending, and awaits it; a
// pending write is what locks the inputs. Listeners on the organization context and the session
// call invalidate, which resets everything. After its wait, send compares the context and session
// it started with against the current ones before it changes the card.
bool ownsContext(const ActiveOrganizationContextSnapshot& snapshot) {
  return snapshot.fingerprint && snapshot.fingerprint->membershipRole == MembershipRole::owner;
}

bool multiLine(RequestField field) {
  return field == RequestField::importantProcesses || field == RequestField::organizeNeeds ||
         field == RequestField::missingFunctions;
}

class RequestState final : public kit::ui::ConsumerState<OrganizationIndividualOfferRequest> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Both listeners are registered before the early return below, so a change also clears the
    // card while it is hidden from someone who is not an owner.
    ref().listen(activeOrganizationContextSnapshotProvider,
                 [this](const ActiveOrganizationContextSnapshot&) { invalidate(); });
    ref().listen(sessionAuthEpochProvider, [this](int) { invalidate(); });
    const ActiveOrganizationContextSnapshot snapshot = ref().watch(activeOrganizationContextSnapshotProvider);
    if (!ownsContext(snapshot)) return kit::ui::SizedBox::shrink();
    const DesignIntakeTexts texts = DesignIntakeTexts::of(context);
    WidgetPtr body;
    // Once an id is saved the form is gone; only invalidate brings it back.
    if (savedId_) {
      body = kit::ui::keyed<kit::ui::Text>(Key("individual-offer-saved"),
                                           texts.t("requestSaved") + " · " + *savedId_);
    } else {
      body = kit::ui::keyed<material::ExpansionTile>(
          Key("individual-offer-tile"), texts.t("requestIndividual"), form(texts, snapshot.epoch),
          material::ExpansionTileOptions{.maintainState = true,
                                         .semanticsIdentifier = "individual-offer-tile"});
    }
    return kit::ui::keyed<shared::controls::AppSection>(
        Key("individual-offer-request"),
        shared::controls::AppSectionOptions{.title = texts.t("requestIndividual")}, std::move(body));
  }

 private:
  WidgetList form(const DesignIntakeTexts& texts, std::int64_t contextEpoch) {
    // True from the moment send prepares a write until it is dropped, so the inputs are locked
    // during a send and also after an unconfirmed one.
    const bool frozen = write_.pending();
    WidgetList fields{make<kit::ui::Text>(texts.t("requestHint"))};
    std::vector<material::DropdownMenuItem<std::string>> sizes;
    for (const char* size : kTeamSizes) sizes.push_back({.value = size, .label = size});
    std::function<void(const std::string&)> choose;
    if (!frozen) choose = [this](const std::string& size) { setState([this, size] { teamSize_ = size; }); };
    // The key contains the context epoch and the chosen size: in epoch 3 it ends in "3-" before a
    // choice and in "3-6-20" after choosing 6-20. It therefore changes with each new choice and
    // when the context epoch changes.
    fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
        Key("individual-offer-team-size-" + std::to_string(contextEpoch) + "-" + teamSize_.value_or("")),
        material::DropdownOptions<std::string>{
            .items = std::move(sizes),
            .value = teamSize_,
            .onChanged = std::move(choose),
            .decoration = material::InputDecoration{.labelText = texts.t("teamSize"),
                                                    .errorText = showErrors_ && !teamSize_
                                                                     ? std::optional(texts.t("required"))
                                                                     : std::nullopt},
            .semanticsIdentifier = "individual-offer-teamSize"}));
    // Position ties the parts together: controllers_[i] holds the text of kRequestFields[i], and
    // typed() fills RequestTexts in the same order. Reordering or adding a field must keep all
    // three in step.
    for (std::size_t i = 0; i < kRequestFields.size(); ++i) {
      const RequestField field = kRequestFields[i];
      const std::string key = requestFieldKey(field);
      // Errors appear only after a refused send, so an untouched form doesn't open full of them.
      const bool invalid = showErrors_ && !requestFieldValid(field, controllers_[i]->text());
      fields.push_back(kit::ui::keyed<material::TextField>(
          Key("individual-offer-" + key),
          material::TextFieldOptions{
              .controller = controllers_[i],
              .decoration = {.labelText = texts.t(key),
                             .errorText = invalid ? std::optional(texts.t("required")) : std::nullopt},
              .keyboardType = field == RequestField::contactEmail ? kit::ui::TextInputType::emailAddress
                              : multiLine(field)                  ? kit::ui::TextInputType::multiline
                                                                  : kit::ui::TextInputType::text,
              .textInputAction =
                  multiLine(field) ? material::TextInputAction::newline : material::TextInputAction::next,
              .enabled = !frozen,
              .maxLines = multiLine(field) ? 5 : 1,
              .minLines = multiLine(field) ? 3 : 1,
              .semanticsIdentifier = "individual-offer-" + key}));
    }
    if (unconfirmed_)
      fields.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("individual-offer-unconfirmed"), texts.t("retryUnchanged")));
    std::function<void()> send;
    // The button stays enabled for an incomplete form, since tapping it is what reveals the
    // errors. Only a running send disables it.
    if (!sending_) send = [this] { kit::spawn(this->send()); };
    fields.push_back(kit::ui::keyed<material::FilledButton>(
        Key("individual-offer-send"), texts.t(unconfirmed_ ? "retry" : "sendRequest"),
        material::ButtonOptions{.onPressed = std::move(send),
                                .semanticsIdentifier = "individual-offer-send"}));
    return {make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(12),
        make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(fields), 12),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}))};
  }

  RequestTexts typed() const {
    RequestTexts texts;
    for (std::size_t i = 0; i < controllers_.size(); ++i) texts[i] = controllers_[i]->text();
    return texts;
  }

  kit::Future<void> send() {
    auto self = retain();
    // Stops a second call that comes before the rebuild has disabled the button.
    if (sending_) co_return;
    // Passing this check also means that teamSize_ has a value, which the draft below
    // dereferences.
    if (!requestValid(typed(), teamSize_)) {
      setState([this] { showErrors_ = true; });
      co_return;
    }
    std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker =
        ref().read(activeOrganizationContextSnapshotProvider.notifier());
    // The context and session are captured before the wait, so that the answer can be matched with
    // the circumstances in which the request was sent.
    const ActiveOrganizationContextSnapshot snapshot = tracker->capture();
    const int epoch = ref().read(sessionAuthEpochProvider);
    // Ownership is checked again on the fresh capture, which may differ from what the last build
    // saw. It also guarantees the fingerprint from which the organization id is read.
    if (!ownsContext(snapshot)) co_return;
    // A write still pending here comes from an unconfirmed send. Skipping the preparation keeps
    // its draft, so the retry submits the same content and request id.
    if (!write_.pending()) {
      std::shared_ptr<SystemDesignIntakeStore> store = ref().read(systemDesignIntakeStoreProvider);
      const SystemDesignIntakeDraft draft = individualRequestDraft(
          typed(), *teamSize_, snapshot.fingerprint->organizationId.value(), requestId_);
      // The id passed in is ignored because the draft already carries requestId_. The draft is
      // captured by value, so later changes to the card can't reach it.
      write_.prepare(
          [store, draft](const std::string&) { return [store, draft] { return store->submit(draft); }; });
    }
    setState([this] {
      sending_ = true;
      showErrors_ = false;
    });
    // Stays empty if the send throws, and so tells an unconfirmed result from a saved one.
    std::optional<std::string> saved;
    try {
      saved = co_await write_.send();
    } catch (...) {
    }
    // mounted() comes first because the last check uses ref(). Nothing is reset here: invalidate
    // has already cleared sending_ after a change, and a newer send may have set it again.
    if (!mounted() || !tracker->isCurrent(snapshot) || !sessionEpochIsCurrent(ref(), epoch)) co_return;
    setState([this, &saved] {
      if (saved) {
        savedId_ = *saved;
        write_.drop();
      } else {
        // The write is kept, not dropped: the store may have saved the request although no answer
        // came. The inputs stay locked and the button turns into a retry.
        write_.settle(/*unconfirmed=*/true);
      }
      unconfirmed_ = !saved;
      sending_ = false;
    });
  }

  // Back to an empty card with a new request id.
  void invalidate() {
    if (!mounted()) return;
    setState([this] {
      // Dropping the write unlocks the inputs, even while its send is still waiting for an answer.
      write_.drop();
      teamSize_.reset();
      savedId_.reset();
      sending_ = false;
      unconfirmed_ = false;
      showErrors_ = false;
      // Without a new id, the next request would go out under the id of the one just abandoned.
      requestId_ = newOperationRequestId();
      for (const auto& controller : controllers_) controller->clear();
    });
  }

  // The array would start out with null pointers, so the lambda creates a controller for each
  // position before the first build uses them.
  std::array<std::shared_ptr<kit::ui::TextEditingController>, 9> controllers_ = [] {
    std::array<std::shared_ptr<kit::ui::TextEditingController>, 9> made;
    for (auto& controller : made) controller = std::make_shared<kit::ui::TextEditingController>();
    return made;
  }();
  std::optional<std::string> teamSize_;
  std::string requestId_ = newOperationRequestId();
  // The frozen draft, sent under the card's request id.
  PendingWrite<std::string> write_{[this] { return requestId_; }};
  bool sending_ = false;
  bool unconfirmed_ = false;
  bool showErrors_ = false;
  // The id returned by the store; while it is set, the card shows it in place of the form.
  std::optional<std::string> savedId_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OrganizationIndividualOfferRequest::createState() const {
  return std::make_unique<RequestState>();
}

}  // namespace talvaris::design_intakes
