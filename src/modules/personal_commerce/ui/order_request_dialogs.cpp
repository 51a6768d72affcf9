// The invoice request and order support dialogs.
#include "src/modules/personal_commerce/ui/order_request_dialogs.h"
#include "src/core/request_ids.h"

#include <map>
#include <memory>

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/personal_commerce/texts/invoice_strings.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"

namespace talvaris::personal_commerce {

namespace {

using namespace kit::ui::widget_names;

// Shows two modal forms that load what is stored for an order, let the user edit it and send it
// back. Both states inherit one base that holds the request clock, the closed flag and the discard
// question. Loads and saves run as coroutines with a weak reference and a ticket, and touch the
// state only if current() still accepts that ticket. A finished save closes with true, leaving
// closes with false, and a dialog whose context no longer holds closes without a result. Field
// names here serve as text keys, controller keys and JSON keys at once.
constexpr const char* kInvoiceFields[] = {"name",       "taxNumber", "countryCode", "line1",       "line2",
                                          "postalCode", "city",      "email",       "contactName", "note"};
// Each value is sent as it stands and also completes a text key: "payment" is labelled by
// "support_payment". A new reason needs a row in the table, or building the form throws.
constexpr const char* kSupportReasons[] = {"payment", "delivery", "invoice", "access", "other"};

// The range from tab to carriage return covers tab, line feed, vertical tab, form feed and
// carriage return. Only ASCII white space counts, whatever the locale.
bool isSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The second loop stops at start, so text of white space alone gives an empty string and never a
// negative length.
std::string trimmed(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isSpace(text[start])) ++start;
  while (end > start && isSpace(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

// Counts the bytes that do not continue a UTF-8 character, that is, those not of the form
// 10xxxxxx. "żółć" is 8 bytes and counts as 4.
std::size_t codePoints(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

bool noWhiteOrAt(std::string_view part) {
  return !part.empty() &&
         std::none_of(part.begin(), part.end(), [](char c) { return c == '@' || isSpace(c); });
}

// ^[^\s@]+@[^\s@]+\.[^\s@]+$
bool isInvoiceEmail(std::string_view email) {
  // Splitting at the first @ is enough, because a second one would lie in the domain and fail
  // noWhiteOrAt there.
  const std::size_t at = email.find('@');
  if (at == std::string_view::npos || !noWhiteOrAt(email.substr(0, at))) return false;
  const std::string_view domain = email.substr(at + 1);
  // Any dot may be the separator, so each is tried. In "a@.b.c" the first dot leaves nothing
  // before it, but the second splits ".b" from "c" and the address passes. "a@b." has only a dot
  // with nothing after it and fails.
  for (std::size_t dot = domain.find('.'); dot != std::string_view::npos; dot = domain.find('.', dot + 1)) {
    if (noWhiteOrAt(domain.substr(0, dot)) && noWhiteOrAt(domain.substr(dot + 1))) return true;
  }
  return false;
}

WidgetPtr errorText(kit::ui::BuildContext& context, std::string_view text) {
  kit::ui::TextStyle style = material::Theme::of(context).textTheme.bodyMedium;
  style.color = material::Theme::of(context).colorScheme.error;
  return kit::ui::keyed<kit::ui::Text>(kit::ui::Key("order-request-error"), std::string(text),
                                       kit::ui::TextOptions{.style = style});
}

WidgetPtr column(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

WidgetPtr discardQuestion(const InvoiceStrings& texts, std::function<void()> keep,
                          std::function<void()> discard) {
  return make<material::AlertDialog>(material::AlertDialogOptions{
      .title = std::string(texts.text("discard")),
      .actions = {kit::ui::keyed<material::TextButton>(kit::ui::Key("order-request-keep-editing"),
                                                       std::string(texts.text("keepEditing")),
                                                       material::ButtonOptions{.onPressed = std::move(keep)}),
                  kit::ui::keyed<material::FilledButton>(
                      kit::ui::Key("order-request-discard"), std::string(texts.text("discardConfirm")),
                      material::ButtonOptions{.onPressed = std::move(discard)})}});
}

// What both dialogs share: the generation, the closed flag, the current-check, closing and removal.
template <class W, class Self>
class OrderRequestState : public kit::ui::State<W> {
 protected:
  // A dialog opened without an isCurrent check counts as current for as long as it lives.
  bool isCurrentNow() const {
    const auto& check = this->widget().options.isCurrent;
    return !check || check();
  }
  // Decides whether a coroutine may still act after waiting. The ticket goes stale when a newer
  // load or save begins or when the clock is invalidated. mounted() comes first, because the later
  // checks read the widget.
  bool current(kit::RequestClock<>::Ticket generation) const {
    return this->mounted() && !closed_ && clock_.isLatest(generation) && isCurrentNow();
  }
  void subscribe() {
    if (!this->widget().options.invalidations) return;
    // The callback holds a weak reference, so a notice that arrives after the state is gone does
    // nothing.
    kit::WeakRef<Self> weak = static_cast<Self*>(this)->weakRef();
    subscription_ = this->widget().options.invalidations([weak] {
      if (auto* self = weak.get()) self->invalidated();
    });
  }
  // A notice alone does not close the dialog: the opener's check is asked again, and only a
  // refusal leads on. closed_ and the clock change before the route goes, so a reply arriving
  // meanwhile is dropped.
  void invalidated() {
    if (isCurrentNow() || !this->mounted() || closed_) return;
    closed_ = true;
    clock_.invalidate();
    // Removes this dialog's own route, even when another one lies above it. A pop would take the
    // top one instead.
    if (material::RoutePtr route = material::routeOf(this->context()); route && route->isActive())
      route->navigator()->removeRoute(route);
  }
  // Marks the dialog closed before popping, so a load or save that finishes during the pop fails
  // current() and cannot pop a second route. Without a result the waiting future yields an empty
  // optional, which callers can tell apart from false.
  void closeWith(std::optional<bool> result) {
    closed_ = true;
    clock_.invalidate();
    material::NavigatorState& navigator = material::Navigator::of(this->context(), true);
    if (result) {
      navigator.pop(*result);
    } else {
      navigator.pop();
    }
  }
  // Leaving while the opener's context no longer holds closes without a result and without a question.
  bool closedAsStale() {
    if (isCurrentNow()) return false;
    // An already closed dialog is not popped again, but the answer is still true so that the
    // caller stops.
    if (!closed_) closeWith(std::nullopt);
    return true;
  }
  void disposeShared() {
    clock_.invalidate();
    subscription_.cancel();
  }
  // A back press answers the discard question "keep editing", or asks it through cancel().
  kit::ui::WidgetPtr withDiscardGuard(kit::ui::WidgetPtr dialog) {
    kit::WeakRef<Self> weak = static_cast<Self*>(this)->weakRef();
    return make<material::PopScope>(
        std::move(dialog),
        material::PopScope::Options{.canPop = false, .onPopInvoked = [weak](bool didPop) {
                                      auto* s = weak.get();
                                      // didPop means the route has already left, as after
                                      // closeWith, and there is nothing more to ask.
                                      if (didPop || !s) return;
                                      if (s->confirmingDiscard_) {
                                        s->setState([&] { s->confirmingDiscard_ = false; });
                                      } else {
                                        s->cancel();
                                      }
                                    }});
  }

  // What a request dialog shows: its title and form, and the keys and label of its buttons.
  struct RequestDialogParts {
    std::string title;
    WidgetPtr content;
    std::string keyPrefix;  // "invoice-request": its cancel is "invoice-request-cancel"
    std::string submitKey;  // "save": the submit button is "invoice-request-save"
    std::string submitText;
    bool busy = false;
    // Separate from busy, because an idle dialog may still be unable to submit, for instance after
    // a failed load.
    bool canSubmit = false;
    double width = 520;
  };
  // The discard question while it is asked, else the form with "cancel" (while idle) and the submit
  // button (while it may submit); a back press goes through withDiscardGuard.
  kit::ui::WidgetPtr requestDialog(const InvoiceStrings& texts, RequestDialogParts parts) {
    kit::WeakRef<Self> weak = static_cast<Self*>(this)->weakRef();
    WidgetPtr dialog;
    // The form's parts are not used in this branch, and both callers pass null content while the
    // question is shown. The typed values survive because they live in the state's controllers,
    // not in the widgets.
    if (confirmingDiscard_) {
      dialog = discardQuestion(
          texts,
          [weak] {
            if (auto* s = weak.get()) s->setState([&] { s->confirmingDiscard_ = false; });
          },
          [weak] {
            if (auto* s = weak.get()) s->discard();
          });
    } else {
      // One string serves as the widget key and the semantics identifier: "invoice-request" and
      // "save" give "invoice-request-save".
      const std::string submit = parts.keyPrefix + "-" + parts.submitKey;
      dialog = make<material::AlertDialog>(material::AlertDialogOptions{
          .title = std::move(parts.title),
          .content = std::move(parts.content),
          .actions = {kit::ui::keyed<material::TextButton>(
                          kit::ui::Key(parts.keyPrefix + "-cancel"), std::string(texts.text("cancel")),
                          material::ButtonOptions{.onPressed = parts.busy ? std::function<void()>()
                                                                          : [weak] { if (auto* s = weak.get()) s->cancel(); }}),
                      kit::ui::keyed<material::FilledButton>(
                          kit::ui::Key(submit), std::move(parts.submitText),
                          material::ButtonOptions{
                              .onPressed = parts.canSubmit ? std::function<void()>([weak] {
                                if (auto* s = weak.get()) s->save();
                              })
                                                           : std::function<void()>(),
                              .semanticsIdentifier = submit})},
          .layout = {.width = parts.width},
          .scrollable = true});
    }
    return withDiscardGuard(std::move(dialog));
  }

  // Loads and saves share this clock, so starting either one outdates whatever was still running.
  kit::RequestClock<> clock_;
  // Set once and never cleared. cancel, discard and save all return early on it.
  bool closed_ = false;
  bool confirmingDiscard_ = false;
  // A text key, not a finished sentence: the form looks it up on each build, so the message
  // follows the current language.
  std::optional<std::string> error_;
  std::string requestId_;
  // The compact JSON of the last parameters given an id, without the id itself. Empty until the
  // first save.
  std::optional<std::string> fingerprint_;
  kit::Subscription subscription_;
};

// The request id for these parameters: kept while they are unchanged, new after any change.
std::string requestIdFor(const kit::Json& params, std::optional<std::string>& fingerprint,
                         std::string& requestId) {
  const std::string text = kit::json::compact(params);
  // The unset fingerprint differs from any text, so the first save gets an id. Sending the same
  // fields again after a failure reuses it, while a changed city brings a new one. Only the last
  // text is remembered, so changing a field, sending, and then changing it back gives a third id.
  if (fingerprint != text) {
    fingerprint = text;
    requestId = newOperationRequestId();
  }
  return requestId;
}

// Works on a copy, so the parameters behind the fingerprint stay free of the id. With the id among
// them the compared text would depend on its own result.
kit::Json withRequestId(const kit::Json& params, const std::string& requestId) {
  kit::JsonObjectBuilder out(params);
  out.set("request_id_input", requestId);
  return out.build();
}

// Edits the buyer of an invoice request. Until a load succeeds there is no context_, the form
// offers only a retry and save() does nothing. After that the stored revisions come from context_
// and the edited values from the controllers and kind_.
class InvoiceRequestDialogState final
    : public OrderRequestState<InvoiceRequestDialog, InvoiceRequestDialogState> {
 public:
  // Public because the base class calls it through a cast to the derived type.
  kit::WeakRef<InvoiceRequestDialogState> weakRef() { return weak_.get(); }

  void initState() override {
    subscribe();
    load();
  }
  void dispose() override { disposeShared(); }

  // Turns the kind and the field texts into one comparable string. The texts are taken untrimmed,
  // so a single added space already counts as an edit. An unchosen kind is null.
  std::string formState() const {
    kit::JsonObjectBuilder out;
    out.set("kind", kind_ ? kit::Json(*kind_) : kit::Json(nullptr));
    for (const char* key : kInvoiceFields) out.set(key, controllerText(key));
    return kit::json::compact(out.build());
  }

  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override {
    const InvoiceStrings texts = InvoiceStrings::of(context);
    return requestDialog(texts, {.title = std::string(texts.text("title")),
                                 .content = confirmingDiscard_ ? nullptr : form(context, texts),
                                 .keyPrefix = "invoice-request",
                                 .submitKey = "save",
                                 .submitText = std::string(texts.text("submit")),
                                 .busy = busy_,
                                 .canSubmit = !busy_ && context_,
                                 .width = 560});
  }

  void load() {
    // Taking the ticket first makes any earlier reply stale before this load starts.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([&] { busy_ = true; });
    kit::spawn(runLoad(weakRef(), generation, widget().options.load));
  }

  void save() {
    // Checks more than the button does: the dialog may have closed, or its context ended, since
    // the last build.
    if (busy_ || !context_ || closed_ || !isCurrentNow()) return;
    kit::JsonObjectBuilder buyer;
    buyer.set("kind", kind_ ? kit::Json(*kind_) : kit::Json(nullptr));
    // Only the sent copy is trimmed, and the fields keep what was typed. The completeness check
    // therefore sees a name of blanks as empty.
    for (const char* key : kInvoiceFields) buyer.set(key, trimmed(controllerText(key)));
    const kit::Json buyerObject = buyer.build();
    if (!invoiceBuyerComplete(buyerObject)) {
      // One message covers every gap, whether a field is empty, the country code is malformed or
      // the address is not an e-mail.
      setState([&] { error_ = "required"; });
      return;
    }
    const kit::Json& request = (*context_)["request"];
    const kit::Json& stored = (*context_)["buyer"];
    kit::JsonObjectBuilder params;
    params.set("buyer_input", buyerObject);
    // The revision this edit is based on: a stored request at revision 3 sends 3. A context
    // without a request, or without an integer revision, sends 0.
    params.set("expected_revision_input",
               request.isObject() && request["revision"].isInteger() ? request["revision"] : kit::Json(0));
    // A buyer already stored keeps its party id and revision. Without one the id is null and the
    // revision below is 0.
    params.set("party_id_input",
               stored.isObject() && !stored["partyId"].isNull() ? stored["partyId"] : kit::Json(nullptr));
    params.set("party_revision_input",
               stored.isObject() && stored["revision"].isInteger() ? stored["revision"] : kit::Json(0));
    const kit::Json fields = params.build();
    // The id is chosen from the fields alone and added afterwards, so retrying an unchanged form
    // sends the same id.
    const kit::Json sent = withRequestId(fields, requestIdFor(fields, fingerprint_, requestId_));
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([&] {
      busy_ = true;
      error_.reset();
    });
    // Looked up now, while the dialog's context is still in the tree, because the message is shown
    // after the dialog has closed. Without a messenger above it the pointer stays null and a save
    // succeeds without a snack bar.
    material::ScaffoldMessengerState* messenger = nullptr;
    try {
      messenger = &material::ScaffoldMessenger::of(this->context());
    } catch (const kit::StateError&) {
    }
    kit::spawn(runSave(weakRef(), generation, widget().options.submit, sent, messenger,
                       std::string(InvoiceStrings::of(this->context()).text("saved"))));
  }

  void cancel() {
    if (busy_ || closed_) return;
    if (closedAsStale()) return;
    // Without a successful load there is no initial form and nothing to lose, so the dialog closes
    // without asking. Otherwise any difference from the loaded values brings the question first.
    if (initialForm_ && *initialForm_ != formState()) {
      setState([&] { confirmingDiscard_ = true; });
      return;
    }
    discard();
  }

  // Reached from an unchanged form and from the question's confirm button. It repeats the guards
  // because the context may have ended while the question was shown.
  void discard() {
    if (busy_ || closed_) return;
    if (closedAsStale()) return;
    closeWith(false);
  }

 private:
  // Uses find because before the first load there are no controllers. Such a field reads as empty
  // text.
  std::string controllerText(const char* key) const {
    auto found = controllers_.find(key);
    return found == controllers_.end() ? std::string() : found->second->text();
  }

  // Static, so the state is reached only through the weak reference once the wait is over. The
  // load function is passed by value and does not depend on the widget still being there.
  static kit::Future<void> runLoad(kit::WeakRef<InvoiceRequestDialogState> weak,
                                   kit::RequestClock<>::Ticket generation,
                                   std::function<kit::Future<std::optional<kit::Json>>()> load) {
    std::optional<kit::Json> reply;
    // A missing load function counts as a failed read. So do an exception, an empty reply and a
    // reply that is not an object.
    bool failed = !load;
    if (load) {
      try {
        reply = co_await load();
        failed = !reply || !reply->isObject();
      } catch (...) {
        failed = true;
      }
    }
    auto* self = weak.get();
    // The dialog may have been closed or disposed of during the wait, so nothing of the state is
    // used before this check.
    if (!self || !self->current(generation)) co_return;
    if (failed) {
      self->setState([&] {
        self->error_ = "readFailed";
        self->busy_ = false;
      });
      co_return;
    }
    self->apply(*reply);
  }

  void apply(const kit::Json& context) {
    const kit::Json& buyer = context["buyer"];
    const kit::Json& fields = buyer["fields"];
    const kit::Json& address = fields["registeredAddress"];
    const kit::Json& content = context["request"]["content"];
    std::string taxNumber;
    if (fields["identifiers"].isArray()) {
      // The first identifier in the "tax" namespace wins, and later ones are ignored.
      for (const kit::Json& id : fields["identifiers"].elements()) {
        if (id.isObject() && id["namespace"] == kit::Json("tax")) {
          taxNumber = kit::json::scalarText(id["value"]);
          break;
        }
      }
    }
    // The address in the stored request comes before the general contact address, even if it is an
    // empty string.
    const std::string email = content["email"].isString() ? kit::json::scalarText(content["email"])
                                                          : kit::json::scalarText(context["contactEmail"]);
    const std::map<std::string, std::string> prefill{
        {"name", kit::json::scalarText(fields["displayName"])},
        {"taxNumber", taxNumber},
        {"countryCode", kit::json::scalarText(fields["countryCode"])},
        {"line1", kit::json::scalarText(address["line1"])},
        {"line2", kit::json::scalarText(address["line2"])},
        {"postalCode", kit::json::scalarText(address["postalCode"])},
        {"city", kit::json::scalarText(address["city"])},
        {"email", email},
        {"contactName", kit::json::scalarText(content["contactName"])},
        {"note", kit::json::scalarText(content["customerNote"])}};
    // Controllers are created once and then reused. prefill.at throws for a name the map lacks, so
    // a field added to kInvoiceFields needs an entry above as well as a text.
    for (const char* key : kInvoiceFields) {
      auto& controller = controllers_[key];
      if (!controller) controller = std::make_shared<kit::ui::TextEditingController>();
      controller->setText(prefill.at(key));
    }
    setState([&] {
      context_ = context;
      const kit::Json& kind = buyer["kind"];
      // The dropdown has only these two items. Any other stored kind becomes unset, and the user
      // must choose before saving.
      kind_ = kind == kit::Json("person") || kind == kit::Json("organization")
                  ? std::optional<std::string>(std::string(kind.asString()))
                  : std::nullopt;
      error_.reset();
      // Taken after the controllers and kind_ are filled. Any earlier, the loaded values would
      // themselves look like edits and cancelling would ask about them.
      initialForm_ = formState();
      busy_ = false;
    });
  }

  static kit::Future<void> runSave(kit::WeakRef<InvoiceRequestDialogState> weak,
                                   kit::RequestClock<>::Ticket generation,
                                   std::function<kit::Future<void>(kit::Json)> submit, kit::Json params,
                                   material::ScaffoldMessengerState* messenger, std::string savedText) {
    // Kept until the dialog is known to be current, and then turned into the key of a message.
    std::exception_ptr failure;
    try {
      co_await submit(std::move(params));
    } catch (...) {
      failure = std::current_exception();
    }
    auto* self = weak.get();
    // When the dialog has gone stale meanwhile the outcome is dropped without a message, even if
    // the request went through.
    if (!self || !self->current(generation)) co_return;
    if (!failure) {
      // Closes first, so the snack bar appears over the page that opened the dialog.
      self->closeWith(true);
      if (messenger) {
        material::SnackBar bar;
        bar.content = savedText;
        kit::spawn(messenger->showSnackBar(std::move(bar)));
      }
      co_return;
    }
    self->setState([&] {
      // The texts, the kind and the request id all stay, so pressing submit again repeats the same
      // request.
      self->error_ = std::string(invoiceSubmitErrorKey(failure));
      self->busy_ = false;
    });
  }

  // Builds from the top down: help, progress, error, and then either the retry button or the
  // fields. The fields need context_, because their controllers exist only after a successful
  // load.
  WidgetPtr form(kit::ui::BuildContext& context, const InvoiceStrings& texts) {
    auto weak = weakRef();
    WidgetList children{make<kit::ui::Text>(std::string(texts.text("help")))};
    if (busy_) children.push_back(make<material::LinearProgressIndicator>());
    if (error_) children.push_back(errorText(context, texts.text(*error_)));
    if (!context_) {
      // During the first load only the progress bar shows. The retry button appears once that load
      // has failed.
      if (!busy_) {
        children.push_back(kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("invoice-request-retry"), std::string(texts.text("retry")),
            material::ButtonOptions{.onPressed = [weak] {
              if (auto* s = weak.get()) s->load();
            }}));
      }
      return column(kit::ui::withVerticalGaps(std::move(children), 12));
    }
    if ((*context_)["request"].isObject())
      children.push_back(make<kit::ui::Text>(std::string(texts.text("existing"))));
    material::DropdownOptions<std::string> kind{
        .items = {{.value = "person", .label = std::string(texts.text("person"))},
                  {.value = "organization", .label = std::string(texts.text("organization"))}},
        .value = kind_,
        .decoration = material::InputDecoration{.labelText = std::string(texts.text("kind"))},
        .semanticsIdentifier = "invoice-kind"};
    // No handler is attached while busy, so the kind cannot change under a running save.
    if (!busy_) {
      kind.onChanged = [weak](const std::string& value) {
        if (auto* s = weak.get()) s->setState([&] { s->kind_ = value; });
      };
    }
    children.push_back(
        kit::ui::keyed<material::DropdownButton<std::string>>(kit::ui::Key("invoice-kind"), kind));
    for (const char* key : kInvoiceFields) {
      const std::string field(key);
      // Mirrors invoiceBuyerComplete: the tax number is needed for an organization only, and the
      // other three are never required. Both places must change together, or the form calls
      // optional what the check refuses.
      const bool optional = (field == "taxNumber" && kind_ != "organization") || field == "line2" ||
                            field == "contactName" || field == "note";
      material::TextFieldOptions options{
          .controller = controllers_[field],
          .decoration = {.labelText = std::string(texts.text(field)),
                         .helperText = optional ? std::string(texts.text("optional")) : std::string(),
                         .counterText = std::string()},
          .keyboardType = field == "email"  ? kit::ui::TextInputType::emailAddress
                          : field == "note" ? kit::ui::TextInputType::multiline
                                            : kit::ui::TextInputType::text,
          .enabled = !busy_,
          .maxLines = field == "note" ? 4 : 1,
          .minLines = field == "note" ? 2 : 1,
          .maxLength = field == "email" ? 254 : (field == "note" ? 2000 : 300),
          .semanticsIdentifier = "invoice-" + field};
      children.push_back(kit::ui::keyed<material::TextField>(kit::ui::Key("invoice-" + field), options));
    }
    return column(kit::ui::withVerticalGaps(std::move(children), 12));
  }

  // Empty until the first successful load, then one controller for each name in kInvoiceFields.
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers_;
  std::optional<kit::Json> context_;
  bool busy_ = false;
  std::optional<std::string> kind_;
  std::optional<std::string> initialForm_;
  // Declared last, so it is destroyed before the fields that callbacks would reach through its
  // references.
  kit::WeakFactory<InvoiceRequestDialogState> weak_{this};
};

// Edits the reason and note of an order's support request. Unlike the invoice dialog it shows its
// fields even before or without a successful load, and the "readFailed" error is what blocks
// sending. An order without a stored request is a normal start, with an empty note and the reason
// "other".
class OrderSupportDialogState final : public OrderRequestState<OrderSupportDialog, OrderSupportDialogState> {
 public:
  kit::WeakRef<OrderSupportDialogState> weakRef() { return weak_.get(); }

  void initState() override {
    subscribe();
    load();
  }
  void dispose() override { disposeShared(); }

  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override {
    const InvoiceStrings texts = InvoiceStrings::of(context);
    // A note that is too short or a failed send leaves the button enabled for another try. A
    // failed read does not, since the revision to send is then unknown.
    return requestDialog(texts, {.title = std::string(texts.text("support")),
                                 .content = confirmingDiscard_ ? nullptr : form(context, texts),
                                 .keyPrefix = "order-support",
                                 .submitKey = "send",
                                 .submitText = std::string(texts.text("sendSupport")),
                                 .busy = busy_,
                                 .canSubmit = !busy_ && error_ != "readFailed",
                                 .width = 520});
  }

  WidgetPtr form(kit::ui::BuildContext& context, const InvoiceStrings& texts) {
    auto weak = weakRef();
    WidgetList children;
    if (busy_) children.push_back(make<material::LinearProgressIndicator>());
    if (error_) children.push_back(errorText(context, texts.text(*error_)));
    if (error_ == "readFailed" && !busy_) {
      children.push_back(kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("order-support-retry"), std::string(texts.text("retry")),
          material::ButtonOptions{.onPressed = [weak] {
            if (auto* s = weak.get()) s->load();
          }}));
    }
    material::DropdownOptions<std::string> reasons{
        .value = reason_,
        .decoration = material::InputDecoration{.labelText = std::string(texts.text("reason"))},
        .semanticsIdentifier = "order-support-reason"};
    // The dropdown's value needs an item of its own. A stored reason outside the list, say
    // "refund", becomes a sixth entry labelled with its raw value, so opening the dialog does not
    // alter it.
    bool known = false;
    for (const char* value : kSupportReasons) {
      known = known || reason_ == value;
      reasons.items.push_back(
          {.value = value, .label = std::string(texts.text("support_" + std::string(value)))});
    }
    if (!known)
      reasons.items.push_back({.value = reason_, .label = reason_});  // a stored reason kept as it is
    if (!busy_) {
      reasons.onChanged = [weak](const std::string& value) {
        if (auto* s = weak.get()) s->setState([&] { s->reason_ = value; });
      };
    }
    children.push_back(
        kit::ui::keyed<material::DropdownButton<std::string>>(kit::ui::Key("order-support-reason"), reasons));
    children.push_back(kit::ui::keyed<material::TextField>(
        kit::ui::Key("order-support-note"),
        material::TextFieldOptions{.controller = note_,
                                   .decoration = {.labelText = std::string(texts.text("supportNote"))},
                                   .keyboardType = kit::ui::TextInputType::multiline,
                                   .enabled = !busy_,
                                   .maxLines = 8,
                                   .minLines = 3,
                                   .maxLength = 2000,
                                   .semanticsIdentifier = "order-support-note"}));
    return column(kit::ui::withVerticalGaps(std::move(children), 12));
  }

  void load() {
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([&] { busy_ = true; });
    kit::spawn(runLoad(weakRef(), generation, widget().options.load));
  }

  void save() {
    if (busy_ || error_ == "readFailed" || closed_ || !isCurrentNow()) return;
    const std::string note = trimmed(note_->text());
    // The minimum is five characters after trimming, not bytes: "żółć" takes 8 bytes but counts as
    // 4 and is refused, as is " ok ".
    if (codePoints(note) < 5) {
      setState([&] { error_ = "supportRequired"; });
      return;
    }
    const kit::Json fields{
        {"expected_revision_input", revision_}, {"reason_input", reason_}, {"note_input", note}};
    // As in the invoice dialog, an unchanged retry keeps its request id and an edited note or
    // reason gets a new one.
    const kit::Json sent = withRequestId(fields, requestIdFor(fields, fingerprint_, requestId_));
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([&] { busy_ = true; });
    kit::spawn(runSave(weakRef(), generation, widget().options.submit, sent));
  }

  void cancel() {
    if (busy_ || closed_) return;
    if (closedAsStale()) return;
    // Compares the raw texts, so an added space is enough to bring the question. After a failed
    // first load the initial values are still the defaults, and an untouched form closes at once.
    if (note_->text() == initialNote_ && reason_ == initialReason_) {
      discard();
      return;
    }
    setState([&] { confirmingDiscard_ = true; });
  }

  void discard() {
    if (busy_ || closed_) return;
    if (closedAsStale()) return;
    closeWith(false);
  }

 private:
  static kit::Future<void> runLoad(kit::WeakRef<OrderSupportDialogState> weak,
                                   kit::RequestClock<>::Ticket generation,
                                   std::function<kit::Future<std::optional<kit::Json>>()> load) {
    std::optional<kit::Json> reply;
    // Only a missing function or an exception fails here. An empty reply is passed on, because it
    // means that no request is stored yet.
    bool failed = !load;
    if (load) {
      try {
        reply = co_await load();
      } catch (...) {
        failed = true;
      }
    }
    auto* self = weak.get();
    if (!self || !self->current(generation)) co_return;
    self->setState([&] { self->apply(failed ? std::nullopt : reply, failed); });
  }

  // Revision, note and reason in that order; a value of the wrong kind fails the load there.
  void apply(const std::optional<kit::Json>& reply, bool failed) {
    busy_ = false;
    // An absent reply and a JSON null both mean that there is no request. Text, a number or a list
    // is a failed read.
    if (failed || (reply && !reply->isNull() && !reply->isObject())) {
      error_ = "readFailed";
      return;
    }
    // An empty object stands in for no request, so the reads below fall to their defaults:
    // revision 0, no note, reason "other".
    const kit::Json request = reply ? *reply : kit::Json::object();
    const std::optional<std::int64_t> revision = kit::json::intIfWithin(request["revision"]);
    // An absent revision is fine and becomes 0, but a value that is present and gives no integer,
    // such as the text "3", fails the read. Sending 0 in its place would claim a wrong starting
    // point.
    if (!request["revision"].isNull() && !revision) {
      error_ = "readFailed";
      return;
    }
    revision_ = revision.value_or(0);
    const kit::Json& note = request["content"]["customerNote"];
    if (!note.isNull() && !note.isString()) {
      error_ = "readFailed";
      return;
    }
    note_->setText(note.isString() ? std::string(note.asString()) : std::string());
    const kit::Json& reason = request["content"]["reason"];
    if (!reason.isNull() && !reason.isString()) {
      error_ = "readFailed";
      return;
    }
    reason_ = reason.isString() ? std::string(reason.asString()) : "other";
    // The starting values are taken only after the note and reason have passed their checks, so
    // cancel() compares with what was really loaded.
    initialNote_ = note_->text();
    initialReason_ = reason_;
    // Reached only when all three values were usable. Every earlier return leaves "readFailed"
    // set, which keeps save() blocked.
    error_.reset();
  }

  static kit::Future<void> runSave(kit::WeakRef<OrderSupportDialogState> weak,
                                   kit::RequestClock<>::Ticket generation,
                                   std::function<kit::Future<void>(kit::Json)> submit, kit::Json params) {
    // A flag is enough, because every failure shows the same message.
    bool failed = false;
    try {
      co_await submit(std::move(params));
    } catch (...) {
      failed = true;
    }
    auto* self = weak.get();
    if (!self || !self->current(generation)) co_return;
    if (!failed) {
      self->closeWith(true);
      co_return;
    }
    self->setState([&] {
      self->error_ = "saveFailed";
      self->busy_ = false;
    });
  }

  // Created with the state, since the note field is already on screen while the first load runs.
  std::shared_ptr<kit::ui::TextEditingController> note_ = std::make_shared<kit::ui::TextEditingController>();
  std::string reason_ = "other";
  std::string initialNote_;
  // The same default as reason_, so a dialog that never loaded does not look edited.
  std::string initialReason_ = "other";
  std::int64_t revision_ = 0;
  bool busy_ = true;
  kit::WeakFactory<OrderSupportDialogState> weak_{this};
};

// A tap outside must not close the dialog, as it would skip the discard question. Back presses are
// caught separately by withDiscardGuard.
kit::Future<std::optional<bool>> showModal(kit::ui::BuildContext& context, WidgetPtr dialog) {
  material::DialogOptions options;
  options.barrierDismissible = false;
  return material::showDialog<bool>(context, std::move(dialog), std::move(options));
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> InvoiceRequestDialog::createState() const {
  return std::make_unique<InvoiceRequestDialogState>();
}

std::unique_ptr<kit::ui::StateBase> OrderSupportDialog::createState() const {
  return std::make_unique<OrderSupportDialogState>();
}

// The future gives true after a successful save, false when the user leaves, and nothing when the
// dialog closed because its context ended.
kit::Future<std::optional<bool>> showInvoiceRequestDialog(kit::ui::BuildContext& context,
                                                          OrderRequestDialogOptions options) {
  return showModal(context, make<InvoiceRequestDialog>(std::move(options)));
}

kit::Future<std::optional<bool>> showOrderSupportDialog(kit::ui::BuildContext& context,
                                                        OrderRequestDialogOptions options) {
  return showModal(context, make<OrderSupportDialog>(std::move(options)));
}

// Expects trimmed values: it looks only for empty text, so a name of blanks would pass here.
// save() trims before it calls.
bool invoiceBuyerComplete(const kit::Json& buyer) {
  // A missing field or one that is not a string reads as empty, and so fails like a blank one.
  const auto text = [&](const char* key) {
    return buyer[key].isString() ? buyer[key].asString() : std::string_view();
  };
  if (text("kind").empty()) return false;
  for (const char* key : {"name", "line1", "postalCode", "city", "countryCode", "email"}) {
    if (text(key).empty()) return false;
  }
  // Checks the form only, not whether the country exists: "PL" passes, while "pl" and "POL" do
  // not.
  const std::string_view country = text("countryCode");
  if (country.size() != 2 ||
      !std::all_of(country.begin(), country.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return false;
  if (!isInvoiceEmail(text("email"))) return false;
  // A person passes without a tax number, while an organization needs one. Its format is not
  // checked.
  return text("kind") != "organization" || !text("taxNumber").empty();
}

}  // namespace talvaris::personal_commerce
