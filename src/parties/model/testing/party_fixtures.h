// Test-only replies of the party RPCs as the backend sends them: a party projection, a registry state with
// its conflict and candidate, a claim, and the small builders to change one member of them.
//
//   kit::Json party = talvaris::testing::partyJson({.partyId = kPartyA, .kind = "organization"});
//   kit::Json broken = talvaris::testing::withMember(party, "revision", 0);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris::testing {

inline constexpr const char* kPartyA = "0b9f2c1e-5a3d-4c7e-9f10-2a3b4c5d6e01";
inline constexpr const char* kPartyB = "0b9f2c1e-5a3d-4c7e-9f10-2a3b4c5d6e02";
inline constexpr const char* kClaimId = "7d1e2f30-4a5b-4c6d-8e9f-0a1b2c3d4e01";
inline constexpr const char* kDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

struct PartyFixture {
  std::string partyId = kPartyA;
  std::int64_t revision = 3;
  std::optional<std::string> kind = "organization";
  std::string displayName = "Serwis Północ sp. z o.o.";
  std::string source = "manual";
  std::string state = "provisional";
  bool accountLinked = false;
  std::string observedAt = "2026-03-02T10:00:00+02:00";
  kit::Json identifiers = kit::Json::array();
  kit::Json registeredAddress = nullptr;
  std::optional<std::string> countryCode = "PL";
  std::optional<std::string> registryStatus{};
};

kit::Json partyJson(const PartyFixture& fixture = {});
// A tax identifier object as the backend sends it.
kit::Json identifierJson(std::string_view ns, std::string_view role, std::string_view value, bool verified,
                         std::optional<std::string> country = "PL",
                         std::optional<std::string> recordKind = {});

// The object with one member set (or added at the end).
kit::Json withMember(const kit::Json& object, std::string_view key, kit::Json value);
// The object without the member.
kit::Json withoutMember(const kit::Json& object, std::string_view key);
// The same on the nested object at `outer`.
kit::Json withNested(const kit::Json& object, std::string_view outer, std::string_view key, kit::Json value);
kit::Json withoutNested(const kit::Json& object, std::string_view outer, std::string_view key);

// A candidate record, a conflict holding it, and a registry state of (partyId, revision).
kit::Json registryCandidateJson();
kit::Json registryConflictJson(std::string_view id = "conflict-1");
kit::Json registryStateJson(std::string_view partyId, std::int64_t revision,
                            kit::Json conflicts = kit::Json::array(),
                            std::string_view freshUntil = "2026-01-01T00:00:10Z");

// A claim on the person party `party` in `state`.
kit::Json claimJson(std::string_view state, kit::Json party, kit::Json recipient = nullptr);

}  // namespace talvaris::testing
