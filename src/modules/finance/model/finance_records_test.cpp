// The finance records' strict readers: identities, the document and connection rules in their order,
// amounts as texts, the party reference, capabilities, and the values that travel with the records.
#include "src/modules/finance/model/finance_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "src/modules/finance/testing/finance_json.h"

namespace talvaris::finance {
namespace {

// Checks the finance readers and value types by starting from a valid object, changing it and
// comparing the outcome. For the rule tables, `edited` applies a row's change to a fresh base and
// `readerMessage` turns acceptance or refusal into a text, with "" for acceptance. Other tests
// read accepted objects back through their accessors, format amounts in several languages and
// compare link targets, providers and failures. The bases must stay valid, since otherwise a row
// could fail for a reason other than the one it names.
constexpr const char* kDocumentId = "6f1c2d3e-4a5b-4c6d-8e7f-0a1b2c3d4e5f";
constexpr const char* kOrganizationId = "11111111-2222-4333-9444-555555555555";
// The variant digit is the letter "a", which lets the rows try it in upper case and replace it
// with the refused "c" and "e".
constexpr const char* kConnectionId = "aaaaaaaa-bbbb-4ccc-addd-eeeeeeeeeeee";
constexpr const char* kPartyId = "12345678-1234-4234-8234-123456789abc";

// Holds only the members the reader requires. Number, totals, party and external id are left out,
// so this also serves as the bare document whose optional accessors give none.
kit::Json validDocument() {
  return kit::JsonObjectBuilder()
      .set("schemaVersion", 1)
      .set("documentId", kDocumentId)
      .set("organizationId", kOrganizationId)
      .set("connectionId", kConnectionId)
      .set("revision", 3)
      .set("direction", "sale")
      .set("state", "draft")
      .set("currency", "PLN")
      .set("fields", kit::Json::object({{"currency", "PLN"}}))
      .build();
}

// Takes the shared connection and fixes only its id. The revision, provider and company name
// expected further down come from `connectionJson`, so changing that helper can break these tests.
kit::Json validConnection() {
  return kit::JsonObjectBuilder(testing::connectionJson(kOrganizationId))
      .set("connectionId", kConnectionId)
      .build();
}

using Edit = std::function<void(kit::JsonObjectBuilder&)>;

// Works on a builder seeded from the base and returns a new value, so the base can be used again.
kit::Json edited(const kit::Json& base, const Edit& edit) {
  kit::JsonObjectBuilder builder(base);
  edit(builder);
  return builder.build();
}

// The message of the error the reader throws, or "" when it accepts.
template <typename Reader>
std::string readerMessage(Reader read, const kit::Json& json) {
  // Only FormatError is turned into a text. An exception of another type escapes and fails the
  // test, so the tables also pin the error type.
  try {
    (void)read(json);
  } catch (const kit::FormatError& error) {
    return error.what();
  }
  return "";
}

// Most rows break one rule. Rows with two faults pin the order: a bad id together with revision 0
// must report the identity, and an extra key together with a bad total must report the key.
TEST(FinanceDocument, ChecksItsRulesInOrder) {
  struct Row {
    const char* name;
    Edit edit;
    const char* message;  // "" when accepted
  };
  // A generic lambda fits `Edit` because the function type calls it with a `JsonObjectBuilder&`.
  const Row rows[] = {
      {"valid", [](kit::JsonObjectBuilder&) {}, ""},
      {"upper-case id", [](auto& b) { b.set("documentId", "6F1C2D3E-4A5B-4C6D-8E7F-0A1B2C3D4E5F"); }, ""},
      {"upper-case variant", [](auto& b) { b.set("connectionId", "aaaaaaaa-bbbb-4ccc-Addd-eeeeeeeeeeee"); },
       ""},
      {"version 0", [](auto& b) { b.set("documentId", "6f1c2d3e-4a5b-0c6d-8e7f-0a1b2c3d4e5f"); },
       "Invalid finance identity"},
      {"version 9", [](auto& b) { b.set("organizationId", "11111111-2222-9333-9444-555555555555"); },
       "Invalid finance identity"},
      {"variant c", [](auto& b) { b.set("connectionId", "aaaaaaaa-bbbb-4ccc-cddd-eeeeeeeeeeee"); },
       "Invalid finance identity"},
      {"id not text", [](auto& b) { b.set("documentId", 7); }, "Invalid finance identity"},
      {"id missing", [](auto& b) { b.remove("connectionId"); }, "Invalid finance identity"},
      {"identity before document", [](auto& b) { b.set("documentId", "x").set("revision", 0); },
       "Invalid finance identity"},
      {"revision 0", [](auto& b) { b.set("revision", 0); }, "Invalid finance document"},
      {"revision text", [](auto& b) { b.set("revision", "3"); }, "Invalid finance document"},
      {"schema 2", [](auto& b) { b.set("schemaVersion", 2); }, "Invalid finance document"},
      {"unknown state", [](auto& b) { b.set("state", "paid"); }, "Invalid finance document"},
      {"every state: issuing", [](auto& b) { b.set("state", "issuing"); }, ""},
      {"every state: issued", [](auto& b) { b.set("state", "issued"); }, ""},
      {"every state: uncertain", [](auto& b) { b.set("state", "uncertain"); }, ""},
      {"every state: archived", [](auto& b) { b.set("state", "archived"); }, ""},
      {"purchase", [](auto& b) { b.set("direction", "purchase"); }, ""},
      {"other direction", [](auto& b) { b.set("direction", "refund"); }, "Invalid finance document"},
      {"small currency", [](auto& b) { b.set("currency", "pln"); }, "Invalid finance document"},
      {"long currency", [](auto& b) { b.set("currency", "PLNX"); }, "Invalid finance document"},
      {"no fields", [](auto& b) { b.remove("fields"); }, "Invalid finance document"},
      {"fields array", [](auto& b) { b.set("fields", kit::Json::array()); }, "Invalid finance document"},
      {"extra key", [](auto& b) { b.set("note", "x"); }, "Unexpected finance field"},
      {"unread keys kept",
       [](auto& b) {
         // These names are allowed but their types are not checked, so a numeric status and a null
         // time are accepted.
         b.set("kind", "vat")
             .set("providerStatus", 5)
             .set("issueDate", "2026-01-02")
             .set("observedAt", nullptr);
       },
       ""},
      {"extra key before amount", [](auto& b) { b.set("note", "x").set("netTotal", "1e3"); },
       "Unexpected finance field"},
      {"gross 12.50", [](auto& b) { b.set("grossTotal", "12.50"); }, ""},
      {"gross -3", [](auto& b) { b.set("grossTotal", "-3"); }, ""},
      {"paid null", [](auto& b) { b.set("paidTotal", nullptr); }, ""},
      {"gross 12,50", [](auto& b) { b.set("grossTotal", "12,50"); }, "Invalid finance amount"},
      {"gross 12.", [](auto& b) { b.set("grossTotal", "12."); }, "Invalid finance amount"},
      {"gross .5", [](auto& b) { b.set("grossTotal", ".5"); }, "Invalid finance amount"},
      {"net 1e3", [](auto& b) { b.set("netTotal", "1e3"); }, "Invalid finance amount"},
      {"net -", [](auto& b) { b.set("netTotal", "-"); }, "Invalid finance amount"},
      {"paid empty", [](auto& b) { b.set("paidTotal", ""); }, "Invalid finance amount"},
      {"gross number", [](auto& b) { b.set("grossTotal", 12.5); }, "Invalid finance amount"},
      {"number text", [](auto& b) { b.set("number", "FV 1/2026"); }, ""},
      {"number null", [](auto& b) { b.set("number", nullptr); }, ""},
      {"number integer", [](auto& b) { b.set("number", 12); }, "Invalid finance document"},
      {"partyRef null", [](auto& b) { b.set("partyRef", nullptr); }, ""},
      {"partyRef valid",
       [](auto& b) {
         // The smallest accepted party: an id in UUID form and a revision of at least 1.
         b.set("partyRef", kit::Json::object({{"partyId", kPartyId}, {"revision", 4}}));
       },
       ""},
      {"partyRef revision 0",
       [](auto& b) {
         // The types are right, so the finance checks pass and the refusal comes from PartyRef
         // itself, with its own message.
         b.set("partyRef", kit::Json::object({{"partyId", kPartyId}, {"revision", 0}}));
       },
       "Invalid PartyRef"},
      {"partyRef bad id",
       [](auto& b) {
         // "nope" is a string, so it too gets as far as PartyRef before it is refused.
         b.set("partyRef", kit::Json::object({{"partyId", "nope"}, {"revision", 1}}));
       },
       "Invalid PartyRef"},
      {"partyRef id number",
       [](auto& b) {
         // A number as the id is stopped by the type check before a PartyRef is built, hence the
         // finance record message.
         b.set("partyRef", kit::Json::object({{"partyId", 5}, {"revision", 1}}));
       },
       "Invalid finance record"},
      {"partyRef revision text",
       [](auto& b) {
         // The text "1" is not taken as an integer; nothing is converted.
         b.set("partyRef", kit::Json::object({{"partyId", kPartyId}, {"revision", "1"}}));
       },
       "Invalid finance record"},
      {"partyRef text", [](auto& b) { b.set("partyRef", kPartyId); }, "Invalid finance record"},
  };
  // Each row gets a new valid document, so changes do not add up from row to row.
  for (const Row& row : rows) {
    // Adds the row's name to a failure message, as the assertion line is the same for all rows.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readerMessage(FinanceDocument::fromJson, edited(validDocument(), row.edit)), row.message);
  }
  // A value that is not an object is refused before any member is looked at, so it gets the record
  // message rather than an identity one.
  EXPECT_EQ(readerMessage(FinanceDocument::fromJson, kit::Json::array()), "Invalid finance record");
  EXPECT_EQ(readerMessage(FinanceDocument::fromJson, kit::Json("x")), "Invalid finance record");
}

TEST(FinanceDocument, AnswersFromTheObjectAsReceived) {
  // `kind` has no accessor and the external id is a number here; both must still be present in the
  // kept object.
  const kit::Json json = edited(validDocument(), [](auto& b) {
    b.set("number", "FV 7/2026").set("grossTotal", "12.50").set("kind", "vat").set("externalId", 991);
  });
  const FinanceDocument document = FinanceDocument::fromJson(json);
  EXPECT_EQ(document.id().value(), kDocumentId);
  EXPECT_EQ(document.organizationId(), kOrganizationId);
  EXPECT_EQ(document.connectionId().value(), kConnectionId);
  EXPECT_EQ(document.revision(), 3);
  EXPECT_EQ(document.state(), "draft");
  EXPECT_EQ(document.direction(), "sale");
  EXPECT_EQ(document.number(), "FV 7/2026");
  EXPECT_EQ(document.currency(), "PLN");
  EXPECT_EQ(document.gross(), "12.50");
  // Only the gross total was set, so the net one must be none and not derived from it.
  EXPECT_EQ(document.net(), std::nullopt);
  EXPECT_TRUE(document.hasExternalId());
  EXPECT_EQ(document.fields(), kit::Json::object({{"currency", "PLN"}}));
  // Compares the whole object, which shows that members without an accessor are kept and nothing
  // is normalised.
  EXPECT_EQ(document.json(), json);
  // The revision 3 comes from the base document and is repeated under the name used for
  // operations.
  EXPECT_EQ(document.operationRef(),
            kit::Json::object({{"documentId", kDocumentId}, {"expectedDocumentRevision", 3}}));

  const FinanceDocument bare = FinanceDocument::fromJson(validDocument());
  EXPECT_EQ(bare.number(), std::nullopt);
  EXPECT_EQ(bare.gross(), std::nullopt);
  EXPECT_FALSE(bare.hasExternalId());
  // A null external id means the same as an absent one: the provider does not hold the document.
  EXPECT_FALSE(FinanceDocument::fromJson(edited(validDocument(), [](auto& b) {
                 b.set("externalId", nullptr);
               })).hasExternalId());
}

TEST(FinanceDocument, ShowsItsAmountsInItsCurrency) {
  struct Case {
    const char* language;
    const char* gross;
    const char* currency;
    const char* shown;
  };
  const Case cases[] = {
      {"pl", "10633.35", "PLN", "10\u00A0633,35\u00A0PLN"},
      {"en", "10633.35", "PLN", "PLN\u00A010,633.35"},
      {"de", "-3", "EUR", "-3,00\u00A0EUR"},
      {"pl", "12.345", "PLN", "12,35\u00A0PLN"},
      {"pl", "1500", "JPY", "1500\u00A0JPY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.gross + " " + c.currency);
    const FinanceDocument document = FinanceDocument::fromJson(edited(validDocument(), [&](auto& b) {
      b.set("grossTotal", c.gross).set("paidTotal", c.gross).set("currency", c.currency);
    }));
    // Has to be an ASSERT: the next line dereferences the optional, and an EXPECT would carry on
    // without a value.
    ASSERT_TRUE(document.grossAmount());
    EXPECT_EQ(kit::intl::formatAmount(*document.grossAmount(), c.language, kFinanceAmountShown), c.shown);
    // Both totals were given the same text, so any difference would come from the two accessors.
    EXPECT_EQ(document.paidAmount(), document.grossAmount());
  }
  const FinanceDocument bare = FinanceDocument::fromJson(validDocument());
  EXPECT_EQ(bare.grossAmount(), std::nullopt);
  EXPECT_EQ(bare.paidAmount(), std::nullopt);
  // Past 38 digits there is no amount; the section shows the text as received.
  const std::string huge(40, '9');
  // Forty nines are a valid amount text, as the reader sets no length limit; only the conversion
  // to Money gives none.
  EXPECT_EQ(FinanceDocument::fromJson(edited(validDocument(), [&](auto& b) { b.set("grossTotal", huge); }))
                .grossAmount(),
            std::nullopt);
}

// Apart from the two ids, every broken rule gives the same message, so these rows show that a rule
// exists but not its place in the order.
TEST(FinanceConnection, ChecksItsRules) {
  struct Row {
    const char* name;
    Edit edit;
    const char* message;
  };
  const Row rows[] = {
      {"valid", [](kit::JsonObjectBuilder&) {}, ""},
      {"test environment", [](auto& b) { b.set("environment", "test"); }, ""},
      {"disconnected", [](auto& b) { b.set("status", "disconnected"); }, ""},
      {"bad id", [](auto& b) { b.set("connectionId", "aaaaaaaa-bbbb-4ccc-eddd-eeeeeeeeeeee"); },
       "Invalid finance identity"},
      {"bad organization", [](auto& b) { b.set("organizationId", ""); }, "Invalid finance identity"},
      {"extra key", [](auto& b) { b.set("token", "secret"); }, "Invalid finance connection"},
      {"other status", [](auto& b) { b.set("status", "pending"); }, "Invalid finance connection"},
      {"other environment", [](auto& b) { b.set("environment", "staging"); }, "Invalid finance connection"},
      {"no capabilities", [](auto& b) { b.remove("capabilities"); }, "Invalid finance connection"},
      {"capabilities list", [](auto& b) { b.set("capabilities", kit::Json::array()); },
       "Invalid finance connection"},
      {"schema 2", [](auto& b) { b.set("schemaVersion", 2); }, "Invalid finance connection"},
      {"revision 0", [](auto& b) { b.set("revision", 0); }, "Invalid finance connection"},
      {"provider number", [](auto& b) { b.set("provider", 1); }, "Invalid finance connection"},
      {"no company name", [](auto& b) { b.remove("companyName"); }, "Invalid finance connection"},
      {"account null", [](auto& b) { b.set("account", nullptr); }, "Invalid finance connection"},
      {"company id number", [](auto& b) { b.set("companyId", 42); }, "Invalid finance connection"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readerMessage(FinanceConnection::fromJson, edited(validConnection(), row.edit)), row.message);
  }
  // A default Json is not an object, so the check for an object answers before the connection
  // rules.
  EXPECT_EQ(readerMessage(FinanceConnection::fromJson, kit::Json()), "Invalid finance record");
}

TEST(FinanceConnection, SupportsOnlyABooleanTrueCapability) {
  struct Row {
    const char* name;
    kit::Json value;
    bool supported;
  };
  // Each value is valid inside capabilities as far as the reader is concerned; the difference
  // shows only in `supports`.
  const Row rows[] = {{"true", true, true},
                      {"false", false, false},
                      {"text true", "true", false},
                      {"number 1", 1, false},
                      {"null", nullptr, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Replaces the whole capabilities object, so "pdf" is the only name left in it.
    const auto connection = FinanceConnection::fromJson(edited(validConnection(), [&](auto& b) {
      b.set("capabilities", kit::Json::object({{"pdf", row.value}}));
    }));
    EXPECT_EQ(connection.supports("pdf"), row.supported);
    // "issueInvoice" is missing in each row and must read as unsupported, even when "pdf" is true.
    EXPECT_FALSE(connection.supports("issueInvoice"));
  }
}

TEST(FinanceConnection, AnswersFromTheObject) {
  const FinanceConnection connection = FinanceConnection::fromJson(validConnection());
  EXPECT_EQ(connection.id().value(), kConnectionId);
  EXPECT_EQ(connection.organizationId(), kOrganizationId);
  EXPECT_EQ(connection.revision(), 2);
  EXPECT_EQ(connection.provider(), "fakturownia");
  EXPECT_EQ(connection.companyName(), "Firma Sp. z o.o.");
  EXPECT_TRUE(connection.active());
  // Disconnected is a valid status, so the connection is still read and only `active()` changes.
  EXPECT_FALSE(FinanceConnection::fromJson(edited(validConnection(), [](auto& b) {
                 b.set("status", "disconnected");
               })).active());
  EXPECT_EQ(connection.operationRef(),
            kit::Json::object({{"connectionId", kConnectionId}, {"expectedConnectionRevision", 2}}));
}

TEST(FinanceValues, TargetsProvidersAndFailures) {
  // All three targets carry the same id text, so only the kind can account for the different wire
  // types.
  const struct {
    const char* name;
    FinanceTarget target;
    const char* wireType;
  } kinds[] = {
      {"a project", FinanceTarget{ProjectId::require(kDocumentId)}, "projects"},
      {"a work order", FinanceTarget{WorkOrderId::require(kDocumentId)}, "machine_service_work_orders"},
      {"a cost", FinanceTarget{costs::CostId::require(kDocumentId)}, "costs"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    EXPECT_EQ(kind.target.targetType(), kind.wireType);
    EXPECT_EQ(kind.target.toJson(),
              kit::Json::object({{"targetType", kind.wireType}, {"targetId", kDocumentId}}));
  }
  const FinanceTarget project{ProjectId::require(kDocumentId)};
  // The same text under another kind is another target; the next line keeps the kind and changes
  // the id.
  EXPECT_NE(project, (FinanceTarget{costs::CostId::require(kDocumentId)}));
  EXPECT_NE(project, (FinanceTarget{ProjectId::require(kPartyId)}));
  // The second project equals the first and is dropped, while the cost with the same text stays:
  // three inserted, two kept. This needs the hash and the equality to agree.
  std::unordered_set<FinanceTarget> targets{project, FinanceTarget{ProjectId::require(kDocumentId)},
                                            FinanceTarget{costs::CostId::require(kDocumentId)}};
  EXPECT_EQ(targets.size(), 2u);

  const auto providers = financeConnectionProviders();
  // Stops the test before the indexed reads below if the list has another length. The order is
  // checked as well, because it is the order offered.
  ASSERT_EQ(providers.size(), 2u);
  EXPECT_EQ(providerKey(providers[0]), "saldeo");
  EXPECT_EQ(providerLabel(providers[0]), "SaldeoSMART");
  EXPECT_EQ(providerKey(providers[1]), "fakturownia");
  EXPECT_EQ(providerLabel(providers[1]), "Fakturownia");
  EXPECT_EQ(toString(providers[0]), "FinanceConnectionProvider.saldeo");

  // Type and code must both match: a FinanceFailure with another code, a FormatError whose message
  // is "conflict" and a null pointer all give false.
  EXPECT_TRUE(isFinanceFailure(std::make_exception_ptr(FinanceFailure("conflict")), "conflict"));
  EXPECT_FALSE(isFinanceFailure(std::make_exception_ptr(FinanceFailure("denied")), "conflict"));
  EXPECT_FALSE(isFinanceFailure(std::make_exception_ptr(kit::FormatError("conflict")), "conflict"));
  EXPECT_FALSE(isFinanceFailure(nullptr, "conflict"));
}

}  // namespace
}  // namespace talvaris::finance
