// The contract tool's four JSON documents and their strict readers: the form's contract draft
// (talvaris.contract_draft v1), the party import (talvaris.party_import v1) with its party identity, the
// guided creator's document (v2), a page of the identity directory and the identity bases a bundle repeats.
// Each reader copies its input (immutableJsonObject), checks the copy in a fixed order and either returns a
// wrapper holding the copy or throws: kit::FormatError whose message is one key ("contracts.invalid_draft"),
// or ContractShapeError (no key) for a missing or mistyped section or a non-text value where a pattern is
// matched. The first failed check decides.
//
//   const ContractDraft draft = ContractDraft::parse(json);   // kit::FormatError "contracts.invalid_term"
//   draft.testOnly();
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace talvaris::contracts_b2b {

// A document whose shape is wrong: a section missing or of another type. Its message carries no key.
class ContractShapeError : public kit::FormatError {
 public:
  explicit ContractShapeError(const std::string& what) : kit::FormatError("contract document: " + what) {}
};

// The one template the form knows: {"id", "version", "sha256", "language", "jurisdiction", "status"}.
kit::Json builtInContractTemplate();

class ContractDraft {
 public:
  static ContractDraft parse(const kit::Json& json);

  const kit::Json& json() const { return json_; }
  std::string id() const;
  std::int64_t revision() const;
  // "template"."status" is "test_only".
  bool testOnly() const;

 private:
  explicit ContractDraft(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

class ContractIdentity {
 public:
  // Every failed check is "contracts.identity_unavailable".
  static ContractIdentity parse(const kit::Json& json);

  const kit::Json& json() const { return json_; }
  std::string name() const;
  const kit::Json& fields() const { return json_["fields"]; }
  std::string source() const;
  std::string partyId() const;
  std::int64_t revision() const;
  // "namespace: value" per identifier, in order.
  std::vector<std::string> identifiers() const;
  // line1, line2, "postalCode city", then the country (the address's, else the country code unless the
  // source is "registry").
  std::vector<std::string> addressLines() const;

 private:
  explicit ContractIdentity(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

class ContractIdentityImport {
 public:
  // Every failed check is "contracts.identity_unavailable".
  static ContractIdentityImport parse(const kit::Json& json);

  const kit::Json& canonicalImport() const { return json_; }
  const ContractIdentity& identity() const { return identity_; }
  std::string importId() const;

 private:
  ContractIdentityImport(kit::Json json, ContractIdentity identity)
      : json_(std::move(json)), identity_(std::move(identity)) {}
  kit::Json json_;
  ContractIdentity identity_;
};

class CreatorDocument {
 public:
  // Every failed check is "contracts.invalid_document".
  static CreatorDocument parse(const kit::Json& json);

  const kit::Json& json() const { return json_; }
  std::string id() const;
  std::int64_t revision() const;

 private:
  explicit CreatorDocument(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

// One page of the identity directory: at most 30 cards with distinct party ids, and the cursor of the
// next page (the last card's party id) while more follow.
struct ContractIdentityPage {
  std::vector<ContractIdentity> parties;
  std::optional<std::string> nextId;

  // Any fault is kit::FormatError "contracts.identity_unavailable".
  static ContractIdentityPage parse(const kit::Json& json);
};

// For "provider" then "customer", each party that carries an import: {"role", "importId", "partyId",
// "revision", "projectionSha256", "documentFieldsSha256"}; the last is the SHA-256 of the canonical
// {"kind", "displayName", "addressLines", "registrationIdentifier", "contact"} as the draft holds them.
std::vector<kit::Json> contractIdentityBases(const kit::Json& draft);

// ^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$, letter case ignored.
bool isContractUuid(std::string_view text);
// ^[a-f0-9]{64}$
bool isSha256Hex(std::string_view text);

}  // namespace talvaris::contracts_b2b
