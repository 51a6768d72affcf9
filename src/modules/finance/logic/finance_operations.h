// The inputs the finance screens send to the invoicing provider's operations and the strict readers of
// what the operations answer: period retrieval ("sync"), issue, the PDF, the counterparty pages of the
// draft dialog and the company preview and connect of the connection dialog.
//
//   kit::Json input = financeSyncInput(connection, 2026, 3, "sale", cursor);
//   FinanceSyncOutcome outcome = readFinanceSyncResult(co_await store->providerOperation(...));
//   std::string pdf = readFinancePdf(result);   // "%PDF-..." or kit::FormatError
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/finance/model/finance_records.h"

namespace talvaris::finance {

// The connection's reference, then `year`, `month`, `direction` and, when given, `cursor`.
kit::Json financeSyncInput(const FinanceConnection& connection, int year, int month,
                           std::string_view direction, const std::optional<std::string>& cursor);

struct FinanceSyncOutcome {
  std::int64_t imported = 0;
  std::optional<std::string> nextCursor;  // none: the period has no further part
};
// `imported` an integer of 0 or more, `nextCursor` absent, null or a text; else
// FinanceFailure("unconfirmed").
FinanceSyncOutcome readFinanceSyncResult(const kit::Json& result);

// Both references and `confirmIssue` true.
kit::Json financeIssueInput(const FinanceConnection& connection, const FinanceDocument& document);
// Both references.
kit::Json financePdfInput(const FinanceConnection& connection, const FinanceDocument& document);

inline constexpr std::size_t kFinancePdfBase64Limit = 8388608;
// The bytes of `file` {mimeType "application/pdf", base64}: "Invalid finance record" when `file` is not
// an object, "Invalid finance file" for another type, a non-text or a text above the limit, "Invalid
// finance PDF" for fewer than 5 bytes or bytes not starting "%PDF-" (all kit::FormatError).
std::string readFinancePdf(const kit::Json& result);
// "faktura-" + the document's id + ".pdf", whatever its number.
std::string financePdfFileName(const FinanceDocument& document);

// One choice of the provider (a counterparty of the draft dialog, a company of the connection dialog).
struct FinanceChoice {
  std::string id;
  std::string name;
  friend bool operator==(const FinanceChoice&, const FinanceChoice&) = default;
};

// The held counterparties with a new page appended (ids already held skipped, arrival order kept) and the
// page's cursor. `counterparties` not a list: "Invalid counterparties"; an element not an object: "Invalid
// finance record"; one without text `id` (not blank) and `name`, or a cursor neither absent, null nor a text:
// "Invalid counterparties" (kit::FormatError). The held list is never changed by a refused page.
struct FinanceCounterpartyPage {
  std::vector<FinanceChoice> counterparties;
  std::optional<std::string> nextCursor;
};
FinanceCounterpartyPage mergeFinanceCounterparties(const std::vector<FinanceChoice>& held,
                                                   const kit::Json& result);

// The company preview's `companies`: not a list "Invalid company list", an element not an object
// "Invalid finance record", one without text `id` (not blank) and `name` "Invalid company list".
std::vector<FinanceChoice> readFinanceCompanies(const kit::Json& result);

// What the connection dialog holds, as typed.
struct FinanceConnectionForm {
  FinanceConnectionProvider provider = FinanceConnectionProvider::saldeo;
  std::string username;
  std::string account;
  std::string token;
  std::string environment = "production";
};
// Whether the preview (or, with a chosen company, the connect) may be sent: a token, and the username
// (SaldeoSMART) or the account name (Fakturownia), each not blank after trimming.
bool financeConnectionFormReady(const FinanceConnectionForm& form);
// {provider, environment ("production" for Fakturownia), account (the Saldeo username or the Fakturownia
// account), username ("" for Fakturownia), apiToken}, all trimmed, then `companyId` when given.
kit::Json financeConnectionInput(const FinanceConnectionForm& form,
                                 const std::optional<std::string>& companyId);

}  // namespace talvaris::finance
