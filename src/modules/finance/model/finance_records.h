// The finance records as the backend sends them: FinanceDocument (one document held with an invoicing
// provider) and FinanceConnection (one provider connection), each built only by its strict reader and
// keeping the validated object whole; FinanceTarget (what documents are linked to), the providers a new
// connection can be made to, the failure and one page of documents.
//
//   auto document = talvaris::finance::FinanceDocument::fromJson(reply);   // "Invalid finance document" ...
//   if (connection.supports("pdf")) offerPdf(document.operationRef());
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/money.h"
#include "src/core/ids.h"
#include "src/modules/costs/model/cost_ids.h"
#include "src/modules/finance/model/finance_ids.h"

namespace talvaris::finance {

namespace finance_contract {
// The object itself (an immutable shared value; change a copy through kit::JsonObjectBuilder); any other
// value: kit::FormatError "Invalid finance record".
kit::Json financeObject(const kit::Json& value);
}  // namespace finance_contract

// kit::FormatError "Invalid finance identity" unless the value is a finance UUID text (version 1-8, variant
// 8/9/a/b, letter case ignored).
void requireFinanceId(const kit::Json& value);
// The id of such a text, as given.
template <class Id>
Id financeId(const kit::Json& value) {
  requireFinanceId(value);
  return Id::require(value.asString());
}

// A document's amount on screen: the language's currency pattern with the ISO code ("10 633,35 PLN").
inline constexpr kit::intl::AmountFormat kFinanceAmountShown{.currency = kit::intl::AmountCurrency::code};

class FinanceDocument {
 public:
  // The first broken rule decides the message: "Invalid finance record", "Invalid finance identity",
  // "Invalid finance document", "Unexpected finance field", "Invalid finance amount", "Invalid PartyRef"
  // (all kit::FormatError). Nothing is repaired.
  static FinanceDocument fromJson(const kit::Json& json);

  FinanceDocumentId id() const;
  OrganizationId organizationId() const;
  FinanceConnectionId connectionId() const;
  std::int64_t revision() const;
  // "draft", "issuing", "issued", "uncertain" or "archived".
  std::string state() const;
  // "sale" or "purchase".
  std::string direction() const;
  std::optional<std::string> number() const;
  std::string currency() const;
  // The amounts as received ("12.50"), none when not known.
  std::optional<std::string> gross() const;
  std::optional<std::string> net() const;
  std::optional<std::string> paid() const;
  // Those amounts in the document's currency, rounded half up to its digits; none when not known or
  // past 38 digits.
  std::optional<kit::Money> grossAmount() const;
  std::optional<kit::Money> paidAmount() const;
  // Whether the provider holds the document (its PDF can be asked for).
  bool hasExternalId() const;
  kit::Json fields() const;
  // {"documentId", "expectedDocumentRevision"}.
  kit::Json operationRef() const;
  // The whole object as received.
  const kit::Json& json() const { return json_; }

 private:
  explicit FinanceDocument(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

class FinanceConnection {
 public:
  // "Invalid finance record", "Invalid finance identity" or "Invalid finance connection"
  // (kit::FormatError).
  static FinanceConnection fromJson(const kit::Json& json);

  FinanceConnectionId id() const;
  OrganizationId organizationId() const;
  std::int64_t revision() const;
  std::string provider() const;
  // "test" or "production".
  std::string environment() const;
  std::string account() const;
  std::string companyId() const;
  std::string companyName() const;
  bool active() const;
  // Only the boolean true counts.
  bool supports(std::string_view capability) const;
  // {"connectionId", "expectedConnectionRevision"}.
  kit::Json operationRef() const;
  const kit::Json& json() const { return json_; }

 private:
  explicit FinanceConnection(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

// The target types in use: the module keys of the objects that carry a finance section.
inline constexpr std::string_view kFinanceTargetProject = "projects";
inline constexpr std::string_view kFinanceTargetWorkOrder = "machine_service_work_orders";
inline constexpr std::string_view kFinanceTargetCost = "costs";

// What documents are linked to: a project, a work order or a cost, by its typed id.
struct FinanceTarget {
  std::variant<ProjectId, WorkOrderId, costs::CostId> id;

  // The kind's wire name: kFinanceTargetProject, kFinanceTargetWorkOrder or kFinanceTargetCost.
  std::string_view targetType() const;
  const std::string& targetId() const;
  // {"targetType", "targetId"}.
  kit::Json toJson() const;
  friend bool operator==(const FinanceTarget&, const FinanceTarget&) = default;
};

enum class FinanceConnectionProvider { saldeo, fakturownia };

// In the order offered: saldeo, fakturownia.
std::span<const FinanceConnectionProvider> financeConnectionProviders();
// "saldeo", "fakturownia": sent as `provider` when connecting.
std::string_view providerKey(FinanceConnectionProvider provider);
// "SaldeoSMART", "Fakturownia".
std::string_view providerLabel(FinanceConnectionProvider provider);
// "FinanceConnectionProvider.saldeo" ...
std::string toString(FinanceConnectionProvider provider);

// The module's failure: "denied", "conflict", "invalid", "rateLimited", "unconfirmed", "uncertain", or a
// provider code of the FINANCE_ family passed through from the backend.
class FinanceFailure : public kit::Error {
 public:
  explicit FinanceFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// Whether the error is a FinanceFailure with exactly this code.
bool isFinanceFailure(const std::exception_ptr& error, std::string_view code);

inline constexpr std::size_t kFinancePageLimit = 50;

struct FinancePageResult {
  std::vector<FinanceDocument> items;           // at most kFinancePageLimit
  std::optional<FinanceDocumentId> nextCursor;  // the last item's id; none: the last page
};

}  // namespace talvaris::finance

template <>
struct std::hash<talvaris::finance::FinanceTarget> {
  std::size_t operator()(const talvaris::finance::FinanceTarget& target) const noexcept {
    const std::size_t type = target.id.index();
    return type ^
           (std::hash<std::string>{}(target.targetId()) + 0x9e3779b97f4a7c15ULL + (type << 6) + (type >> 2));
  }
};
