// The customer card page, its body, the entry lists and tiles, the core details dialog and the edit dialog.
#include "src/modules/customers/ui/customer_details_page.h"

#include "kit/async/helpers.h"
#include "kit/intl/number_format.h"
#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/box_constraints.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/logic/customer_controller.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/customer_card_providers.h"
#include "src/modules/customers/ui/customer_card_record_dialog.h"
#include "src/modules/customers/ui/customer_dialog_support.h"
#include "src/modules/customers/ui/customer_form_dialog.h"
#include "src/modules/customers/ui/customer_module_slot.h"
#include "src/modules/parties/ui/party_card.h"
#include "src/modules/parties/ui/party_profile_custody_panel.h"
#include "src/modules/parties/ui/party_registry_card_section.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customers {
namespace {

using namespace kit::ui::widget_names;

// Stacks the children at full width and takes just the height they need, with the spacing put
// between them as gap widgets.
WidgetPtr column(WidgetList children, double spacing = 0) {
  WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), spacing);
  return make<kit::ui::Column>(
      std::move(spaced), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

WidgetPtr text(std::string value, std::optional<kit::ui::TextStyle> style = std::nullopt) {
  return make<kit::ui::Text>(std::move(value), kit::ui::TextOptions{.style = std::move(style)});
}

// Goes through a double, which represents whole numbers exactly up to 2^53, and formats by the
// rules of the given language.
std::string decimal(std::int64_t value, const std::string& language) {
  return kit::intl::formatDecimal(static_cast<double>(value), language);
}

// A text of the table, or the value itself when the table has no such key.
std::string composed(const CustomersTexts& s, const std::string& prefix, const std::string& value) {
  // The prefix "customerActivity_" and the value "call" look up "customerActivity_call". Going
  // through hasKey first lets a kind or role that has no text still appear under its stored name.
  const std::string key = prefix + value;
  return CustomersTexts::hasKey(key) ? std::string(s.text(key)) : value;
}

// Shared by the card and its entry lists: the flag picks the message, and the caller's callback
// decides which provider is read again. The widget holds no state of its own, so a retry shows its
// effect through the provider that the parent watches.
class CardReadFailure final : public kit::ui::StatelessWidget {
 public:
  CardReadFailure(std::function<void()> retry, bool entries) : retry(std::move(retry)), entries(entries) {}
  WidgetPtr build(kit::ui::BuildContext& context) const override {
    const CustomersTexts s = CustomersTexts::of(context);
    return column({text(std::string(s.text(entries ? "customerRecordsFailed" : "customerReadFailed"))),
                   make<kit::ui::Align>(make<material::TextButton>(
                                            std::string(s.text("retry")),
                                            material::ButtonOptions{.onPressed = retry,
                                                                    .icon = make<kit::ui::Icon>("refresh")}),
                                        kit::ui::Alignment::centerLeft())},
                  8);
  }
  const std::function<void()> retry;
  const bool entries;
};

// Pairs a key of an entry's JSON with the text key of its label. Both are plain pointers, so they
// must point to string literals or other text that lives as long as the table.
struct LabelledField {
  const char* field;
  const char* labelKey;
};
// One table serves contacts, addresses, activities and the states in the history, since
// recordFields passes over the keys an entry lacks. Its order is the order of the lines on screen.
// A member that is neither listed here nor handled separately in recordFields is not displayed, so
// a new field needs a row here.
const std::vector<LabelledField>& labelledFields() {
  static const std::vector<LabelledField> fields{{"name", "customerName"},
                                                 {"businessRole", "customerBusinessRole"},
                                                 {"email", "customerEmail"},
                                                 {"phone", "customerPhone"},
                                                 {"tags", "customerTags"},
                                                 {"contactLanguage", "customerContactLanguage"},
                                                 {"formatted", "customerAddressText"},
                                                 {"country", "partyAddressCountry"},
                                                 {"line1", "partyAddressLine1"},
                                                 {"street", "postalStreet"},
                                                 {"buildingNumber", "postalBuildingNumber"},
                                                 {"unitNumber", "postalUnitNumber"},
                                                 {"region", "partyRegion"},
                                                 {"line2", "partyAddressLine2"},
                                                 {"postalCode", "partyPostalCode"},
                                                 {"city", "partyCity"},
                                                 {"title", "customerRecordTitle"},
                                                 {"body", "customerRecordBody"},
                                                 {"local_alias", "customerLocalAlias"},
                                                 {"nip", "customerTax"},
                                                 {"address", "customerAddressText"}};
  return fields;
}

// Treats a missing key and a null alike. An empty string still counts as present.
bool present(const kit::Json& object, const char* key) {
  const kit::Json* value = object.find(key);
  return value != nullptr && !value->isNull();
}

// Turns a JSON value into display text, calling itself for array elements: ["a", "b"] gives "a,
// b". Null and an empty array give "", which recordFields takes as nothing to show. Numbers and
// objects fall through to compact JSON.
std::string valueText(const kit::Json& value) {
  if (value.isString()) return std::string(value.asString());
  if (value.isArray()) {
    std::string out;
    for (const kit::Json& element : value.elements()) {
      // The separator depends on the text so far and not on the index, so empty elements at the
      // front leave no stray comma: ["", "a"] gives "a".
      if (!out.empty()) out += ", ";
      out += valueText(element);
    }
    return out;
  }
  if (value.isBool()) return value.asBool() ? "true" : "false";
  if (value.isNull()) return "";
  return kit::json::compact(value);
}

// Builds the label lines of one entry, or of one before or after state in the history. A history
// state may wrap its values in "fields"; when that member is missing or is no object, the state
// itself is read.
WidgetPtr recordFields(const CustomersTexts& s, const kit::Json& object, bool historyState) {
  const kit::Json* nested = object.find("fields");
  // Both branches are existing objects, so this binds a reference without copying the JSON. It is
  // valid as long as the object passed in.
  const kit::Json& values = historyState && nested && nested->isObject() ? *nested : object;
  WidgetList lines;
  // Kind and role come first and without a label, because their values are codes translated
  // through composed and not free text for the table loop.
  if (const kit::Json* kind = values.find("kind"); kind && kind->isString())
    lines.push_back(text(composed(s, "customerActivity_", std::string(kind->asString()))));
  if (const kit::Json* role = values.find("role"); role && role->isString())
    lines.push_back(text(composed(s, "customerAddress_", std::string(role->asString()))));
  // Any one of these parts marks an address as structured. Its line1 and formatted are then
  // derived from the parts, and the loop below leaves them out so that the street is not shown
  // twice.
  const bool structured =
      present(values, "street") || present(values, "buildingNumber") || present(values, "unitNumber");
  for (const LabelledField& field : labelledFields()) {
    const kit::Json* value = values.find(field.field);
    if (value == nullptr || value->isNull()) continue;
    const std::string shown = valueText(*value);
    // Drops a label that would stand without a value, as for "" or an empty tag list.
    if (shown.empty()) continue;
    if (structured &&
        (std::string_view(field.field) == "formatted" || std::string_view(field.field) == "line1"))
      continue;
    lines.push_back(text(std::string(s.text(field.labelKey)) + ": " + shown));
  }
  if (const kit::Json* channel = values.find("preferredChannel"); channel && channel->isString()) {
    const std::string_view c = channel->asString();
    // The stored channel is shown through the label of the matching contact field. A channel other
    // than these two gets no line.
    if (c == "email" || c == "phone")
      lines.push_back(text(std::string(s.text("customerPreferredChannel")) + ": " +
                           std::string(s.text(c == "email" ? "customerEmail" : "customerPhone"))));
  }
  // Read from the outer object and not from values: the archive mark belongs to the state around
  // "fields", so it would be missed inside the nested object.
  if (historyState && present(object, "archived_at"))
    lines.push_back(text(std::string(s.text("customerArchived"))));
  return column(std::move(lines), 4);
}

// Shows one entry in either of two forms. A current entry lists its fields directly; a history
// entry puts the states before and after the change in an expandable part. The callbacks double as
// switches: an empty edit or archive function leaves its button out.
class RecordTile final : public kit::ui::StatelessWidget {
 public:
  RecordTile(CustomerCardRecord record, bool history, std::function<void()> edit,
             std::function<void()> archive)
      : record(std::move(record)), history(history), edit(std::move(edit)), archive(std::move(archive)) {}
  WidgetPtr build(kit::ui::BuildContext& context) const override {
    const CustomersTexts s = CustomersTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string& language = s.languageCode();
    // Kinds other than the three named here take the activities title, so a new record kind needs
    // its own branch.
    const char* titleKey = record.recordKind == "relationship" ? "customerHistoryRelationship"
                           : record.recordKind == "contact"    ? "customerContacts"
                           : record.recordKind == "address"    ? "customerAddresses"
                                                               : "customerActivities";
    WidgetList heading{
        make<kit::ui::Expanded>(text(std::string(s.text(titleKey)), theme.textTheme.titleSmall))};
    if (record.isPrimary) heading.push_back(make<material::Chip>(std::string(s.text("customerPrimary"))));
    // The entry id in the key tells the buttons of different tiles apart and keeps each one tied
    // to its entry when the list changes.
    if (edit)
      heading.push_back(kit::ui::keyed<material::IconButton>(
          kit::ui::Key("customer-record-edit-" + record.id.value()), "edit",
          material::IconButtonOptions{.onPressed = edit,
                                      .tooltip = std::string(s.text("customerEditRecord"))}));
    if (archive)
      heading.push_back(kit::ui::keyed<material::IconButton>(
          kit::ui::Key("customer-record-archive-" + record.id.value()), "archive",
          material::IconButtonOptions{.onPressed = archive,
                                      .tooltip = std::string(s.text("customerArchive"))}));
    WidgetList lines{make<kit::ui::Row>(std::move(heading))};
    if (!history) lines.push_back(recordFields(s, record.fields, false));
    // An entry without an occurrence time simply has no such line; the recorded time below is
    // shown for each entry.
    if (record.occurredAt)
      lines.push_back(text(std::string(s.text("customerOccurredAt")) + ": " +
                           customerCardTime(*record.occurredAt, language)));
    lines.push_back(text(std::string(s.text("customerRecordedAt")) + ": " +
                         customerCardTime(record.createdAt, language)));
    // Omitted while both times are equal, as for an entry not changed since it was created, where
    // the line would repeat the one above.
    if (!history && record.updatedAt != record.createdAt)
      lines.push_back(text(std::string(s.text("customerUpdatedAt")) + ": " +
                           customerCardTime(record.updatedAt, language)));
    lines.push_back(
        text(std::string(s.text("customerRecordRevision")) + ": " + decimal(record.revision, language)));
    lines.push_back(text(record.authorId
                             ? std::string(s.text("customerAuthor")) + ": " + record.authorId->value()
                             : std::string(s.text("customerAuthorUnavailable"))));
    if (history) {
      // The two sides are treated differently when missing: no earlier state is stated in words,
      // while no later state leaves out its heading as well.
      WidgetList change{text(std::string(s.text("customerBefore")), theme.textTheme.labelLarge),
                        record.before ? recordFields(s, *record.before, true)
                                      : text(std::string(s.text("customerNoPrevious")))};
      if (record.after) {
        change.push_back(text(std::string(s.text("customerAfter")), theme.textTheme.labelLarge));
        change.push_back(recordFields(s, *record.after, true));
      }
      lines.push_back(make<material::ExpansionTile>(std::string(s.text("customerHistory")),
                                                    std::vector<WidgetPtr>{column(std::move(change), 6)}));
    }
    return make<kit::ui::Container>(
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(12),
            .decoration =
                kit::ui::BoxDecoration{
                    .border = kit::ui::BorderSide{.color = theme.colorScheme.outlineVariant},
                    .borderRadius = kit::ui::BorderRadius::circular(8)}},
        column(std::move(lines), 4));
  }
  const CustomerCardRecord record;
  const bool history;
  const std::function<void()> edit;
  const std::function<void()> archive;
};

// What CardBody hands to each section. The read is the whole card, passed on to the entry dialog.
// canWrite is the right as it stood when the card was built, good for showing buttons but checked
// again before a dialog opens.
struct RecordsSectionProps {
  CustomerCardScope scope;
  CustomerCardRead read;
  CustomerCardRecordKind kind;
  bool canWrite;
};

class RecordsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit RecordsSection(RecordsSectionProps props) : props(std::move(props)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const RecordsSectionProps props;
};

// Keeps the place in the list: two page cursors and the activity filter. They are part of the
// provider key, so a change through setState rebuilds the section and makes it watch another page.
// CardBody puts the card revision in the section's key, so a new revision starts with a new state,
// on the first page and with no filter.
class CardRecordsSectionState final : public kit::ui::ConsumerState<RecordsSection> {
  const RecordsSectionProps& p() const { return widget().props; }
  // The single place where the provider key is put together. Watching and retrying both use it, so
  // a retry invalidates the very page that is on screen.
  CustomerCardRecordsKey key() const {
    return {.afterId = afterId_,
            .filter = filter_,
            .historyBeforeId = historyBeforeId_,
            .kind = p().kind,
            .scope = p().scope};
  }

  // Opens the entry dialog for adding (no record), editing or archiving. It is a coroutine started
  // from a button with kit::spawn, and it takes the record by value so that its copy lives through
  // the wait.
  kit::Future<void> entryAction(std::optional<CustomerCardRecord> record, bool archive) {
    // Holds the state object while the coroutine is suspended; the section may leave the tree
    // while the dialog is open.
    auto self = retain();
    // The right is read again at the tap, because the button may date from a build before the
    // right was lost.
    if (!ref().read(customerCardCanWriteProvider({.archive = false, .scope = p().scope}))) co_return;
    CustomerCardRecordDialogOptions options{.scope = p().scope,
                                            .read = p().read,
                                            .kind = p().kind,
                                            .record = std::move(record),
                                            .archive = archive};
    // The result of the dialog is awaited but not used: this method starts no reload itself,
    // unlike editCustomer.
    kit::Future<bool> shown = showCustomerCardRecordDialog(context(), std::move(options));
    (void)co_await std::move(shown);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts s = CustomersTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string kindName(customerCardRecordKindName(p().kind));
    const bool history = p().kind == CustomerCardRecordKind::history;
    // Indexed by the numeric value of the kind, so the order must follow the enumerators counted
    // from 0. A reordered or extended enum would mislabel sections or read past the four entries.
    static const char* titles[] = {"customerContacts", "customerAddresses", "customerActivities",
                                   "customerHistory"};
    WidgetList header{make<kit::ui::Expanded>(
        text(std::string(s.text(titles[static_cast<int>(p().kind)])), theme.textTheme.titleMedium))};
    // The history takes no new entries, whatever the right says.
    if (p().canWrite && !history)
      header.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("customer-add-" + kindName), std::string(s.text("customerAddRecord")),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(entryAction(std::nullopt, false)); },
                                  .icon = make<kit::ui::Icon>("add")}));
    WidgetList body{make<kit::ui::Row>(std::move(header))};
    if (p().kind == CustomerCardRecordKind::activity) {
      // The dropdown works with plain strings, so "" stands for no filter. value_or("") maps the
      // unset filter to this item, and onChanged maps it back.
      std::vector<material::DropdownMenuItem<std::string>> items{
          {"", std::string(s.text("customerAllActivities"))}};
      // The same codes in the same order as kCustomerActivityKinds, written out again here. A kind
      // added there also needs an item here and a "customerActivity_" text.
      for (const char* kind : {"note", "call", "meeting", "email_log", "other"})
        items.push_back({kind, std::string(s.text(std::string("customerActivity_") + kind))});
      body.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          kit::ui::Key("customer-activity-filter"),
          material::DropdownOptions<std::string>{.items = std::move(items),
                                                 .value = filter_.value_or(""),
                                                 .onChanged = [this](const std::string& value) {
                                                   setState([&] {
                                                     filter_ = value.empty()
                                                                   ? std::nullopt
                                                                   : std::optional<std::string>(value);
                                                     // A cursor marks a place in the list it came from.
                                                     // With another filter the list is another one, so
                                                     // paging starts over in the same setState and no
                                                     // page is requested with the new filter and the old
                                                     // cursor.
                                                     afterId_.reset();
                                                     historyBeforeId_.reset();
                                                   });
                                                 }}));
    }
    // Watching by key() ties the section to its present page and filter: after a setState the next
    // build asks for the new key and shows that page's own loading or error state.
    const kit::AsyncValue<CustomerCardRecordsPage>& page = ref().watch(customerCardRecordsProvider(key()));
    if (page.isLoading()) {
      body.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (page.hasError() || !page.valueOrNull()) {
      // Also reached without an error when no value is there, which keeps the dereference below
      // valid. The callback calls key() when pressed, not when built.
      body.push_back(
          make<CardReadFailure>([this] { ref().invalidate(customerCardRecordsProvider(key())); }, true));
    } else {
      const CustomerCardRecordsPage& records = *page.valueOrNull();
      // Does not end the branch: an empty page reached through a cursor still gets its button back
      // to the first page.
      if (records.records.empty()) body.push_back(text(std::string(s.text("customerRecordsEmpty"))));
      const bool actions = p().canWrite && !history;
      for (const CustomerCardRecord& record : records.records) {
        // Left empty when the section allows no actions, and RecordTile then shows no buttons.
        std::function<void()> edit, archive;
        if (actions) {
          // Captures a copy of the record. The loop variable refers into the provider's page,
          // which may be replaced before the button is pressed.
          edit = [this, record] { kit::spawn(entryAction(record, false)); };
          archive = [this, record] { kit::spawn(entryAction(record, true)); };
        }
        body.push_back(make<RecordTile>(record, history, std::move(edit), std::move(archive)));
      }
      WidgetList paging;
      // Offered once a cursor is set, so not on the first page. Paging runs forward, and the way
      // back leads to the start: there is no list of earlier cursors.
      if (afterId_ || historyBeforeId_)
        paging.push_back(make<material::TextButton>(std::string(s.text("customerFirstPage")),
                                                    material::ButtonOptions{.onPressed = [this] {
                                                      setState([this] {
                                                        afterId_.reset();
                                                        historyBeforeId_.reset();
                                                      });
                                                    }}));
      // The next cursors are copied into the callback, as the page they come from may be gone by
      // the time it runs. Both are set together, so the key stays consistent for entry lists and
      // for the history without asking which kind this is.
      if (records.hasMore)
        paging.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("customer-next-" + kindName), std::string(s.text("customerNextPage")),
            material::ButtonOptions{
                .onPressed = [this, next = records.nextId, nextHistory = records.nextHistoryId] {
                  setState([&] {
                    afterId_ = next;
                    historyBeforeId_ = nextHistory;
                  });
                }}));
      if (!paging.empty())
        body.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
    }
    return kit::ui::keyed<material::Card>(kit::ui::Key("customer-records-" + kindName),
                                          column(std::move(body), 10),
                                          material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)});
  }

  // Cursor of the entry lists; unset on the first page.
  std::optional<CustomerCardEntryId> afterId_;
  // The matching cursor of the history, reset and advanced together with afterId_.
  std::optional<std::string> historyBeforeId_;
  // The chosen activity kind, unset for all. The dropdown that sets it exists in the activity
  // section alone, so it stays unset in the others.
  std::optional<std::string> filter_;
};

std::unique_ptr<kit::ui::StateBase> RecordsSection::createState() const {
  return std::make_unique<CardRecordsSectionState>();
}

// Joins the sign-in epoch, the snapshot epoch and the customer id into text for widget keys:
// epochs 3 and 7 with customer "c-1" give "3|7|c-1". The organization is not part of it;
// CustomerDetailsPage appends that itself.
std::string scopeKey(const CustomerCardScope& scope) {
  return std::to_string(scope.record.epoch) + "|" + std::to_string(scope.record.snapshot.epoch) + "|" +
         scope.customerId.value();
}

// The card once access is granted. It reads the customer for its scope and lays out the heading,
// buttons, party sections and entry lists. Changes come back through invalidating
// customerCardReadProvider, after which the watch in build brings the new card.
class CardBody final : public kit::ui::ConsumerWidget {
 public:
  explicit CardBody(CustomerCardScope scope) : scope(std::move(scope)) {}

  // Static, with scope and customer by value: the coroutine waits for a dialog, and by then the
  // widget and the lambda that started it may be gone. Its own copies stay valid.
  static kit::Future<void> editCustomer(kit::ui::BuildContext* context, CustomerCardScope scope,
                                        Customer customer) {
    // Fetched before the wait, since the context may no longer be mounted once the dialog closes.
    // After the co_await the container is used and the context is not.
    kit::ProviderContainer& container = kit::ui::providerContainerOf(*context);
    if (!container.read(customerCardCanWriteProvider({.archive = false, .scope = scope}))) co_return;
    kit::Future<bool> shown = showCustomerFormDialog(*context, std::move(customer));
    const bool saved = co_await std::move(shown);
    // Reloads the card after a save; a cancelled dialog leaves the read as it is.
    if (saved) container.invalidate(customerCardReadProvider(scope));
  }

  // Serves both archiving and restoring: the button changes its label and icon with the card's
  // state, and the read passed on carries that state to the dialog. It asks for the archive right,
  // which is separate from the one for editing.
  static kit::Future<void> archiveCustomer(kit::ui::BuildContext* context, CustomerCardScope scope,
                                           CustomerCardRead read) {
    kit::ProviderContainer& container = kit::ui::providerContainerOf(*context);
    if (!container.read(customerCardCanWriteProvider({.archive = true, .scope = scope}))) co_return;
    CustomerCardRecordDialogOptions options{.scope = scope, .read = std::move(read), .relationship = true};
    kit::Future<bool> shown = showCustomerCardRecordDialog(*context, std::move(options));
    (void)co_await std::move(shown);
  }

  WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    const CustomersTexts s = CustomersTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::AsyncValue<CustomerCardRead>& read = ref.watch(customerCardReadProvider(scope));
    // The callbacks below run long after this build, so they hold the container and a copy of the
    // scope instead of the ref and the widget's own member.
    kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
    const CustomerCardScope held = scope;
    if (read.isLoading()) return make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    // Tested before the general failure, because a denial is an error too and would otherwise
    // offer a retry. The text shown is the same as for a card outside the scope.
    if (read.hasError() && isOrganizationOperationAuthorizationDenial(read.error()))
      return kit::ui::keyed<kit::ui::Center>(kit::ui::Key("customer-card-unavailable"),
                                             text(std::string(s.text("customerUnavailable"))));
    if (read.hasError() || !read.valueOrNull())
      return make<kit::ui::Center>(make<CardReadFailure>(
          [container, held] { container->invalidate(customerCardReadProvider(held)); }, false));
    // A copy, not a reference into the provider: the widgets and callbacks below keep working with
    // the card as it was built, even when a reload replaces the value.
    const CustomerCardRead card = *read.valueOrNull();
    // Both rights are watched, so gaining or losing either one rebuilds the card with the right
    // buttons.
    const bool canEdit = ref.watch(customerCardCanWriteProvider({.archive = false, .scope = scope}));
    const bool canArchive = ref.watch(customerCardCanWriteProvider({.archive = true, .scope = scope}));
    kit::ui::BuildContext* ctx = &context;
    auto invalidateCard = [container, held] { container->invalidate(customerCardReadProvider(held)); };

    WidgetList content{text(card.customer.name, theme.textTheme.headlineSmall)};
    if (card.archived) content.push_back(text(std::string(s.text("customerArchived"))));
    if (card.readOnly)
      content.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-card-read-only"),
                                                      std::string(s.text("customerReadOnly"))));
    WidgetList buttons;
    if (canEdit)
      buttons.push_back(kit::ui::keyed<shared::controls::AppButton>(
          kit::ui::Key("customer-card-edit"), std::string(s.text("customerEdit")),
          shared::controls::AppButtonOptions{
              .onPressed = [ctx, held,
                            customer = card.customer] { kit::spawn(editCustomer(ctx, held, customer)); },
              .icon = "edit",
              .variant = shared::controls::AppButtonVariant::secondary}));
    if (canArchive)
      buttons.push_back(kit::ui::keyed<shared::controls::AppButton>(
          kit::ui::Key("customer-card-archive"),
          std::string(s.text(card.archived ? "customerRestore" : "customerArchive")),
          shared::controls::AppButtonOptions{
              .onPressed = [ctx, held, card] { kit::spawn(archiveCustomer(ctx, held, card)); },
              .icon = card.archived ? "unarchive" : "archive",
              .variant = shared::controls::AppButtonVariant::secondary}));
    if (!buttons.empty())
      content.push_back(
          make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    // Stays empty unless the card allows changes to the party and the user may edit. When set, it
    // opens the same dialog as the edit button above.
    std::function<void()> editParty;
    if (card.canEditParty && canEdit)
      editParty = [ctx, held, customer = card.customer] { kit::spawn(editCustomer(ctx, held, customer)); };
    content.push_back(make<parties::PartyCard>(card.party, std::move(editParty)));
    const std::optional<OrganizationId> organization = card.customer.serviceCompanyId;
    // Gets invalidateCard as its callback, so a change made there makes the whole card load again.
    content.push_back(make<parties::PartyRegistryCardSection>(card.party, organization, invalidateCard));
    const bool owner = scope.record.role() == MembershipRole::owner;
    // Shown to an owner, for a person whose profile has no linked account. The check of
    // organization also guards the dereference in the panel options.
    if (card.party.kind == PartyKind::person && !card.party.accountLinked && owner && organization) {
      content.push_back(make<parties::PartyProfileCustodyPanel>(parties::PartyProfileCustodyPanelOptions{
          .party = card.party,
          .organizationId = *organization,
          .readOnly = card.readOnly || card.archived,
          .onChanged = invalidateCard,
          .onDenied = [container, held] {
            // Reports the denial together with the snapshot and epoch this card was opened under,
            // not those current when the callback runs. After a switch of organization or a new
            // sign-in, a late denial is thus still tied to its own scope.
            container->read(customerCardAuthorizationDenialReporterProvider)(
                std::make_exception_ptr(
                    OrganizationOperationAuthorizationDeniedException("Identity link authorization denied")),
                held.record.snapshot, held.record.epoch);
          }}));
    }
    WidgetList relation{text(std::string(s.text("customerPrivateRelation")), theme.textTheme.titleMedium),
                        text(std::string(s.text("customerPrivateRelationHint")), theme.textTheme.bodySmall)};
    // The line is left out when there is no alias.
    if (card.localAlias)
      relation.push_back(text(std::string(s.text("customerLocalAlias")) + ": " + *card.localAlias));
    relation.push_back(
        text(std::string(s.text("customerRevision")) + ": " + decimal(card.revision, s.languageCode())));
    content.push_back(make<material::Card>(column(std::move(relation), 6),
                                           material::CardOptions{.padding = kit::ui::EdgeInsets::all(16)}));
    // Adding the revision gives the sections new keys when it changes, as from "3|7|c-1|12" to
    // "3|7|c-1|13". The framework then drops their old state, and with it cursors and filters that
    // belonged to the earlier card.
    const std::string revisionKey = scopeKey(scope) + "|" + std::to_string(card.revision);
    // This is also the order on the page. Each section gets the same edit right, and the history
    // section ignores it.
    for (CustomerCardRecordKind kind : {CustomerCardRecordKind::contact, CustomerCardRecordKind::address,
                                        CustomerCardRecordKind::activity, CustomerCardRecordKind::history})
      content.push_back(kit::ui::keyed<RecordsSection>(
          kit::ui::Key(revisionKey + "|" + std::string(customerCardRecordKindName(kind))),
          RecordsSectionProps{.scope = scope, .read = card, .kind = kind, .canWrite = canEdit}));
    // The slot needs a fingerprint, and the test also guards the dereference below. Its last
    // argument marks the card as closed to changes when it is archived or read-only.
    if (scope.record.snapshot.fingerprint)
      content.push_back(kit::ui::keyed<CustomerModuleActionSlot>(
          kit::ui::Key(revisionKey + "|contributions"), card.customer, *scope.record.snapshot.fingerprint,
          scope.record.snapshot, scope.record.epoch, card.archived || card.readOnly));
    // The content fills narrow windows and stops growing at 1100, where it stays centred at the
    // top of the scroll view.
    return kit::ui::keyed<kit::ui::SingleChildScrollView>(
        kit::ui::Key("customer-card-content"),
        make<kit::ui::Align>(
            make<kit::ui::ConstrainedBox>(
                kit::ui::BoxConstraints{.maxWidth = 1100},
                make<kit::ui::Padding>(kit::ui::EdgeInsets::all(20), column(std::move(content), 16))),
            kit::ui::Alignment::topCenter()));
  }
  const CustomerCardScope scope;
};

// Hosts the card page inside a dialog and ties it to the context in which the dialog was opened.
// The page compares these stored values with the current ones, so a change of organization or
// sign-in turns an open dialog into the unavailable text.
class CoreDetailsDialogState final : public kit::ui::ConsumerState<CustomerCoreDetailsDialog> {
  void initState() override {
    // Read once and not watched: the values must stay those of the opening, or the comparison in
    // CustomerDetailsPage would compare the current context with itself.
    snapshot_ = ref().read(activeOrganizationContextSnapshotProvider);
    epoch_ = ref().read(sessionAuthEpochProvider);
  }
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts s = CustomersTexts::of(context);
    // Nine tenths of the window height, so a window 800 high gives a dialog of at most 720. The
    // limit also bounds the column, which its Expanded body requires.
    const double height = kit::ui::MediaQuery::of(context).size.height * 0.9;
    kit::ui::BuildContext* ctx = &context;
    WidgetPtr body;
    // The caller's fingerprint must match the context found at opening. If the organization
    // changed between the two, or there is no fingerprint, the customer is not shown at all.
    if (snapshot_.fingerprint && *snapshot_.fingerprint == widget().fingerprint) {
      body = make<CustomerDetailsPage>(CustomerDetailsPageOptions{
          .customer = widget().customer, .embedded = true, .openedSnapshot = snapshot_, .authEpoch = epoch_});
    } else {
      body = kit::ui::keyed<kit::ui::Center>(kit::ui::Key("customer-card-unavailable"),
                                             text(std::string(s.text("customerUnavailable"))));
    }
    WidgetPtr header = make<kit::ui::Row>(WidgetList{
        make<kit::ui::Expanded>(text(std::string(s.text("customerCardTitle")),
                                     material::Theme::of(context).textTheme.titleLarge)),
        make<material::IconButton>(
            "close",
            material::IconButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); },
                                        .tooltip = std::string(s.text("customerClose"))})});
    return make<material::Dialog>(make<kit::ui::ConstrainedBox>(
        kit::ui::BoxConstraints{.maxWidth = 1120, .maxHeight = height},
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(16),
                               make<kit::ui::Column>(WidgetList{header, make<kit::ui::Expanded>(body)}))));
  }
  // The organization context at opening, set in initState and not changed afterwards.
  ActiveOrganizationContextSnapshot snapshot_;
  // The sign-in epoch from the same moment; the page checks it along with the snapshot.
  int epoch_ = 0;
};

}  // namespace

// Decides which of four bodies to show: progress, unavailable, a failure with retry, or the card.
// The providers are watched before any branch, so a change in context, sign-in, module access or
// view right runs the whole decision again, also while the card is open.
WidgetPtr CustomerDetailsPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const CustomersTexts s = CustomersTexts::of(context);
  const std::optional<PlatformContext>& platform = ref.watch(activeOrganizationPlatformContextProvider);
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  const kit::AsyncValue<ModuleAccessDecision>& access =
      ref.watch(currentModuleAccessProvider(customersModuleKey));
  const bool mayView = ref.watch(currentPersonCanPerformProvider(customers::kViewCapability));
  // An id given explicitly goes before the one in the customer. Pages opened by address bring ids,
  // and the core details dialog brings the customer itself.
  const std::optional<OrganizationId> organization =
      options.organizationId
          ? options.organizationId
          : (options.customer ? std::optional<OrganizationId>(options.customer->serviceCompanyId)
                              : std::nullopt);
  const std::optional<CustomerId> customerId =
      options.customerId
          ? options.customerId
          : (options.customer ? std::optional<CustomerId>(options.customer->id) : std::nullopt);
  // The page belongs to the active organization and to one known customer. The last two conditions
  // bind when the caller passed the opening values; without them the current context alone
  // decides.
  const bool scopeHolds = platform.has_value() && organization.has_value() && customerId.has_value() &&
                          snapshot.fingerprint && snapshot.fingerprint->organizationId == *organization &&
                          (!options.openedSnapshot || *options.openedSnapshot == snapshot) &&
                          (!options.authEpoch || *options.authEpoch == epoch);
  WidgetPtr body;
  const ModuleAccessDecision* decision = access.valueOrNull();
  // Progress is shown while the opening context still holds. If the snapshot has changed
  // meanwhile, the next branch says unavailable at once and does not wait for the access answer.
  if (access.isLoading() && (!options.openedSnapshot || *options.openedSnapshot == snapshot)) {
    body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
  } else if (!scopeHolds || !mayView || (!access.hasError() && (!decision || !decision->isAllowed()))) {
    body = kit::ui::keyed<kit::ui::Center>(kit::ui::Key("customer-card-unavailable"),
                                           text(std::string(s.text("customerUnavailable"))));
  } else if (access.hasError()) {
    kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
    body = make<kit::ui::Center>(make<CardReadFailure>(
        [container] { container->invalidate(currentModuleAccessProvider(customersModuleKey)); }, false));
  } else {
    // At this point scopeHolds is true, so the customer id and the organization both have values
    // and may be dereferenced.
    const CustomerCardScope scope{.record = {epoch, snapshot}, .customerId = *customerId};
    // The key changes with the sign-in, the snapshot, the customer or the organization, so a card
    // built for one scope is not carried over into another.
    body = kit::ui::keyed<CardBody>(kit::ui::Key(scopeKey(scope) + "|" + organization->value()), scope);
  }
  // An embedded page returns its body alone; the host, such as the core details dialog, brings its
  // own title and close button.
  if (options.embedded) return body;
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{
          .title = std::string(s.text("customerCardTitle")),
          .leading = kit::ui::SizedBox::ofWidth(
              100, make<shared::controls::AppBackButton>(shared::controls::AppBackButtonOptions{
                       .fallbackLocation = "/customers", .label = std::string(s.text("customerBack"))}))}),
      .body = std::move(body)});
}

// Passes the two ids and nothing else. With no opening snapshot or epoch, the page is checked
// against the context that is active at each build.
WidgetPtr customerDetailsPageAt(std::string_view organizationId, std::string_view customerId) {
  return make<CustomerDetailsPage>(CustomerDetailsPageOptions{
      .organizationId = OrganizationId::from(organizationId), .customerId = CustomerId::from(customerId)});
}

std::unique_ptr<kit::ui::StateBase> CustomerCoreDetailsDialog::createState() const {
  return std::make_unique<CoreDetailsDialogState>();
}

// Reads the controller without watching it, as nothing here depends on its state. The callback
// owns its copy of the controller, so the list can be reloaded after a save even when this widget
// is gone.
WidgetPtr EditCustomerDialog::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  auto controller = ref.read(customerControllerProvider.notifier());
  return make<CustomerFormDialog>(customer, [controller] { return reloadCustomerListAfterSave(controller); });
}

}  // namespace talvaris::customers
