// The provider operations' inputs and the readers of their results.
#include "src/modules/finance/logic/finance_operations.h"

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"

namespace talvaris::finance {
namespace {

// Turns finance records and the connection form into the JSON sent to the provider, and turns the
// replies back into plain values. Document operations merge the references of the connection and
// the document, while the readers check each shape before using it and throw at the first broken
// piece, so a caller gets a complete value or an exception. A sync reply fails with
// FinanceFailure, the other replies with kit::FormatError. Nothing is remembered between calls:
// the caller passes the cursor of one reply into the next request.
kit::JsonObjectBuilder referencesOf(const FinanceConnection& connection, const FinanceDocument& document) {
  kit::JsonObjectBuilder input(connection.operationRef());
  // Held in a local so that the object outlives the walk over its members.
  const kit::Json documentRef = document.operationRef();
  for (const kit::JsonMember& member : documentRef.members()) input.set(member.key, member.value);
  return input;
}

// Returns nothing instead of throwing, so that each caller can refuse with its own message. The
// caller must already have checked that the element is an object.
std::optional<FinanceChoice> choiceOf(const kit::Json& element) {
  const kit::Json* id = element.find("id");
  const kit::Json* name = element.find("name");
  // The provider's id goes back to it as sent; a blank one names nothing.
  if (!id || !id->isString() || kit::text::trim(id->asString()).empty() || !name || !name->isString())
    return std::nullopt;
  return FinanceChoice{std::string(id->asString()), std::string(name->asString())};
}

}  // namespace

kit::Json financeSyncInput(const FinanceConnection& connection, int year, int month,
                           std::string_view direction, const std::optional<std::string>& cursor) {
  kit::JsonObjectBuilder input(connection.operationRef());
  input.set("year", year).set("month", month).set("direction", std::string(direction));
  // Left out rather than sent as null: the first request of a period has no cursor key, a later
  // one carries the nextCursor of the reply before it.
  if (cursor) input.set("cursor", *cursor);
  return input.build();
}

FinanceSyncOutcome readFinanceSyncResult(const kit::Json& result) {
  // Throwing from the callback ends the read for whatever fault requiredInt finds in the count, be
  // it missing, a text, -1 or 9223372036854775808, which is one past the 64-bit range.
  const kit::json::Refuse unconfirmed = [](std::string_view, kit::json::Broken) {
    throw FinanceFailure("unconfirmed");
  };
  // The last argument is the smallest count accepted. This read comes first because it also
  // refuses a reply that is not an object, before find is called on it.
  FinanceSyncOutcome outcome{.imported = kit::json::requiredInt(result, "imported", unconfirmed, 0)};
  if (const kit::Json* cursor = result.find("nextCursor"); cursor && !cursor->isNull()) {
    if (!cursor->isString()) throw FinanceFailure("unconfirmed");
    outcome.nextCursor = std::string(cursor->asString());
  }
  return outcome;
}

kit::Json financeIssueInput(const FinanceConnection& connection, const FinanceDocument& document) {
  return referencesOf(connection, document).set("confirmIssue", true).build();
}

kit::Json financePdfInput(const FinanceConnection& connection, const FinanceDocument& document) {
  return referencesOf(connection, document).build();
}

std::string readFinancePdf(const kit::Json& result) {
  const kit::Json* file = result.isObject() ? result.find("file") : nullptr;
  if (!file || !file->isObject()) throw kit::FormatError("Invalid finance record");
  const kit::Json* mime = file->find("mimeType");
  const kit::Json* base64 = file->find("base64");
  // The limit applies to the encoded text and is tested before decoding, so an oversized reply is
  // never decoded. A text of exactly 8388608 characters passes and gives at most 6291456 bytes.
  if (!mime || !mime->isString() || mime->asString() != "application/pdf" || !base64 || !base64->isString() ||
      base64->asString().size() > kFinancePdfBase64Limit)
    throw kit::FormatError("Invalid finance file");
  std::string bytes;
  try {
    bytes = kit::base64Decode(base64->asString());
  } catch (const kit::FormatError&) {
    throw kit::FormatError("Invalid finance PDF");
  }
  // Only the start counts: "%PDF-" alone passes, "<html>%PDF-" does not.
  if (bytes.size() < 5 || bytes.compare(0, 5, "%PDF-") != 0) throw kit::FormatError("Invalid finance PDF");
  return bytes;
}

std::string financePdfFileName(const FinanceDocument& document) {
  return "faktura-" + document.id().value() + ".pdf";
}

FinanceCounterpartyPage mergeFinanceCounterparties(const std::vector<FinanceChoice>& held,
                                                   const kit::Json& result) {
  const kit::Json* list = result.isObject() ? result.find("counterparties") : nullptr;
  if (!list || !list->isArray()) throw kit::FormatError("Invalid counterparties");
  // Works on a copy, so a throw halfway through the page loses only the copy.
  FinanceCounterpartyPage page{.counterparties = held};
  for (const kit::Json& element : list->elements()) {
    if (!element.isObject()) throw kit::FormatError("Invalid finance record");
    std::optional<FinanceChoice> choice = choiceOf(element);
    if (!choice) throw kit::FormatError("Invalid counterparties");
    bool known = false;
    // The search also covers rows just added from this page, so an id sent twice in one page is
    // kept once. The first name wins: with "2" held as "Beta", a later "Beta bis" is dropped.
    for (const FinanceChoice& existing : page.counterparties) known = known || existing.id == choice->id;
    if (!known) page.counterparties.push_back(std::move(*choice));
  }
  if (const kit::Json* cursor = result.find("nextCursor"); cursor && !cursor->isNull()) {
    if (!cursor->isString()) throw kit::FormatError("Invalid counterparties");
    page.nextCursor = std::string(cursor->asString());
  }
  return page;
}

std::vector<FinanceChoice> readFinanceCompanies(const kit::Json& result) {
  const kit::Json* list = result.isObject() ? result.find("companies") : nullptr;
  if (!list || !list->isArray()) throw kit::FormatError("Invalid company list");
  std::vector<FinanceChoice> companies;
  for (const kit::Json& element : list->elements()) {
    if (!element.isObject()) throw kit::FormatError("Invalid finance record");
    std::optional<FinanceChoice> choice = choiceOf(element);
    if (!choice) throw kit::FormatError("Invalid company list");
    // Unlike the counterparties, a repeated id is not filtered out here.
    companies.push_back(std::move(*choice));
  }
  return companies;
}

bool financeConnectionFormReady(const FinanceConnectionForm& form) {
  if (kit::text::isBlank(form.token)) return false;
  return form.provider == FinanceConnectionProvider::saldeo ? !kit::text::isBlank(form.username)
                                                            : !kit::text::isBlank(form.account);
}

kit::Json financeConnectionInput(const FinanceConnectionForm& form,
                                 const std::optional<std::string>& companyId) {
  const bool saldeo = form.provider == FinanceConnectionProvider::saldeo;
  kit::JsonObjectBuilder input;
  // Nothing is checked here, so callers test financeConnectionFormReady first; a blank field would
  // go out as an empty text. A Saldeo username " jan " is sent as "jan" in both account and
  // username. A Fakturownia form holding environment "test" still sends "production".
  input.set("provider", std::string(providerKey(form.provider)))
      .set("environment", saldeo ? form.environment : std::string("production"))
      .set("account", std::string(kit::text::trim(saldeo ? form.username : form.account)))
      .set("username", saldeo ? std::string(kit::text::trim(form.username)) : std::string())
      .set("apiToken", std::string(kit::text::trim(form.token)));
  if (companyId) input.set("companyId", *companyId);
  return input.build();
}

}  // namespace talvaris::finance
