// The party model: a counterparty (person or organization) as one revision the reader sees
// (PartyProjection), a reference to such a revision (PartyRef), its identifiers, the strict reader of the
// backend's wire form and the flat document form in which a party is frozen into documents.
//
//   talvaris::PartyProjection party = talvaris::PartyProjection::fromJson(reply);  // kit::FormatError
//   kit::Json frozen = party.toDocumentSnapshot();
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/parties/model/party_ids.h"

namespace talvaris {

enum class PartyKind { person, organization };
enum class PartySourceState { provisional, verified, stale, conflict };

// The wire value of a member is its name.
std::string_view partyKindName(PartyKind kind);
std::optional<PartyKind> partyKindFromName(std::string_view name);
std::string_view partySourceStateName(PartySourceState state);
std::optional<PartySourceState> partySourceStateFromName(std::string_view name);
// "legacy", "manual", "profile", "billing_profile" or "registry".
bool isPartySource(std::string_view source);

// Ids compared after lower-casing both (code-unit order): negative, zero or positive.
int comparePartyIdsIgnoringCase(std::string_view lhs, std::string_view rhs);

// One revision of a party. The id is kept as given (upper-case hex stays upper case) and compared exactly.
class PartyRef {
 public:
  // kit::FormatError "Invalid PartyRef" for an id that is not a party UUID or a revision below 1.
  PartyRef(std::string_view partyId, std::int64_t revision);

  // The wire and text keys take id().value().
  const PartyId& id() const { return id_; }
  std::int64_t revision() const { return revision_; }
  // {"partyId", "revision"}.
  kit::Json toJson() const;

  friend bool operator==(const PartyRef&, const PartyRef&) = default;

 private:
  PartyId id_;
  std::int64_t revision_;
};

struct PartyIdentifier {
  std::string namespace_{};  // "tax", "PL:NIP", "REGON", "GUS_BIR", "CEIDG", ...
  std::string role{};
  std::string value{};
  std::optional<std::string> country{};  // two upper-case letters when present
  std::optional<std::string> recordKind{};
  bool verified = false;

  // kit::FormatError "Invalid party identifier" at the first broken rule.
  static PartyIdentifier fromJson(const kit::Json& json);

  friend bool operator==(const PartyIdentifier&, const PartyIdentifier&) = default;
};

// Ordered maps as the wire sends them.
using PartyFieldAuthority = std::vector<std::pair<std::string, std::string>>;
using PartyAddress = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The value of `key` in an address, none when absent or null.
std::optional<std::string> partyAddressValue(const PartyAddress& address, std::string_view key);

struct PartyProjection {
  PartyRef ref;
  std::optional<PartyKind> kind{};  // none: not settled yet
  std::string displayName{};        // as sent; never blank
  std::string source{};
  PartySourceState state = PartySourceState::provisional;
  std::string contentSha256{};
  kit::DateTime observedAt{};                  // UTC
  std::optional<kit::DateTime> effectiveAt{};  // UTC
  bool accountLinked = false;
  std::optional<std::string> countryCode{};
  std::optional<std::string> registryStatus{};
  PartyFieldAuthority fieldAuthority{};
  PartyAddress registeredAddress{};
  std::vector<PartyIdentifier> identifiers{};

  // The whole projection or kit::FormatError ("Invalid party projection", "Invalid party address",
  // "Invalid PartyRef", "Invalid party identifier"); nothing is defaulted or repaired.
  static PartyProjection fromJson(const kit::Json& json);

  // The flat form frozen into documents: fifteen keys, no "fields" object.
  kit::Json toDocumentSnapshot() const;

  friend bool operator==(const PartyProjection&, const PartyProjection&) = default;
};

// Deep freeze of a draft's fields: every nested object and array rebuilt member by member. kit::Json is
// immutable already; the rebuild gives a value that shares nothing with the caller's.
kit::Json immutablePartyObject(const kit::Json& object);
kit::Json immutablePartyValue(const kit::Json& value);

}  // namespace talvaris

template <>
struct std::hash<talvaris::PartyRef> {
  std::size_t operator()(const talvaris::PartyRef& ref) const noexcept {
    return std::hash<talvaris::PartyId>()(ref.id()) ^ (std::hash<std::int64_t>()(ref.revision()) << 1);
  }
};
