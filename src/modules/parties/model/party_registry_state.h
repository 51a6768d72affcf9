// The registry state of a registry-anchored party as the backend reports it (GUS BIR 1.2 or CEIDG v3):
// provider, anchor, freshness, the competing records (candidates) of unresolved conflicts, and the
// registry failure with its fixed set of codes. The application decides no field authority itself.
//
//   auto state = talvaris::parties::PartyRegistryState::fromJson(reply, ref);   // kit::FormatError
//   if (state.conflicts.empty()) ...
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

enum class PartyRegistryProvider { gus, ceidg };

// "gus_bir12" and "ceidg_v3".
std::optional<PartyRegistryProvider> partyRegistryProviderFromWire(std::string_view wire);
// "partyRegistryGus" or "partyRegistryCeidg".
std::string_view partyRegistryProviderLabelKey(PartyRegistryProvider provider);

// The seven registry activity status codes, the five warning codes and the three address meanings.
std::span<const std::string_view> partyRegistryStatusCodes();
std::span<const std::string_view> partyRegistryWarningCodes();
std::span<const std::string_view> partyRegistryAddressMeanings();
// The label key of an address meaning ("partyRegistryLocalUnit" for anything but the first two).
std::string_view partyRegistryAddressMeaningKey(std::string_view meaning);
// The label key of a candidate identifier's role ("partyRegistryRecordIdentifier" for unknown roles).
std::string_view partyRegistryRoleKey(std::string_view role);

struct PartyRegistryCandidate {
  std::string displayName{};
  std::string addressMeaning{};
  std::string registryStatus{};
  std::vector<std::string> warnings{};
  std::vector<PartyIdentifier> identifiers{};
  PartyAddress registeredAddress{};
  bool ready = false;  // resolution "ready" and an identity anchor present
  bool canBeDocumentParty = false;

  static PartyRegistryCandidate fromJson(const kit::Json& json);
};

struct PartyRegistryConflict {
  PartyConflictId id;
  PartyRegistryProvider provider = PartyRegistryProvider::gus;
  kit::DateTime observedAt{};
  PartyRegistryCandidate candidate{};

  static PartyRegistryConflict fromJson(const kit::Json& json);
};

struct PartyRegistryState {
  PartyRegistryProvider provider = PartyRegistryProvider::gus;
  PartyIdentifier anchor{};
  kit::DateTime lastVerifiedAt{};
  kit::DateTime freshUntil{};
  bool canBeDocumentParty = false;
  std::vector<PartyRegistryConflict> conflicts{};  // at most 20
  bool moreConflicts = false;

  // Accepts only a state of the expected revision under the policy "talvaris.party.registry.fields.v1".
  static PartyRegistryState fromJson(const kit::Json& json, const PartyRef& expected);
};

// The twelve registry failure codes.
std::span<const std::string_view> partyRegistryFailureCodes();
bool isPartyRegistryFailureCode(std::string_view code);

// A registry refusal; the code is always one of the twelve.
class PartyRegistryFailure : public kit::Error {
 public:
  // A code outside the twelve becomes "REGISTRY_UNAVAILABLE".
  explicit PartyRegistryFailure(std::string code);
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

}  // namespace talvaris::parties
