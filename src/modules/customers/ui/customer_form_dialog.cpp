// The customer form dialog: the party area (picker, manual entry or the bound party), the private
// relationship fields, the duplicate check and the one held write attempt.
#include "src/modules/customers/ui/customer_form_dialog.h"

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/visibility.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/logic/customer_controller.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/customer_card_providers.h"
#include "src/modules/customers/ui/customer_card_write_attempt.h"
#include "src/modules/customers/ui/customer_dialog_support.h"
#include "src/modules/customers/ui/customer_party_search_source.h"
#include "src/modules/parties/ui/party_card.h"
#include "src/modules/parties/ui/party_manual_editor.h"
#include "src/modules/parties/ui/party_picker.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::customers {
namespace {

using namespace kit::ui::widget_names;

// Shows the form that adds a customer or edits an existing one, and sends the result as one
// prepared write. The state remembers the snapshot and sign-in epoch it was opened in, and
// current() compares against them before and after waits. build() works out from the providers
// what may be seen and written, and fills the fields once from the first card read. save()
// prepares a create or an update in attempt_, runs it, and on success announces the change, awaits
// onSaved and pops with true. While an attempt is held the fields are blocked, and saving again
// runs that same attempt.
std::optional<std::string> trimmed(const std::string& text) {
  const std::string_view t = kit::text::trim(text);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}
// A blank field becomes a default Json value instead of an empty string: "  Anna " gives "Anna", "
// " gives the default value.
kit::Json nullableTrimmed(const std::string& text) {
  const std::optional<std::string> t = trimmed(text);
  return t ? kit::Json(*t) : kit::Json();
}

struct FormField {
  const char* labelKey;
  int limit;
};

// Holds one form from opening to close. Fields, chosen party and loaded card are working copies;
// the providers stay the source for rights and for the newest revision.
class CustomerFormDialogState final : public kit::ui::ConsumerState<CustomerFormDialog> {
  bool editing() const { return widget().customer.has_value(); }
  // Only while editing: a new customer has no card yet.
  CustomerCardScope scope() const {
    // Built from the remembered epoch and snapshot, not the present ones, so the card provider is
    // asked with the same key for the life of the dialog.
    return {.record = {epoch_, opened_}, .customerId = widget().customer->id};
  }

  void initState() override {
    // Read once, not watched: these two values are the baseline that later checks compare with.
    opened_ = ref().read(activeOrganizationContextSnapshotProvider);
    epoch_ = ref().read(sessionAuthEpochProvider);
    // Each controller reports its edits to changed(), including those made by code, which is why
    // populating_ exists.
    for (auto* controller : {&alias_, &email_, &phone_}) {
      *controller = std::make_shared<kit::ui::TextEditingController>();
      (*controller)->addListener([this] { changed(); });
    }
    // A denied key read does not invalidate this form; build() asks for the person's rights itself
    // and decides what to show.
    invalidateOnCustomerContextLoss(ref(), opened_, epoch_, CustomerKeysDenial::staysOpen,
                                    [this] { invalidate(); });
  }

  void dispose() override {
    // Comes first so that a pop still queued for the end of the frame finds the state dead and
    // does nothing.
    alive_.invalidate();
    ConsumerState::dispose();
  }

  // True while the dialog still stands in the context it was opened in. save() and reload() ask
  // again after each wait, because the organization or sign-in may have changed meanwhile. The
  // mounted test precedes any use of ref().
  bool current() {
    if (!mounted() || invalidated_) return false;
    return ref().read(activeOrganizationContextSnapshotProvider) == opened_ &&
           sessionEpochIsCurrent(ref(), epoch_);
  }

  void changed() {
    // Ignores text set by code, text cleared by invalidate(), and changes while an attempt is
    // held, since the prepared write no longer follows the fields.
    if (populating_ || invalidated_ || attempt_.held()) return;
    // Rebuilds on the first edit, or when an edit should remove a message. Further keystrokes with
    // dirty_ set and no message cost no rebuild.
    if (!dirty_ || message_)
      setState([this] {
        dirty_ = true;
        message_.reset();
      });
  }

  // Drops everything that belongs to the lost context and closes with false. Several listeners can
  // call this for one change; invalidated_ lets the first through. A save still waiting then finds
  // current() false and ends without a success message or a second pop.
  void invalidate() {
    if (!mounted() || invalidated_) return;
    setState([this] {
      invalidated_ = true;
      saving_ = false;
      chosenParty_.reset();
      card_.reset();
      attempt_.drop();
      // Clearing the controllers fires their listeners, and populating_ keeps changed() from
      // reacting inside this setState.
      populating_ = true;
      alias_->clear();
      email_->clear();
      phone_->clear();
      populating_ = false;
    });
    popOwnRouteAfterFrame(context(), false, alive_);
  }

  // allowPop_ is set before the pop is queued, so the frame built in between already has canPop
  // true.
  void pop(bool result) {
    if (!mounted()) return;
    setState([this] { allowPop_ = true; });
    popOwnRouteAfterFrame(context(), result, alive_);
  }

  // Called from within build(), so it sets the members without setState. populating_ also matters
  // here: otherwise setText would reach changed(), which would call setState during the build and
  // mark an untouched form as dirty.
  void populate(const CustomerCardRead& read) {
    populating_ = true;
    card_ = read;
    alias_->setText(read.localAlias.value_or(""));
    email_->setText(read.customer.email.value_or(""));
    phone_->setText(read.customer.phone.value_or(""));
    // The party and its kind follow the card; for an edited customer they are not chosen by hand.
    chosenParty_ = read.party;
    kind_ = read.party.kind;
    populating_ = false;
  }

  // Passes the snapshot and epoch from the opening, so that the error is reported against the
  // context the request was made in.
  void reportFailure(std::exception_ptr error) {
    ref().read(customerCardAuthorizationDenialReporterProvider)(error, opened_, epoch_);
  }

  // Has two stages: prepare a write if none is held, then run it. With a held attempt the first
  // stage is skipped whole, so rights, validation, duplicate check and a new request id play no
  // part in a retry.
  kit::Future<void> save(bool canWrite) {
    // Keeps the state object alive across the waits below; it can still be unmounted by then,
    // hence the repeated checks.
    auto self = retain();
    // saving_ stops a second press while one save is under way. The fingerprint is needed because
    // its organization id is read further down.
    if (saving_ || !current() || !opened_.fingerprint) co_return;
    if (!attempt_.held()) {
      // After a conflict nothing new is prepared until reload() clears conflict_.
      if (!canWrite || conflict_ || !form_->validate()) co_return;
      std::shared_ptr<CustomerCardStore> store = ref().read(customerCardStoreProvider);
      // Kept as a member so that a later retry goes to the store the attempt was prepared with,
      // even if the provider offers another by then.
      store_ = store;
      const OrganizationId organization = opened_.fingerprint->organizationId;
      // Taken before the first wait, so a create carries the values that passed validation.
      const std::optional<std::string> alias = trimmed(alias_->text());
      const std::optional<std::string> email = trimmed(email_->text());
      const std::optional<std::string> phone = trimmed(phone_->text());
      // One id per prepared write. A retry does not come through here and so repeats the id.
      const std::string requestId = newOperationRequestId();
      if (editing()) {
        if (!card_) co_return;
        std::optional<CustomerPartyCorrection> correction;
        // Identity fields are sent only while their editor is open; otherwise the payload has no
        // "party" entry.
        if (editingIdentity_) {
          // The link has no state while no editor is attached, which counts the same as a draft
          // that failed validation: nothing is sent.
          std::optional<parties::PartyManualDraft> draft =
              partyEditor_->state ? partyEditor_->state->validateAndRead() : std::nullopt;
          if (!draft) co_return;
          correction = CustomerPartyCorrection{.kind = std::string(partyKindName(draft->kind)),
                                               .fields = draft->fields,
                                               .expectedPartyRevision = card_->party.ref.revision()};
        }
        // Both expected revisions come from card_, the read the form was filled from, not from a
        // newer read. If the form was filled at revision 4, the command says 4 even when 5 has
        // arrived since.
        attempt_.prepare(CustomerCardCommand{.command = "relationship.update",
                                             .customerId = card_->customer.id,
                                             .expectedRevision = card_->revision,
                                             .organizationId = organization,
                                             .payload = customerRelationshipUpdatePayload(
                                                 alias_->text(), email_->text(), phone_->text(), correction),
                                             .requestId = requestId});
      } else {
        std::optional<parties::PartyManualDraft> draft;
        if (manual_ && partyEditor_->state) draft = partyEditor_->state->validateAndRead();
        // A new customer needs exactly one source of identity: a valid manual draft in manual
        // mode, or a picked party otherwise. Without it a message is shown, and saving_ has not
        // been set yet.
        if ((manual_ && !draft) || (!manual_ && !chosenParty_)) {
          setState([this] { message_ = "customerChooseIdentity"; });
          co_return;
        }
        // A draft without a text "displayName" gives an empty name, which the duplicate query
        // turns into the default Json value.
        const std::string name =
            draft ? (draft->fields.find("displayName") && draft->fields["displayName"].isString()
                         ? std::string(draft->fields["displayName"].asString())
                         : std::string())
                  : chosenParty_->displayName;
        // Set before the first wait, so the form is blocked while the duplicate check runs.
        setState([this] { saving_ = true; });
        std::vector<CustomerDuplicateCandidate> candidates;
        try {
          kit::Future<std::vector<CustomerDuplicateCandidate>> check =
              store->duplicates(organization, customerDuplicateQuery(name, email_->text(), phone_->text()));
          candidates = co_await std::move(check);
        } catch (...) {
          std::exception_ptr error = std::current_exception();
          // A failed check stops the create. No attempt has been prepared yet, so the next press
          // starts over with a new check and a new request id.
          if (!mounted()) co_return;
          if (current()) {
            reportFailure(error);
            setState([this] {
              saving_ = false;
              message_ = "customerDuplicateCheckFailed";
            });
          }
          co_return;
        }
        if (!current()) co_return;
        // Candidates do not forbid the create; the user may still confirm a separate customer.
        if (!candidates.empty()) {
          const CustomersTexts s = CustomersTexts::of(context());
          shared::dialogs::AppConfirmDialogOptions ask{
              .title = std::string(s.text("customerDuplicateTitle")),
              .message = std::string(s.text("customerDuplicateWarning")),
              .confirmLabel = std::string(s.text("customerCreateSeparate")),
              .cancelLabel = std::string(s.text("customerKeepEditing"))};
          kit::Future<std::optional<bool>> answer =
              shared::dialogs::showAppConfirmDialog(context(), std::move(ask));
          const std::optional<bool> confirmed = co_await std::move(answer);
          // Closing the question without an answer counts as refusal. The form is unblocked only
          // if the context still holds.
          if (confirmed != true || !current()) {
            if (current()) setState([this] { saving_ = false; });
            co_return;
          }
        }
        CustomerCardCreate create{.organizationId = organization};
        create.email = email;
        create.localAlias = alias;
        create.phone = phone;
        create.requestId = requestId;
        // Either the kind and fields of the draft are sent or the reference of the picked party,
        // never both.
        if (draft) {
          create.kind = draft->kind;
          create.manualFields = draft->fields;
        } else {
          create.existingParty = chosenParty_->ref;
        }
        attempt_.prepare(std::move(create));
      }
    }
    // The retry path and both prepare paths meet here, so the context is checked once more right
    // before the write.
    if (!mounted() || !current()) co_return;
    setState([this] { saving_ = true; });
    // The error is stored rather than handled in the catch block, so that the mounted check below
    // covers success and failure alike.
    std::exception_ptr failure;
    std::optional<CustomerCardWriteResult> result;
    try {
      kit::Future<CustomerCardWriteResult> write = attempt_.run(*store_);
      result = co_await std::move(write);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!mounted()) co_return;
    if (failure) {
      if (!current()) co_return;
      reportFailure(failure);
      // settle() sorts the error into an outcome that selects the message. If the attempt is still
      // held afterwards, the save button reads "customerConfirmPending".
      const CustomerCardWriteOutcome outcome = attempt_.settle(failure);
      setState([this, outcome] {
        saving_ = false;
        message_ = customerCardWriteMessageKey(outcome);
        // Blocks the fields and brings up the reload button; only reload() lifts it.
        if (outcome == CustomerCardWriteOutcome::conflict) conflict_ = true;
      });
      co_return;
    }
    if (!current()) co_return;
    const CustomersTexts s = CustomersTexts::of(context());
    // Finding an existing relationship is a success with a note: the dialog goes on and closes
    // with true.
    if (result && result->existingRelation)
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(
               s.text(result->archived ? "customerExistingArchivedRelation" : "customerExistingRelation"))});
    // Settles the attempt and the dirty mark before onSaved is awaited, so a close during that
    // wait has no draft to ask about.
    attempt_.confirm();
    dirty_ = false;
    markDashboardModuleChanged(kit::ui::providerContainerOf(context()), customersModuleKey,
                               opened_.fingerprint->organizationId);
    // The cached card is out of date after the update, so its provider is told to read again.
    if (editing()) ref().invalidate(customerCardReadProvider(scope()));
    if (widget().onSaved) {
      // Works on a copy, so the callback stays alive through the wait even if the widget is
      // replaced.
      std::function<kit::Future<void>()> onSaved = widget().onSaved;
      try {
        kit::Future<void> after = onSaved();
        co_await std::move(after);
      } catch (...) {
        // The write is already done, so a failed follow-up gets a note and the dialog still closes
        // with true.
        if (mounted() && current())
          material::ScaffoldMessenger::of(context()).showSnackBar(
              {.content = std::string(CustomersTexts::of(context()).text("customerSavedRefreshFailed"))});
      }
    }
    if (current()) {
      // Needs no setState of its own, because pop() rebuilds right after.
      saving_ = false;
      pop(true);
    }
  }

  // Throws the working copy away and starts again from a new read. Unsaved edits are asked about
  // first, with "customerReload" as the label of the confirming button.
  kit::Future<void> reload() {
    auto self = retain();
    if (dirty_) {
      kit::Future<bool> discard = confirmCustomerDiscard(context(), false, "customerReload");
      const bool confirmed = co_await std::move(discard);
      if (!confirmed || !current()) co_return;
    }
    setState([this] {
      // With card_ empty, build() fills the fields again as soon as the provider has a value.
      card_.reset();
      editingIdentity_ = false;
      dirty_ = false;
      conflict_ = false;
      message_.reset();
      attempt_.drop();
      // A new customer has no card to read, so the form is emptied by hand. kind_ stays, which
      // brings the picker for that kind back.
      if (!editing()) {
        chosenParty_.reset();
        manual_ = false;
        // Without this the cleared controllers would set dirty_ again, just after it was reset.
        populating_ = true;
        alias_->clear();
        email_->clear();
        phone_->clear();
        populating_ = false;
      }
    });
    if (editing()) ref().invalidate(customerCardReadProvider(scope()));
  }

  kit::Future<void> close() {
    auto self = retain();
    // Asks only if something could be lost. A held attempt gets the wording for an uncertain
    // outcome, since its write may have gone through.
    if (current() && (dirty_ || attempt_.held())) {
      kit::Future<bool> discard = confirmCustomerDiscard(context(), attempt_.held());
      const bool confirmed = co_await std::move(discard);
      // Tests mounted() and not current(): closing with false is right in a changed context too.
      if (!confirmed || !mounted()) co_return;
    }
    pop(false);
  }

  WidgetPtr field(const CustomersTexts& s, const char* key, const char* labelKey, int limit,
                  const std::shared_ptr<kit::ui::TextEditingController>& controller, bool enabled) {
    // The widget key is built from `key`: "alias" becomes "customer-form-alias".
    return kit::ui::keyed<material::TextFormField>(
        kit::ui::Key(std::string("customer-form-") + key),
        material::TextFormFieldOptions{.field = {.controller = controller,
                                                 .decoration = {.labelText = std::string(s.text(labelKey))},
                                                 .enabled = enabled,
                                                 .maxLength = limit}});
  }

  // For a new customer this moves from the kind to the picker, and from there to a party card or
  // the manual editor. For an existing one it shows the card's party or the editor for its
  // identity.
  WidgetPtr partyArea(const CustomersTexts& s, bool blocked) {
    WidgetList out;
    if (!editing()) {
      // In manual mode the dropdown goes away, and the editor starts from kind_ instead.
      if (!manual_) {
        std::vector<material::DropdownMenuItem<std::string>> kinds{
            {"person", std::string(s.text("partyPerson"))},
            {"organization", std::string(s.text("partyOrganization"))}};
        out.push_back(kit::ui::keyed<shared::controls::AppDropdown<std::string>>(
            kit::ui::Key("customer-form-kind"),
            shared::controls::AppDropdownOptions<std::string>{
                .label = std::string(s.text("partyKind")),
                .items = std::move(kinds),
                .initialValue =
                    kind_ ? std::optional<std::string>(std::string(partyKindName(*kind_))) : std::nullopt,
                .onChanged = [this](const std::string& v) {
                  setState([&] {
                    kind_ = partyKindFromName(v);
                    // The picked party belongs to the former kind, so it is dropped when the kind
                    // changes.
                    chosenParty_.reset();
                    dirty_ = true;
                  });
                }}));
      }
      if (kind_ && !chosenParty_ && !manual_) {
        // The kind is part of the key, so going from person to organization creates a new picker
        // instead of carrying over the state of the old one.
        out.push_back(kit::ui::keyed<parties::PartyPicker>(
            kit::ui::Key(std::string("customer-form-picker-") + std::string(partyKindName(*kind_))),
            parties::PartyPickerOptions{
                .kind = *kind_,
                .organizationId = opened_.fingerprint
                                      ? std::optional<OrganizationId>(opened_.fingerprint->organizationId)
                                      : std::nullopt,
                .onSelected =
                    [this](const PartyProjection& party) {
                      setState([&] {
                        chosenParty_ = party;
                        dirty_ = true;
                      });
                    },
                .onCreateManual =
                    [this] {
                      setState([&] {
                        // The picker is shown only with no party chosen, so manual_ and
                        // chosenParty_ are never set together. Only reload() takes manual mode
                        // back.
                        manual_ = true;
                        dirty_ = true;
                      });
                    },
                .searchSource = ref().watch(customerPartySearchSourceProvider)}));
      }
      if (manual_) {
        // The same link serves this editor and the identity editor below. They cannot be on screen
        // together, as one is for new customers and the other for existing ones.
        out.push_back(kit::ui::keyed<parties::PartyManualEditor>(
            kit::ui::Key("customer-form-manual"),
            parties::PartyManualEditorOptions{
                .initialKind = kind_, .onChanged = [this] { changed(); }, .link = partyEditor_}));
      }
      if (chosenParty_) {
        out.push_back(make<parties::PartyCard>(*chosenParty_));
        out.push_back(kit::ui::keyed<material::TextButton>(kit::ui::Key("customer-form-other-identity"),
                                                           std::string(s.text("customerChooseOtherIdentity")),
                                                           material::ButtonOptions{.onPressed = [this] {
                                                             setState([&] {
                                                               // kind_ is kept, so the picker comes back at once
                                                               // for the same kind.
                                                               chosenParty_.reset();
                                                               dirty_ = true;
                                                             });
                                                           }}));
      }
    } else if (card_) {
      if (editingIdentity_) {
        out.push_back(kit::ui::keyed<parties::PartyManualEditor>(
            kit::ui::Key("customer-form-identity-editor"),
            parties::PartyManualEditorOptions{
                .party = card_->party, .onChanged = [this] { changed(); }, .link = partyEditor_}));
        out.push_back(kit::ui::keyed<material::TextButton>(kit::ui::Key("customer-form-keep-identity"),
                                                           std::string(s.text("customerCancelIdentityEdit")),
                                                           material::ButtonOptions{.onPressed = [this] {
                                                             setState([&] {
                                                               // Closing the editor is enough to leave its changes
                                                               // out, because save() reads it only while
                                                               // editingIdentity_ is set. dirty_ stays set, so
                                                               // closing the form still asks.
                                                               editingIdentity_ = false;
                                                               dirty_ = true;
                                                             });
                                                           }}));
      } else {
        const kit::AsyncValue<CustomerCardRead>& now = ref().watch(customerCardReadProvider(scope()));
        // Both the card the form was filled from and the newest read must allow it, so a right
        // withdrawn meanwhile removes the edit action.
        const bool canEditParty = card_->canEditParty && now.valueOrNull() && now.valueOrNull()->canEditParty;
        // Stays empty when the party may not be edited, and is passed to the card like that.
        std::function<void()> edit;
        if (canEditParty)
          edit = [this] {
            setState([&] {
              editingIdentity_ = true;
              dirty_ = true;
            });
          };
        out.push_back(make<parties::PartyCard>(card_->party, std::move(edit)));
      }
    }
    // Blocks the whole area against pointer input in one place, whichever of its children is
    // shown.
    return make<kit::ui::IgnorePointer>(
        blocked,
        make<kit::ui::Column>(std::move(out),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

  // The fields of the customer relationship, apart from the party's identity. They are disabled
  // one by one when blocked, in addition to the pointer block around the form.
  WidgetPtr relation(const CustomersTexts& s, bool blocked) {
    const material::ThemeData& theme = material::Theme::of(context());
    WidgetList out{make<kit::ui::Text>(std::string(s.text("customerPrivateRelation")),
                                       kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
                   make<kit::ui::Text>(std::string(s.text("customerPrivateRelationHint")),
                                       kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
                   field(s, "alias", "customerLocalAlias", 300, alias_, !blocked),
                   field(s, "email", "customerPrimaryEmail", 320, email_, !blocked),
                   field(s, "phone", "customerPrimaryPhone", 80, phone_, !blocked)};
    // The address is plain text here and has no controller, so save() does not send it.
    if (card_ && card_->customer.address)
      out.push_back(make<kit::ui::Text>(std::string(s.text("customerPrimaryAddress")) + ": " +
                                        *card_->customer.address));
    out.push_back(make<kit::ui::Text>(std::string(s.text("postalManageInCustomerCard")),
                                      kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    WidgetList spaced = kit::ui::withVerticalGaps(std::move(out), 10);
    // form_ ties these fields to the validate() call in save().
    return make<kit::ui::IgnorePointer>(
        blocked, make<material::Form>(
                     make<kit::ui::Column>(
                         std::move(spaced),
                         kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min}),
                     material::FormOptions{.controller = form_}));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts s = CustomersTexts::of(context);
    kit::ui::WidgetRef& r = ref();
    (void)r.watch(activeOrganizationContextSnapshotProvider);
    (void)r.watch(sessionAuthEpochProvider);
    // current() only reads the two providers, which does not subscribe. The two watches above are
    // what rebuild the dialog when either changes.
    const bool isCurrent = current();
    // An edited customer must also belong to the organization the dialog was opened in; otherwise
    // the form shows as unavailable.
    const bool matches =
        isCurrent && opened_.fingerprint &&
        (!editing() || widget().customer->serviceCompanyId == opened_.fingerprint->organizationId.value());
    const kit::AsyncValue<ModuleAccessDecision>& access =
        r.watch(currentModuleAccessProvider(customersModuleKey));
    const ModuleAccessDecision* decision = access.valueOrNull();
    // Includes the null test, so the next condition may use `decision` directly.
    const bool accessReady = !access.isLoading() && !access.hasError() && decision != nullptr;
    const bool canView = matches && accessReady && decision->isAllowed() &&
                         r.watch(currentPersonCanPerformProvider(customers::kViewCapability));
    const kit::AsyncValue<CustomerCardRead>* cardRead = nullptr;
    // The card is requested only once viewing is allowed, so a person without the right causes no
    // read from here.
    if (editing() && canView) {
      cardRead = &r.watch(customerCardReadProvider(scope()));
      // Fills the fields only while card_ is empty. Later reads arrive in `now` and do not
      // overwrite what the user has typed.
      if (!card_ && !cardRead->isLoading() && !cardRead->hasError() && cardRead->valueOrNull())
        populate(*cardRead->valueOrNull());
    }
    const bool loading = access.isLoading() || (cardRead && cardRead->isLoading());
    const bool failed = access.hasError() || (cardRead && cardRead->hasError());
    const bool ready = canView && !loading && !failed && (!editing() || card_.has_value());
    // `now` is the newest read and card_ the one the form was filled from; the comparison below
    // depends on keeping them apart.
    const CustomerCardRead* now = cardRead ? cardRead->valueOrNull() : nullptr;
    // Writing needs the manage capability and, for an existing customer, permission from the
    // newest read of that card as well.
    const bool canWrite = ready && r.watch(currentPersonCanPerformProvider(customers::kManageCapability)) &&
                          decision && decision->isAllowed() && (!editing() || (now && now->canManage));
    // Someone else's change shows up as a different revision: with card_ at 4 and `now` at 5 the
    // form is stale, its fields are blocked and a reload is offered.
    const bool stale = editing() && card_ && now && now->revision != card_->revision;
    const bool showRelation = editing() || chosenParty_.has_value() || manual_;
    // A held attempt blocks the fields too, so what is on screen stays what the prepared write
    // contains.
    const bool blocked = saving_ || attempt_.held() || !canWrite || stale || conflict_;

    WidgetList body;
    // canView is also false while access is loading or has failed, so a missing right is reported
    // only when neither applies. A context that does not match is reported at once.
    if (!matches || (!loading && !failed && !canView)) {
      body.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-form-unavailable"),
                                                   std::string(s.text("customerUnavailable"))));
    } else if (loading) {
      body.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (failed) {
      body.push_back(make<kit::ui::Text>(std::string(s.text("customerReadFailed"))));
      body.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("customer-form-retry"), std::string(s.text("dashboardRetry")),
          material::ButtonOptions{.onPressed = [this] {
            // Either read may be the one that failed, so both are started again.
            ref().invalidate(currentModuleAccessProvider(customersModuleKey));
            if (editing()) ref().invalidate(customerCardReadProvider(scope()));
          }}));
    } else {
      if (!canWrite) body.push_back(make<kit::ui::Text>(std::string(s.text("dashboardReadOnly"))));
      if (stale || conflict_) {
        body.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-form-conflict"),
                                                     std::string(s.text("customerRevisionConflict"))));
        // Gets an empty handler during a save, so the card is not swapped under a running write.
        body.push_back(kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("customer-form-reload"), std::string(s.text("customerReload")),
            material::ButtonOptions{.onPressed =
                                        saving_ ? std::function<void()>()
                                                : std::function<void()>([this] { kit::spawn(reload()); })}));
      }
      body.push_back(partyArea(s, blocked));
      if (showRelation) body.push_back(relation(s, blocked));
      if (message_)
        body.push_back(
            customerDialogMessage(context, "customer-form-message", std::string(s.text(*message_))));
    }
    std::vector<WidgetPtr> actions{kit::ui::keyed<material::TextButton>(
        kit::ui::Key("customer-form-close"), std::string(s.text("close")),
        material::ButtonOptions{.onPressed = saving_
                                                 ? std::function<void()>()
                                                 : std::function<void()>([this] { kit::spawn(close()); })})};
    // Save appears under the same condition as the relationship fields, so the form behind
    // validate() is on screen whenever it can be pressed.
    if (ready && showRelation) {
      // A held attempt keeps the button enabled even without write rights, or when stale or in
      // conflict, because its outcome is still open and has to be confirmable.
      const bool disabled = saving_ || (!attempt_.held() && (!canWrite || stale || conflict_));
      actions.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("customer-form-save"),
          std::string(s.text(customerSaveLabelKey(saving_, attempt_.held()))),
          material::ButtonOptions{.onPressed = disabled ? std::function<void()>()
                                                        : std::function<void()>([this, canWrite] {
                                                            // Passes on the right as it stood when this button
                                                            // was built.
                                                            kit::spawn(save(canWrite));
                                                          })}));
    }
    // The route may pop freely when there is nothing to lose, or once pop() or invalidate() has
    // decided to close. Otherwise a back gesture is refused and ends up in close(), which asks
    // first.
    return customerDialogFrame({.title = std::string(s.text(editing() ? "customerEdit" : "customerAdd")),
                                .body = std::move(body),
                                .gap = 14,
                                .actions = std::move(actions),
                                .maxWidth = 680,
                                .canPop = allowPop_ || invalidated_ || (!dirty_ && !attempt_.held()),
                                .onClose = [this] { kit::spawn(close()); }});
  }

  ActiveOrganizationContextSnapshot opened_;
  int epoch_ = 0;
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // save() reaches the manual editor through this link, to validate it and read its draft.
  std::shared_ptr<parties::PartyManualEditorLink> partyEditor_ =
      std::make_shared<parties::PartyManualEditorLink>();
  std::shared_ptr<kit::ui::TextEditingController> alias_, email_, phone_;
  std::optional<PartyKind> kind_;
  std::optional<PartyProjection> chosenParty_;
  // The read the fields were filled from and the source of the expected revisions. Empty for a new
  // customer and until the first read arrives.
  std::optional<CustomerCardRead> card_;
  // Set when a write is prepared and used when it runs, so it is filled whenever attempt_ is held.
  std::shared_ptr<CustomerCardStore> store_;
  // The one write in progress or awaiting confirmation. While it is held, save() repeats it
  // instead of preparing another.
  CustomerCardWriteAttempt attempt_;
  bool manual_ = false;
  bool editingIdentity_ = false;
  bool saving_ = false;
  bool dirty_ = false;
  bool invalidated_ = false;
  bool allowPop_ = false;
  // Set when a write came back as a conflict. It is separate from `stale`, which is worked out
  // anew in each build from the two revisions.
  bool conflict_ = false;
  bool populating_ = false;
  // A text key, not the text itself; build() looks it up in the language of the moment.
  std::optional<std::string> message_;
  kit::WeakFactory<CustomerFormDialogState> alive_{this};  // last member, so it dies first
};

}  // namespace

// The three entered values are trimmed or left as default values, and "taxIdentifier" is always
// sent without a value because the form has no such field.
kit::Json customerDuplicateQuery(const std::string& name, const std::string& email,
                                 const std::string& phone) {
  return kit::Json{{"name", nullableTrimmed(name)},
                   {"email", nullableTrimmed(email)},
                   {"phone", nullableTrimmed(phone)},
                   {"taxIdentifier", kit::Json()}};
}

// The three contact entries are always present, so a field the user emptied is sent as having no
// value instead of being left out. "party" is added only with a correction.
kit::Json customerRelationshipUpdatePayload(const std::string& alias, const std::string& email,
                                            const std::string& phone,
                                            const std::optional<CustomerPartyCorrection>& party) {
  kit::JsonObjectBuilder payload;
  payload.set("localAlias", nullableTrimmed(alias));
  payload.set("email", nullableTrimmed(email));
  payload.set("phone", nullableTrimmed(phone));
  if (party)
    payload.set("party", kit::Json{{"kind", party->kind},
                                   {"fields", party->fields},
                                   {"expectedPartyRevision", party->expectedPartyRevision}});
  return std::move(payload).build();
}

std::unique_ptr<kit::ui::StateBase> CustomerFormDialog::createState() const {
  return std::make_unique<CustomerFormDialogState>();
}

// Snapshot and epoch are read before the dialog is shown, so the guard compares with the moment of
// the request. A tap on the barrier does not close the form, which keeps a draft from being lost
// by accident.
kit::Future<bool> showCustomerFormDialog(kit::ui::BuildContext& context, std::optional<Customer> customer,
                                         std::function<kit::Future<void>()> onSaved) {
  const ActiveOrganizationContextSnapshot snapshot =
      kit::ui::providerContainerOf(context).read(activeOrganizationContextSnapshotProvider);
  const int epoch = kit::ui::providerContainerOf(context).read(sessionAuthEpochProvider);
  material::DialogOptions options{.barrierDismissible = false};
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [customer = std::move(customer), onSaved = std::move(onSaved), snapshot,
       epoch](kit::ui::BuildContext&) -> WidgetPtr {
        // Copies customer and callback rather than moving them, since the builder may run more
        // than once.
        return customerCardDialogGuard(make<CustomerFormDialog>(customer, onSaved), snapshot, epoch);
      },
      std::move(options));
  return customerDialogResult(std::move(shown));
}

// Meant as an onSaved callback: loadCustomers() leaves its result in the load state, and a failure
// there is turned into an exception so that save() can show its note. The shared pointer is taken
// by value and keeps the controller alive during the wait.
kit::Future<void> reloadCustomerListAfterSave(std::shared_ptr<CustomerController> list) {
  co_await list->loadCustomers();
  if (list->loadState().phase == kit::LoadPhase::failure)
    throw kit::StateError("the customer list could not be reloaded after a save");
}

}  // namespace talvaris::customers
