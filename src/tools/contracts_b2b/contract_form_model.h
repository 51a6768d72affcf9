// What the classic contract form sends: the draft content of its entries (trimmed texts, address lines one
// per line, a decimal comma as a full stop, the currency in upper case, whole-number terms, no end date
// while indefinite, empty optional texts as none), checked by the draft rules with the stored draft's
// identity, as a "createDraft" request for a new draft or an "applyChanges" request with "draftRef" only
// when one is held.
//
//   const kit::Json input = contractFormRequest(values, draft, draftRef);   // kit::FormatError on bad input
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/contracts_b2b/contract_model.h"

namespace talvaris::contracts_b2b {

inline constexpr std::array<const char*, 2> kContractRoles = {"provider", "customer"};
inline constexpr std::size_t kContractServiceLimit = 100;

struct ContractFormParty {
  std::string kind = "organization";
  kit::Json partyId;  // null: none
  std::optional<ContractIdentityImport> imported;
  std::string displayName, addressLines, registrationIdentifier, contact;
};

struct ContractFormValues {
  std::array<ContractFormParty, 2> parties;                   // provider, customer
  std::vector<std::pair<std::string, std::string>> services;  // description, deliverable
  std::string startDate, endDate;
  bool indefinite = false;
  std::string amountDecimal, currency, taxFacts, paymentDays = "14", paymentMethod;
  std::string criterion, acceptanceDays = "7";
  bool confidentiality = false, termination = false;
  std::string notes;

  // The entries of a stored draft (a new form without one: both parties organizations, one empty service,
  // 14 payment days, 7 acceptance days).
  static ContractFormValues of(const std::optional<ContractDraft>& draft);
};

// The draft content of the entries, keys in the draft's order; kit::FormatError for a term that is no whole
// number.
kit::Json contractFormContent(const ContractFormValues& values);

// The run input of a save; kit::FormatError when the content breaks a rule of the draft (the check uses the
// stored draft's id, revision, parent and history, or a new id at revision 0).
kit::Json contractFormRequest(const ContractFormValues& values, const std::optional<ContractDraft>& draft,
                              const std::optional<kit::Json>& draftRef);

// The identifier line of an imported card when it has exactly one, else empty.
std::string contractImportIdentifier(const ContractIdentity& card);

}  // namespace talvaris::contracts_b2b
