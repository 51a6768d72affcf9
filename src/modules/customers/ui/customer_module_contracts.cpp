// The customer card's contribution contracts: checks at construction, the registry's order and the
// records page reader.
#include "src/modules/customers/ui/customer_module_contracts.h"

#include <algorithm>
#include <map>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/time/date_time.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_registry.h"

namespace talvaris::customers {

namespace {

// Guards the two ways contributions reach the customer card. Declarations (actions and records
// specs) are checked when they are constructed and refused with KernelArgumentError, after which
// the registry rejects repeated keys and unknown modules and fixes the display order. Replies from
// a module are read by parse, which checks the envelope, then each row, then the cursor, and
// throws FormatError at the first mismatch, so a caller gets a complete page or none.
bool isLowerAlpha(char c) {
  return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// ^[a-z][a-z0-9_]*$
bool isSnakeWord(std::string_view text) {
  // The emptiness test must come first, as front() on an empty text is undefined. The plain range
  // checks ignore the locale and refuse the bytes of non-ASCII letters.
  if (text.empty() || !isLowerAlpha(text.front())) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return isLowerAlpha(c) || isDigit(c) || c == '_'; });
}

// A module key, one dot, an action.
bool isCapabilityKey(const std::string& text) {
  // Splitting at the first dot is enough to allow only one: in "a.b.c" the rest is "b.c", and the
  // second dot fails the word check. ".x" and "x." fail because one half is empty.
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) return false;
  return isSnakeWord(std::string_view(text).substr(0, dot)) &&
         isSnakeWord(std::string_view(text).substr(dot + 1));
}

// ^[a-z][A-Za-z0-9_]*$
bool isTextKey(const std::string& text) {
  if (text.empty() || !isLowerAlpha(text.front())) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return isLowerAlpha(c) || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '_';
  });
}

bool isBlank(const std::string& text) {
  return kit::text::trim(text).empty();
}

// The three throwing helpers are noreturn, so the code after a check in parse can rely on the
// pointer being present and of the right type.
[[noreturn]] void invalidProjection() {
  throw kit::FormatError("Invalid module records projection");
}
[[noreturn]] void invalidRecord() {
  throw kit::FormatError("Invalid module record");
}
[[noreturn]] void invalidCursor() {
  throw kit::FormatError("Invalid module records cursor");
}

// Parses only to see whether it works and drops the result. A missing field arrives as null and
// counts as invalid.
bool isDateTimeText(const kit::Json* value) {
  if (value == nullptr || !value->isString()) return false;
  try {
    (void)kit::parseIso8601(value->asString());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool isTextEqual(const kit::Json* value, const std::string& expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

}  // namespace

CustomerModuleAction::CustomerModuleAction(CustomerModuleActionOptions options)
    : options_(std::move(options)) {
  // An absent capability is accepted; only one that is given must have the right form.
  auto badCapability = [](const std::optional<std::string>& key) { return key && !isCapabilityKey(*key); };
  // Drops repeated roles but keeps the order of first mention: owner, member, owner becomes owner,
  // member.
  std::vector<MembershipRole> roles;
  for (const MembershipRole role : options_.allowedRoleKeys) {
    if (std::find(roles.begin(), roles.end(), role) == roles.end()) roles.push_back(role);
  }
  const bool foreignRole = std::any_of(roles.begin(), roles.end(),
                                       [](MembershipRole role) { return !isOrganizationStaffRole(role); });
  // An action must do something, by opening or by building a section, and must name at least one
  // role. An empty role list is refused here instead of being read as nobody or everybody.
  if ((!options_.open && !options_.sectionBuilder) || badCapability(options_.requiredReadCapability) ||
      badCapability(options_.requiredActionCapability) || roles.empty() || foreignRole) {
    throw KernelArgumentError("", "", "Invalid customer contribution");
  }
  options_.allowedRoleKeys = std::move(roles);
  if (!isTextKey(options_.displayNameKey)) {
    throw KernelArgumentError("displayNameKey", options_.displayNameKey,
                              "displayNameKey must match the format of text keys (^[a-z][A-Za-z0-9_]*$)");
  }
  if (!isLowerSnakeKey(options_.iconKey))
    throw KernelArgumentError("iconKey", options_.iconKey, "iconKey must match ^[a-z0-9_]+$");
  // Zero is allowed; only negative positions are refused.
  if (options_.sortOrder < 0) {
    throw KernelArgumentError("sortOrder", std::to_string(options_.sortOrder),
                              "sortOrder cannot be negative");
  }
}

CustomerModuleActionRegistry::CustomerModuleActionRegistry(
    std::vector<std::shared_ptr<const CustomerModuleAction>> actions, const ModuleRegistry& modules)
    : actions_(validateAndFreeze(std::move(actions), modules)) {}

// Works on its own copy of the list and uses the modules only during the call. Entries must not be
// null, since each is dereferenced at once.
std::vector<std::shared_ptr<const CustomerModuleAction>> CustomerModuleActionRegistry::validateAndFreeze(
    std::vector<std::shared_ptr<const CustomerModuleAction>> actions, const ModuleRegistry& modules) {
  std::map<std::string, std::shared_ptr<const CustomerModuleAction>> byKey;
  for (const auto& action : actions) {
    const std::string& key = action->key().value();
    if (byKey.contains(key))
      throw KernelArgumentError("actions", key, "duplicate CustomerModuleActionKey in the registry");
    // Refused at construction, so an action cannot sit in the registry waiting for a module that
    // the registry of modules does not know.
    if (!modules.contains(action->requiredModuleKey())) {
      throw KernelArgumentError("requiredModuleKey", action->requiredModuleKey().value(),
                                "the action " + key + " names a module missing from the ModuleRegistry");
    }
    byKey.emplace(key, action);
  }
  // Ties in sortOrder are settled by key, and keys are unique by now, so the order does not depend
  // on how the actions were passed in: b at 100, z at 50 and a at 100 come out as z, a, b.
  std::stable_sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->key().value() < b->key().value();
  });
  return actions;
}

CustomerModuleRecordsSpec::CustomerModuleRecordsSpec(CustomerModuleRecordsSpecOptions options)
    : options_(std::move(options)) {
  // An empty status text is refused, but an empty set of statuses is not; with such a set only
  // rows with a null status pass parse.
  const bool emptyStatus = std::any_of(options_.allowedStatuses.begin(), options_.allowedStatuses.end(),
                                       [](const std::string& status) { return status.empty(); });
  if (isBlank(options_.requiredReadCapability) || isBlank(options_.titleKey) || emptyStatus)
    throw KernelArgumentError("", "", "Invalid module records declaration");
}

const std::set<MembershipRole>& CustomerModuleRecordsSpec::allowedRoleKeys() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::set<MembershipRole> roles{MembershipRole::owner, MembershipRole::member};
  return roles;
}

CustomerModuleRecordPage CustomerModuleRecordsSpec::parse(const kit::Json& reply,
                                                          const CustomerRef& customer) const {
  if (!reply.isObject()) invalidProjection();
  const kit::Json* version = reply.find("schemaVersion");
  // Compared as a number, so 1 and 1.0 both pass while the text "1" does not.
  if (version == nullptr || !version->isNumber() || version->asDouble() != 1.0) invalidProjection();
  // The reply must name the module, organization and customer that were asked for; otherwise
  // another customer's records could appear on this card.
  if (!isTextEqual(reply.find("sourceModule"), options_.sourceModule.value()) ||
      !isTextEqual(reply.find("organizationId"), customer.organizationId().value()) ||
      !isTextEqual(reply.find("customerId"), customer.customerId().value())) {
    invalidProjection();
  }
  const kit::Json* records = reply.find("records");
  const kit::Json* hasMore = reply.find("hasMore");
  // Fifty rows are accepted; the fifty-first makes the whole reply invalid instead of being cut
  // off.
  if (records == nullptr || !records->isArray() || records->size() > 50) invalidProjection();
  // observedAt is required and must parse, though the page does not carry it.
  if (hasMore == nullptr || !hasMore->isBool() || !isDateTimeText(reply.find("observedAt")))
    invalidProjection();

  CustomerModuleRecordPage page;
  std::set<std::string> seen;
  for (const kit::Json& row : records->elements()) {
    if (!row.isObject()) invalidRecord();
    const kit::Json* id = row.find("id");
    const kit::Json* source = row.find("sourceRecordId");
    const kit::Json* title = row.find("title");
    const kit::Json* updatedAt = row.find("updatedAt");
    const kit::Json* subtitle = row.find("subtitle");
    const kit::Json* eventId = row.find("eventId");
    const kit::Json* status = row.find("status");
    if (id == nullptr || !id->isString() || kit::text::trim(id->asString()).empty()) invalidRecord();
    if (source == nullptr || !source->isString() || kit::text::trim(source->asString()).empty())
      invalidRecord();
    // An empty title passes as long as it is a string, unlike the two ids, which may not be blank.
    // Checking updatedAt here lets the conversion further down rely on it.
    if (title == nullptr || !title->isString() || !isDateTimeText(updatedAt)) invalidRecord();
    // For the subtitle, a missing key and a null mean the same and leave the field unset. eventId
    // follows that rule too but must not be blank when given.
    if (subtitle != nullptr && !subtitle->isNull() && !subtitle->isString()) invalidRecord();
    if (eventId != nullptr && !eventId->isNull() &&
        (!eventId->isString() || kit::text::trim(eventId->asString()).empty())) {
      invalidRecord();
    }
    // Stricter than the optional fields: the key itself must be present, and null is the way to
    // say there is no status.
    if (status == nullptr) invalidRecord();
    if (!status->isNull() &&
        (!status->isString() || !options_.allowedStatuses.contains(std::string(status->asString()))))
      invalidRecord();
    // insert reports false for an id already seen, and one duplicate rejects the whole page. Ids
    // are compared as sent, untrimmed.
    if (!seen.insert(std::string(id->asString())).second) invalidRecord();
    CustomerModuleRecord record;
    record.id = std::string(id->asString());
    record.sourceRecordId = std::string(source->asString());
    record.title = std::string(title->asString());
    if (subtitle != nullptr && subtitle->isString()) record.subtitle = std::string(subtitle->asString());
    if (status->isString()) record.status = std::string(status->asString());
    if (eventId != nullptr && eventId->isString()) record.eventId = std::string(eventId->asString());
    record.updatedAt = kit::parseIso8601(updatedAt->asString());
    page.records.push_back(std::move(record));
  }
  const kit::Json* nextId = reply.find("nextId");
  if (nextId != nullptr && !nextId->isNull() && !nextId->isString()) invalidCursor();
  if (nextId != nullptr && nextId->isString()) page.nextId = std::string(nextId->asString());
  page.hasMore = hasMore->asBool();
  // More pages are believed only if the cursor is the id of the last row: rows r-1 and r-2 need
  // nextId "r-2". A missing nextId compares unequal and fails too, and the emptiness test protects
  // back(). Without more pages, nextId is kept but not compared.
  if (page.hasMore && (page.records.empty() || page.nextId != page.records.back().id)) invalidCursor();
  return page;
}

const kit::Provider<std::shared_ptr<const CustomerModuleActionRegistry>>
    customerModuleActionRegistryProvider =
        kit::Provider<std::shared_ptr<const CustomerModuleActionRegistry>>([](kit::Ref&) {
          // Built with no actions passed in, so contributions have to come from an override of
          // this provider.
          return std::make_shared<const CustomerModuleActionRegistry>();
        }).named("customerModuleActionRegistryProvider");

}  // namespace talvaris::customers
