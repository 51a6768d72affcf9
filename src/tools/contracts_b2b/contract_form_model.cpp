// The classic contract form's draft content and save request.
#include "src/tools/contracts_b2b/contract_form_model.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/whole_number.h"
#include "src/core/request_ids.h"
#include "src/tools/contracts_b2b/contract_executor.h"

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;

std::string trimmed(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// Null and every other non-text value become an empty field. For optional fields such as contact,
// noneIfEmpty turns that empty field back into null on saving.
std::string formText(const Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

// An optional sign and at most 15 digits.
std::int64_t wholeNumber(const std::string& text) {
  // A text that does not fit throws and so stops the save before a request is built. A sign is
  // accepted, so "-3" gives -3: this function sets no lower bound.
  const std::optional<std::int64_t> value = kit::text::typedSignedWholeNumber(text, 15);
  if (!value) throw kit::FormatError("contract form: not a whole number");
  return *value;
}

// Trims before the test, so a field holding only spaces also counts as empty and is stored as
// null.
Json noneIfEmpty(const std::string& text) {
  const std::string value = trimmed(text);
  return value.empty() ? Json() : Json(value);
}

// Turns a multi-line field into an array of trimmed lines without blank ones. With "A\n\n B " the
// ranges are 0 to 1, 2 to 2 and 3 to 6, which give "A", a dropped blank and "B"; start then
// becomes 7, past the size of 6, and the loop ends. An empty text gives an empty array.
Json linesOf(const std::string& text) {
  kit::JsonArrayBuilder out;
  std::size_t start = 0;
  while (start <= text.size()) {
    // After the last line break find returns npos, the largest value, so min picks the end of the
    // text. Without it end + 1 would wrap to 0 and the loop would start over.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = trimmed(text.substr(start, end - start));
    if (!line.empty()) out.push(line);
    start = end + 1;
  }
  return std::move(out).build();
}

// The counterpart of linesOf: ["A", "B"] becomes "A\nB". The separator depends on the text so far,
// so empty lines at the start leave no break.
std::string joined(const Json& lines) {
  std::string out;
  for (const Json& line : lines.elements()) {
    if (!out.empty()) out += '\n';
    out += formText(line);
  }
  return out;
}

// The fallback fills the field when the stored value is not a usable integer, so the form shows a
// number that wholeNumber can read back.
std::string numberText(const Json& value, const char* fallback) {
  const std::optional<std::int64_t> number = kit::json::intIfWithin(value);
  return number ? std::to_string(*number) : std::string(fallback);
}

}  // namespace

// Fills the form from a stored draft, or from the defaults of ContractFormValues when there is
// none. Values of an unexpected type mostly turn into empty fields, but a stored canonicalImport
// is parsed and can throw.
ContractFormValues ContractFormValues::of(const std::optional<ContractDraft>& draft) {
  ContractFormValues values;
  if (!draft) {
    // The form starts with one blank service row. contractFormContent does not filter rows, so a
    // row left blank is sent with empty texts.
    values.services.emplace_back();
    return values;
  }
  const Json& d = draft->json();
  for (std::size_t i = 0; i < kContractRoles.size(); ++i) {
    const Json& p = d["parties"][kContractRoles[i]];
    // Parties are paired with roles by index alone, here and in contractFormContent, so both must
    // walk kContractRoles in the same order.
    ContractFormParty& party = values.parties[i];
    // A missing kind keeps the default of ContractFormParty, where the text fields below would
    // become empty.
    if (p["kind"].isString()) party.kind = formText(p["kind"]);
    party.partyId = p["partyId"].isString() ? p["partyId"] : Json();
    if (p["canonicalImport"].isObject()) party.imported = ContractIdentityImport::parse(p["canonicalImport"]);
    party.displayName = formText(p["displayName"]);
    party.registrationIdentifier = formText(p["registrationIdentifier"]);
    party.contact = formText(p["contact"]);
    party.addressLines = joined(p["addressLines"]);
  }
  for (const Json& service : d["services"].elements())
    values.services.emplace_back(formText(service["description"]), formText(service["deliverable"]));
  if (values.services.empty()) values.services.emplace_back();
  const Json& term = d["term"];
  // Only a literal true sets the flag; null or a missing value reads as false. The two options
  // below follow the same rule.
  values.indefinite = term["indefinite"] == Json(true);
  values.startDate = formText(term["startDate"]);
  values.endDate = formText(term["endDate"]);
  const Json& money = d["remuneration"];
  values.amountDecimal = formText(money["amountDecimal"]);
  values.currency = formText(money["currency"]);
  values.taxFacts = formText(money["taxFacts"]);
  values.paymentMethod = formText(money["paymentMethod"]);
  values.paymentDays = numberText(money["paymentDays"], "14");
  values.criterion = formText(d["acceptance"]["criterion"]);
  values.acceptanceDays = numberText(d["acceptance"]["days"], "7");
  values.confidentiality = d["options"]["confidentiality"] == Json(true);
  values.termination = d["options"]["termination"] == Json(true);
  values.notes = formText(d["notes"]);
  return values;
}

// Builds only the part of a draft that the form can edit, so it has no id, revision or history. It
// throws FormatError when one of the day fields is not a whole number.
Json contractFormContent(const ContractFormValues& values) {
  kit::JsonObjectBuilder parties;
  for (std::size_t i = 0; i < kContractRoles.size(); ++i) {
    const ContractFormParty& p = values.parties[i];
    kit::JsonObjectBuilder party;
    party.set("kind", p.kind);
    // An imported identity takes precedence over the party id kept from the stored draft.
    party.set("partyId", p.imported ? Json(p.imported->identity().partyId()) : p.partyId);
    // Without an import the key is left out entirely, while the other optional fields are written
    // as null.
    if (p.imported) party.set("canonicalImport", p.imported->canonicalImport());
    party.set("displayName", trimmed(p.displayName))
        .set("addressLines", linesOf(p.addressLines))
        .set("registrationIdentifier", noneIfEmpty(p.registrationIdentifier))
        .set("contact", noneIfEmpty(p.contact));
    parties.set(kContractRoles[i], party.build());
  }
  kit::JsonArrayBuilder services;
  for (const auto& [description, deliverable] : values.services)
    services.push(Json{{"description", trimmed(description)}, {"deliverable", trimmed(deliverable)}});
  std::string amount = trimmed(values.amountDecimal);
  // Accepts a decimal comma: "1250,50" is stored as "1250.50".
  std::replace(amount.begin(), amount.end(), ',', '.');
  std::string currency = trimmed(values.currency);
  // Converts only the letters a to z, so "pln" becomes "PLN" whatever the locale, and the bytes of
  // other characters stay as they are.
  std::transform(currency.begin(), currency.end(), currency.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  // For an indefinite term the end date is written as null even if the field still holds a typed
  // one.
  return kit::JsonObjectBuilder()
      .set("template", builtInContractTemplate())
      .set("parties", parties.build())
      .set("services", std::move(services).build())
      .set("term", Json{{"startDate", trimmed(values.startDate)},
                        {"endDate", values.indefinite ? Json() : Json(trimmed(values.endDate))},
                        {"indefinite", values.indefinite}})
      .set("remuneration", Json{{"amountDecimal", amount},
                                {"currency", currency},
                                {"taxFacts", trimmed(values.taxFacts)},
                                {"paymentDays", wholeNumber(values.paymentDays)},
                                {"paymentMethod", trimmed(values.paymentMethod)}})
      .set("acceptance",
           Json{{"days", wholeNumber(values.acceptanceDays)}, {"criterion", trimmed(values.criterion)}})
      .set("options", Json{{"confidentiality", values.confidentiality}, {"termination", values.termination}})
      .set("notes", trimmed(values.notes))
      .build();
}

// Validates the form as a complete draft, then builds one of two requests: createDraft when
// nothing is stored yet, applyChanges otherwise.
Json contractFormRequest(const ContractFormValues& values, const std::optional<ContractDraft>& draft,
                         const std::optional<Json>& draftRef) {
  const Json content = contractFormContent(values);
  const Json* stored = draft ? &draft->json() : nullptr;
  // This full draft exists only for the check and is never sent. The id generated for a new draft
  // is discarded with it: createDraft sends the bare content, so its envelope carries a null
  // documentId and revision 0.
  const Json checked = kit::JsonObjectBuilder(content)
                           .set("schemaId", "talvaris.contract_draft")
                           .set("schemaVersion", 1)
                           .set("draftId", stored ? (*stored)["draftId"] : Json(newOperationRequestId()))
                           .set("revision", stored ? (*stored)["revision"] : Json(0))
                           .set("parentRevision", stored ? (*stored)["parentRevision"] : Json())
                           .set("history", stored ? (*stored)["history"] : Json::array())
                           .build();
  try {
    (void)ContractDraft::parse(checked);
  } catch (const std::exception& refused) {
    // Every refusal leaves as a FormatError that keeps the parser's reason. Errors from the day
    // fields arise earlier, outside this try, and so do not get the prefix twice.
    throw kit::FormatError(std::string("contract form: ") + refused.what());
  }
  if (!stored) return contractRequest("createDraft", Json{{"draft", content}});
  // Holds every section of the form, edited or not, except the template, so a stored draft's
  // template is not among the changes.
  kit::JsonObjectBuilder changes;
  for (const kit::JsonMember& member : content.members()) {
    if (member.key != "template") changes.set(member.key, member.value);
  }
  kit::JsonObjectBuilder payload;
  // The stored draft goes along unmodified, and contractRequest reads the envelope's documentId
  // and expectedRevision from it. A draft at revision 4 is thus sent with expectedRevision 4.
  payload.set("draft", *stored).set("changes", changes.build());
  if (draftRef) payload.set("draftRef", *draftRef);
  return contractRequest("applyChanges", payload.build());
}

// Gives an identifier only when the card has exactly one. With none or several the result is
// empty, so no arbitrary choice is made among them.
std::string contractImportIdentifier(const ContractIdentity& card) {
  const std::vector<std::string> identifiers = card.identifiers();
  return identifiers.size() == 1 ? identifiers.front() : std::string();
}

}  // namespace talvaris::contracts_b2b
