// The customer card area read and written through the real card store: every demo customer has a card
// the strict reader accepts, pages of entries, commands under the revision check, a repeated request id
// answered with its first receipt, duplicates, creation, and the caller checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/time/date_time.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/parties/data/supabase_customer_party_candidate_source.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

// Drives the customer card store and the party candidate source through a client against an
// in-memory fake backend, and compares what comes back with the demo data. A test builds a world,
// which installs the areas, may trim the grants and then signs one person in. A store call returns
// a future that settles only while the loop runs, so tests pass it to `await` for its value or to
// `failureOf` for its error code. Writes stay in the world's backend, so revisions and request ids
// carry over within one world. The last test skips the store and sends raw arguments, to reach
// shapes the typed calls cannot express.
struct CustomerCardAreaWorld : testing::OrganizationContextTestWorld {
  // `viewOnly`: the person keeps only their ".view" grants.
  explicit CustomerCardAreaWorld(const char* email = "owner@demo.talvaris.test",
                                 const char* password = "demo-owner-1", bool viewOnly = false) {
    // Installing comes before the sign-in below, which already goes over the wire to this backend.
    // The card area is listed together with the accounts, devices and parties areas.
    installLocalAreas(*backend, {"accounts", "devices", "parties", "customers"});
    if (viewOnly) {
      // Puts back only the rows that pass the filter. The filter looks at no member column, so
      // everyone's grants in the table are cut alike, not just those of the person signing in.
      backend->setTable(
          "organization_member_capabilities",
          kit::Json::array(selectRows(*backend, "organization_member_capabilities", [](const kit::Json& row) {
            const std::string key = textOf(row, "capability_key");
            // The size test must come first: for a key shorter than five characters `size() - 5`
            // would wrap round and `compare` would throw. With "customers.view", 14 characters
            // long, the compare starts at 9 and matches; "customers.manage" fails and its row is
            // dropped.
            return key.size() > 5 && key.compare(key.size() - 5, 5, ".view") == 0;
          })));
    }
    localbackend::signInOnTheWire(*client, loop, email, password);
  }
  // Runs the loop until nothing is left to do, then takes the value. A failed or still pending
  // future is reported with its code or "pending". The check is an EXPECT because gtest's ASSERT
  // macros return without a value and so cannot stand in a function that returns one.
  template <class T>
  T await(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.hasValue()) << (future.hasError() ? failure(future.error()) : "pending");
    return future.value();
  }
  // The counterpart of `await` for calls that may be refused: it returns the error's code, or
  // empty text when the future holds no error. The case tables below rely on that and write "" for
  // an expected success.
  template <class T>
  std::string failureOf(kit::Future<T> future) {
    loop.runUntilIdle();
    return future.hasError() ? failure(future.error()) : "";
  }
  // Rethrowing is the only way to look inside an `exception_ptr`. The backend's own error is
  // caught first so that its code, which the tests compare, is returned rather than a message;
  // other standard exceptions give their `what()`.
  static std::string failure(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // Fixes the customer and the organization to the demo portal customer's, so that a test varies
  // only what it is about. The caller passes the revision it last saw and must choose the request
  // id with care, since reusing one asks for the earlier receipt.
  customers::CustomerCardCommand command(std::string text, std::int64_t revision, kit::Json payload,
                                         std::string requestId) {
    return {.command = std::move(text),
            .customerId = CustomerId::require(demo::kPortalCustomerId),
            .expectedRevision = revision,
            .organizationId = OrganizationId::require(demo::kOrganizationId),
            .payload = std::move(payload),
            .requestId = std::move(requestId)};
  }
  // Built from the base class's `client`, which exists by then because bases are constructed
  // before members. It is also built before the constructor body runs, so before the areas are
  // installed and anyone is signed in.
  customers::SupabaseCustomerCardStore store{client};
};

// Takes the customers straight from the backend's table and reads each one through the store, so a
// demo row the reader rejects shows up as a failed `await`.
TEST(CustomerCardArea, EveryDemoCustomerHasACardWithEntries) {
  CustomerCardAreaWorld world;
  const kit::Json customers = world.backend->rows("customers");
  // Without a lower bound an empty table would let the loop below pass with nothing checked.
  ASSERT_GE(customers.size(), 5u);
  for (const kit::Json& customer : customers.elements()) {
    const std::string id(customer["id"].asString());
    customers::CustomerCardRead card = world.await(
        world.store.read(CustomerId::require(id), OrganizationId::require(demo::kOrganizationId)));
    EXPECT_EQ(card.customer.name, customer["name"].asString());
    // Holds because the default world signs in the owner; the member's card says false, as a later
    // test shows.
    EXPECT_TRUE(card.canArchive);
  }
  // The entries are asked for one kind at a time, so each of these kinds needs at least one demo
  // entry on the portal customer.
  for (customers::CustomerCardRecordKind kind :
       {customers::CustomerCardRecordKind::contact, customers::CustomerCardRecordKind::address,
        customers::CustomerCardRecordKind::activity, customers::CustomerCardRecordKind::history}) {
    SCOPED_TRACE(customers::customerCardRecordKindText(kind));
    const customers::CustomerCardRecordsPage page =
        world.await(world.store.records({.customerId = CustomerId::require(demo::kPortalCustomerId),
                                         .kind = kind,
                                         .organizationId = OrganizationId::require(demo::kOrganizationId)}));
    EXPECT_FALSE(page.records.empty());
  }
  // The filter narrows the activity entries to calls. The exact count ties this test to the demo
  // data: a second call added to this customer there would break it.
  const customers::CustomerCardRecordsPage calls =
      world.await(world.store.records({.customerId = CustomerId::require(demo::kPortalCustomerId),
                                       .filter = "call",
                                       .kind = customers::CustomerCardRecordKind::activity,
                                       .organizationId = OrganizationId::require(demo::kOrganizationId)}));
  ASSERT_EQ(calls.records.size(), 1u);
}

TEST(CustomerCardArea, CommandsCheckTheRevisionAndAnswerARepeatedRequestWithItsReceipt) {
  CustomerCardAreaWorld world;
  // The revisions below are relative to this read. If the card stands at 7, then 6 is refused, 7
  // is accepted and gives 8, and the archive sent with 8 gives 9.
  const customers::CustomerCardRead card = world.await(world.store.read(
      CustomerId::require(demo::kPortalCustomerId), OrganizationId::require(demo::kOrganizationId)));
  const kit::Json contact{{"fields", kit::Json{{"name", "Ewa Nowicka"}, {"phone", "+48 600 000 001"}}},
                          {"primary", false}};
  // One revision behind is refused with "40001", the SQLSTATE for a serialization failure. It has
  // a request id of its own, so no receipt can answer it, and the refusal must leave the revision
  // alone for the next command to succeed.
  EXPECT_EQ(world.failureOf(
                world.store.command(world.command("contact.upsert", card.revision - 1, contact, "rq-a"))),
            "40001");
  const customers::CustomerCardWriteResult first =
      world.await(world.store.command(world.command("contact.upsert", card.revision, contact, "rq-b")));
  EXPECT_EQ(first.revision, card.revision + 1);
  // Sent again with the same revision, which is stale by now because the first send moved the card
  // on. It succeeds only if the request id is looked up before the revision is compared; the other
  // order would answer "40001" to a client that merely retried.
  const customers::CustomerCardWriteResult again =
      world.await(world.store.command(world.command("contact.upsert", card.revision, contact, "rq-b")));
  EXPECT_EQ(again, first);
  const customers::CustomerCardRecordsPage contacts =
      world.await(world.store.records({.customerId = CustomerId::require(demo::kPortalCustomerId),
                                       .kind = customers::CustomerCardRecordKind::contact,
                                       .organizationId = OrganizationId::require(demo::kOrganizationId)}));
  // Counts the entries with the new name, each comparison adding 0 or 1. Equal receipts alone
  // would not show that the repeat wrote nothing; a count of 2 would mean the contact was added
  // twice.
  int named = 0;
  for (const customers::CustomerCardRecord& r : contacts.records)
    named += r.fields["name"] == kit::Json("Ewa Nowicka");
  EXPECT_EQ(named, 1);
  // Carries the revision from the first receipt, not from the card read at the start, because the
  // contact raised it by one.
  const customers::CustomerCardWriteResult archived = world.await(world.store.command(
      world.command("relationship.archive", first.revision, kit::Json::object(), "rq-c")));
  // Reads the card anew to see the stored state. It also shows that an archived relationship can
  // still be read.
  EXPECT_TRUE(world
                  .await(world.store.read(CustomerId::require(demo::kPortalCustomerId),
                                          OrganizationId::require(demo::kOrganizationId)))
                  .archived);
  EXPECT_EQ(archived.revision, first.revision + 1);
}

TEST(CustomerCardArea, FindsDuplicatesAndCreatesARelationOnce) {
  CustomerCardAreaWorld world;
  // Only the name is given; the null fields must count as not asked for, rather than match
  // customers that lack an email, phone or tax id. One candidate is expected, the portal customer.
  const std::vector<customers::CustomerDuplicateCandidate> similar = world.await(world.store.duplicates(
      OrganizationId::require(demo::kOrganizationId),
      kit::Json{{"name", "mleczarnia"}, {"email", nullptr}, {"phone", nullptr}, {"taxIdentifier", nullptr}}));
  ASSERT_EQ(similar.size(), 1u);
  EXPECT_EQ(similar[0].customerId, demo::kPortalCustomerId);
  // Kept in a variable because it is sent twice below with the same request id and the same
  // content.
  customers::CustomerCardCreate create{.kind = PartyKind::organization,
                                       .manualFields = kit::Json{{"displayName", "Browar Nowy Świat"}},
                                       .organizationId = OrganizationId::require(demo::kOrganizationId),
                                       .phone = "+48 22 100 20 30",
                                       .requestId = "rq-new"};
  const customers::CustomerCardWriteResult created = world.await(world.store.create(create));
  // The flag tells a new relation from one that was there before, so it must be false for this
  // name typed by hand.
  EXPECT_FALSE(created.existingRelation);
  // The second send is compared as a whole receipt, so a newly made customer with another id would
  // fail here.
  EXPECT_EQ(world.await(world.store.create(create)), created);
  EXPECT_EQ(world.await(world.store.read(created.customerId, OrganizationId::require(demo::kOrganizationId)))
                .customer.name,
            "Browar Nowy Świat");
}

// The party picker's alias slice: the organization's own customer parties, by the relation's local alias or
// the party's name, of the asked kind, after the cursor, in ascending id order; none of another
// organization's.
TEST(CustomerCardArea, ProposesTheOrganizationsCustomerPartiesByAliasOrName) {
  CustomerCardAreaWorld world;
  // Picks a party of this organization whose relation has no alias yet, so that a hit on the alias
  // can only come from the update below. `front()` needs at least one such relation in the demo
  // data.
  const std::string renamed =
      textOf(selectRows(*world.backend, "customer_card_relations",
                        [](const kit::Json& row) {
                          return textOf(row, "organization_id") == demo::kOrganizationId &&
                                 row["local_alias"].isNull();
                        })
                 .front(),
             "party_id");
  // Writes the alias directly into the table, as the test is about the search and not about the
  // command that would set an alias.
  updateRows(
      *world.backend, "customer_card_relations",
      [&](const kit::Json& row) { return textOf(row, "party_id") == renamed; },
      [](kit::Json row) { return withColumn(std::move(row), "local_alias", kit::Json("Kotłownia Północ")); });
  parties::SupabaseCustomerPartyCandidateSource source(world.client);
  // Collects the ids in the order the source returns them, so the comparisons below check order as
  // well as content.
  auto find = [&](std::optional<PartyId> after, PartyKind kind, const char* org, const char* query) {
    std::vector<std::string> ids;
    for (const PartyProjection& party :
         world.await(source.findCandidates(std::move(after), kind, OrganizationId::require(org), query)))
      ids.push_back(party.ref.id().value());
    return ids;
  };
  // The alias is stored as "Kotłownia Północ" and the query is its first word in capitals. The
  // match must therefore accept a part of the alias and ignore case beyond ASCII, since "Ł" has to
  // equal "ł".
  EXPECT_EQ(find(std::nullopt, PartyKind::organization, demo::kOrganizationId, "KOTŁOWNIA"),
            std::vector<std::string>{renamed});
  // Empty text filters nothing out, so this is the full list the cursor check and the other
  // organization's check are measured against.
  const std::vector<std::string> all = find(std::nullopt, PartyKind::organization, demo::kOrganizationId, "");
  // With fewer than two parties the cursor check below would compare against an empty tail and
  // prove little; with none, `front()` and `begin() + 1` would be undefined.
  ASSERT_GE(all.size(), 2u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  // The cursor is exclusive: after the first of a, b, c come b and c. Were it inclusive, a picker
  // loading page after page would show the last party of each page twice.
  EXPECT_EQ(find(PartyId::require(all.front()), PartyKind::organization, demo::kOrganizationId, ""),
            std::vector<std::string>(all.begin() + 1, all.end()));
  // The same query with the other kind finds nobody, so the kind narrows the result even when the
  // text is empty.
  EXPECT_EQ(find(std::nullopt, PartyKind::person, demo::kOrganizationId, ""), std::vector<std::string>{});
  // No id may appear in both lists. The id is added to the message, because the assertion by
  // itself would only show two iterators.
  for (const std::string& id : find(std::nullopt, PartyKind::organization, demo::kSecondOrganizationId, ""))
    EXPECT_EQ(std::find(all.begin(), all.end(), id), all.end()) << id;
}

// Creates customers from parties that already exist instead of typed fields. Whether a party can
// be bound depends on whether the caller may see it, and the refusal tells a party hidden from the
// caller ("42501") from one that does not exist ("P0002").
TEST(CustomerCardArea, BindsAVisiblePartyUnderItsNameAndRefusesOthers) {
  CustomerCardAreaWorld world;
  struct Case {
    const char* partyId;
    const char* failure;  // empty: bound
    const char* name;
  };
  // The first two are visible for different reasons, one through the organization and one through
  // the caller, and both must bind. The last id names no party at all.
  const std::vector<Case> cases = {
      {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c01", "", "Hydro-Tech Poznań sp. z o.o."},  // this organization's
      {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c10", "", "Anna Nowak"},                    // the caller's own
      {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11", "42501", ""},                         // another person's
      {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12", "42501", ""},                         // another organization's
      {"3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6cff", "P0002", ""},
  };
  int request = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partyId);
    // The cases share one world, so each needs a request id of its own: "rq-bind-1", "rq-bind-2"
    // and so on. With a repeated id the second case would get the first one's receipt and never
    // reach its own party.
    customers::CustomerCardCreate create{.existingParty = PartyRef(c.partyId, 1),
                                         .organizationId = OrganizationId::require(demo::kOrganizationId),
                                         .requestId = "rq-bind-" + std::to_string(++request)};
    // A refused case has no customer to read back, so it ends here.
    if (*c.failure != '\0') {
      EXPECT_EQ(world.failureOf(world.store.create(create)), c.failure);
      continue;
    }
    const customers::CustomerCardWriteResult created = world.await(world.store.create(create));
    // No name was sent, so the one on the card must come from the bound party.
    EXPECT_EQ(
        world.await(world.store.read(created.customerId, OrganizationId::require(demo::kOrganizationId)))
            .customer.name,
        c.name);
  }
}

// A cursor pointing at nothing is an error, not an empty page, which a caller would take for the
// end of the list. History pages backwards with `historyBeforeId` and contacts page forwards with
// `afterId`, so both paths are tried.
TEST(CustomerCardArea, RefusesACursorThatNamesNoEntry) {
  CustomerCardAreaWorld world;
  EXPECT_EQ(world.failureOf(
                world.store.records({.customerId = CustomerId::require(demo::kPortalCustomerId),
                                     .historyBeforeId = "no-such-entry",
                                     .kind = customers::CustomerCardRecordKind::history,
                                     .organizationId = OrganizationId::require(demo::kOrganizationId)})),
            "22023");
  // This cursor has a type of its own, and `require` accepts the made-up text; the refusal comes
  // back through the future.
  EXPECT_EQ(world.failureOf(
                world.store.records({.afterId = customers::CustomerCardEntryId::require("no-such-entry"),
                                     .customerId = CustomerId::require(demo::kPortalCustomerId),
                                     .kind = customers::CustomerCardRecordKind::contact,
                                     .organizationId = OrganizationId::require(demo::kOrganizationId)})),
            "22023");
}

TEST(CustomerCardArea, ChecksItsCallers) {
  // An organization member may read the card but not archive, so the flag on the card and the
  // answer to the command must agree.
  CustomerCardAreaWorld member("member@demo.talvaris.test", "demo-member-1");
  const customers::CustomerCardRead card = member.await(member.store.read(
      CustomerId::require(demo::kPortalCustomerId), OrganizationId::require(demo::kOrganizationId)));
  EXPECT_FALSE(card.canArchive);
  // Sent with the current revision and a new request id, which leaves the missing right as the
  // reason for the refusal.
  EXPECT_EQ(member.failureOf(member.store.command(
                member.command("relationship.archive", card.revision, kit::Json::object(), "rq-m"))),
            "42501");
  // The portal login is refused the organization's view of the card even though the customer asked
  // for is the demo portal customer. Entries are checked apart from the card, because they are a
  // separate call that needs its own check.
  CustomerCardAreaWorld portal("portal@demo.talvaris.test", "demo-portal-1");
  EXPECT_EQ(portal.failureOf(portal.store.read(CustomerId::require(demo::kPortalCustomerId),
                                               OrganizationId::require(demo::kOrganizationId))),
            "42501");
  EXPECT_EQ(portal.failureOf(
                portal.store.records({.customerId = CustomerId::require(demo::kPortalCustomerId),
                                      .kind = customers::CustomerCardRecordKind::history,
                                      .organizationId = OrganizationId::require(demo::kOrganizationId)})),
            "42501");
}

// The card's writes need the rights the application names: "customers.manage" for the relationship and its
// entries and for a new customer, "customers.archive" to archive or restore; the card tells which it has.
TEST(CustomerCardArea, WritesNeedTheCustomerRights) {
  // One person and the rights the card should report. `viewOnly` goes to the world's constructor;
  // the other two flags are expectations.
  struct Who {
    const char* name;
    const char* email;
    const char* password;
    bool viewOnly;
    bool canManage;
    bool canArchive;
  };
  // The second and third rows use the same login, so the trimmed grants are the only difference
  // between them.
  const std::vector<Who> people = {
      {"owner", "owner@demo.talvaris.test", "demo-owner-1", false, true, true},
      {"member with customers.manage", "member@demo.talvaris.test", "demo-member-1", false, true, false},
      {"member with view rights only", "member@demo.talvaris.test", "demo-member-1", true, false, false},
  };
  // The last three fields hold the expected error code for each sort of person, with empty text
  // for a command that must succeed.
  struct Case {
    const char* command;
    kit::Json payload;
    const char* owner;
    const char* manager;
    const char* viewer;
  };
  const std::vector<Case> cases = {
      {"relationship.update", kit::Json{{"email", "biuro@example.com"}}, "", "", "42501"},
      {"contact.upsert", kit::Json{{"fields", kit::Json{{"name", "Ewa"}}}, {"primary", false}}, "", "",
       "42501"},
      {"relationship.archive", kit::Json::object(), "", "42501", "42501"},
  };
  for (const Who& who : people) {
    SCOPED_TRACE(who.name);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command);
      // A new world for each pair of person and command, so no case sees a card changed by another
      // and "rq-1" can be used every time.
      CustomerCardAreaWorld world(who.email, who.password, who.viewOnly);
      const customers::CustomerCardRead card = world.await(world.store.read(
          CustomerId::require(demo::kPortalCustomerId), OrganizationId::require(demo::kOrganizationId)));
      EXPECT_EQ(card.canManage, who.canManage);
      // Editing the party goes with managing the customer; it has no column of its own in the
      // table above.
      EXPECT_EQ(card.canEditParty, who.canManage);
      EXPECT_EQ(card.canArchive, who.canArchive);
      // View-only is tested first because such a person has `canArchive` false too and would
      // otherwise land in the manager's column. For "contact.upsert" that column says success,
      // while the viewer must get "42501". A member with full grants who archives falls through to
      // `manager`, also "42501".
      const char* expected = who.viewOnly ? c.viewer : (who.canArchive ? c.owner : c.manager);
      EXPECT_EQ(
          world.failureOf(world.store.command(world.command(c.command, card.revision, c.payload, "rq-1"))),
          expected);
      // A refused command must leave no trace, so the revision read afterwards is still the one
      // from before. Successful commands are skipped, as they move it.
      if (*expected != '\0') {
        EXPECT_EQ(world
                      .await(world.store.read(CustomerId::require(demo::kPortalCustomerId),
                                              OrganizationId::require(demo::kOrganizationId)))
                      .revision,
                  card.revision);
      }
    }
    // Creation is tried once for each person, in a world none of the commands above have touched.
    CustomerCardAreaWorld world(who.email, who.password, who.viewOnly);
    customers::CustomerCardCreate create{.kind = PartyKind::organization,
                                         .manualFields = kit::Json{{"displayName", "Browar Nowy Świat"}},
                                         .organizationId = OrganizationId::require(demo::kOrganizationId),
                                         .requestId = "rq-new"};
    EXPECT_EQ(world.failureOf(world.store.create(create)), who.canManage ? "" : "42501");
  }
}

// A customer typed by hand keeps the tax id and address its party was given, and the party is observed when
// it is made.
TEST(CustomerCardArea, AManualCustomerKeepsItsTaxIdAndAddress) {
  CustomerCardAreaWorld world;
  // The address carries both its parts and a ready first line, and its unit number is null. The
  // tax id is a declared, unverified identifier and must be kept all the same.
  const kit::Json fields{{"displayName", "Browar Nowy Świat"},
                         {"countryCode", "PL"},
                         {"registeredAddress", kit::Json{{"street", "Marszałkowska"},
                                                         {"buildingNumber", "1"},
                                                         {"unitNumber", nullptr},
                                                         {"postalCode", "00-001"},
                                                         {"city", "Warszawa"},
                                                         {"country", "PL"},
                                                         {"line1", "Marszałkowska 1"}}},
                         {"identifiers", kit::Json::array({kit::Json{{"country", "PL"},
                                                                     {"namespace", "tax"},
                                                                     {"role", "declared_tax_identifier"},
                                                                     {"value", "5260250274"},
                                                                     {"verified", false}}})}};
  const customers::CustomerCardWriteResult created =
      world.await(world.store.create({.kind = PartyKind::organization,
                                      .manualFields = fields,
                                      .organizationId = OrganizationId::require(demo::kOrganizationId),
                                      .requestId = "rq-manual"}));
  const customers::CustomerCardRead card =
      world.await(world.store.read(created.customerId, OrganizationId::require(demo::kOrganizationId)));
  // The card's `nip` is filled from the list of identifiers; nothing by that name was sent.
  EXPECT_EQ(card.customer.nip, "5260250274");
  // The address is joined into one line: street and number, then postal code and city, then
  // country. The null unit number leaves no gap or stray separator.
  EXPECT_EQ(card.customer.address, "Marszałkowska 1, 00-001 Warszawa, PL");
  ASSERT_EQ(card.party.identifiers.size(), 1u);
  EXPECT_EQ(card.party.identifiers[0].value, "5260250274");
  EXPECT_EQ(card.party.countryCode, "PL");
  // An exact match, so the time read here has to equal the one stamped when the party was made.
  EXPECT_EQ(card.party.observedAt, kit::parseIso8601(nowIso()));
  // Without an address or tax id there is none to keep.
  const customers::CustomerCardWriteResult bare =
      world.await(world.store.create({.kind = PartyKind::person,
                                      .manualFields = kit::Json{{"displayName", "Jan Lis"}},
                                      .organizationId = OrganizationId::require(demo::kOrganizationId),
                                      .requestId = "rq-bare"}));
  const customers::CustomerCardRead plain =
      world.await(world.store.read(bare.customerId, OrganizationId::require(demo::kOrganizationId)));
  // What is missing reads as no value, not as empty text.
  EXPECT_EQ(plain.customer.nip, std::nullopt);
  EXPECT_EQ(plain.customer.address, std::nullopt);
  // Fields of another shape are refused, not stored for the card's reader to choke on.
  for (const kit::Json& bad : {kit::Json{{"displayName", "X"}, {"registeredAddress", 5}},
                               kit::Json{{"displayName", "X"}, {"identifiers", kit::Json::array({"tax"})}},
                               kit::Json{{"displayName", "X"}, {"countryCode", 48}}}) {
    SCOPED_TRACE(kit::json::compact(bad));
    // The request id contains the bad fields themselves, so it differs from case to case and no
    // attempt can be answered from an earlier one.
    EXPECT_EQ(
        world.failureOf(world.store.create({.kind = PartyKind::organization,
                                            .manualFields = bad,
                                            .organizationId = OrganizationId::require(demo::kOrganizationId),
                                            .requestId = "rq-bad-" + kit::json::compact(bad)})),
        "22023");
  }
}

// Lists calls as rows of a label, who calls, the function's name, its arguments and the expected
// code, with "none" for success. The arguments are plain JSON, so a payload can be a number or a
// query a bare string, which the typed store would not let a test send.
TEST(CustomerCardArea, TheCallsRefuseWhomTheyMust) {
  struct Seeded {
    std::int64_t revision = 0;
    std::string contact;
  };
  // Looks up the current revision and a real contact id in the seeded data, so that the table does
  // not break when the demo data gets other values.
  const Seeded seeded = lookUpSeeded([](const kit::backend::testing::FakeBackend& backend) {
    Seeded found;
    // A relation's own `id` is the customer id, whereas the entries looked up below point to their
    // customer through `customer_id`.
    found.revision =
        selectRows(backend, "customer_card_relations",
                   [](const kit::Json& row) { return textOf(row, "id") == demo::kPortalCustomerId; })
            .front()["revision"]
            .asInt();
    found.contact = firstIdOf(backend, "customer_card_records", [](const kit::Json& row) {
      return textOf(row, "customer_id") == demo::kPortalCustomerId && textOf(row, "record_kind") == "contact";
    });
    return found;
  });
  const kit::Json card{{"organization_id_input", demo::kOrganizationId},
                       {"customer_id_input", demo::kPortalCustomerId}};
  // Each call uses the same request id. The table's expectations therefore hold only if no row
  // sees another's writes: the owner's archived contact and the member's update both succeed under
  // "rq-table" and at the same revision.
  auto command = [&](const char* text, kit::Json payload, std::int64_t revision, const char* customer) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"customer_id_input", customer},
                     {"request_id_input", "rq-table"},
                     {"command_input", text},
                     {"payload_input", payload},
                     {"expected_revision_input", revision}};
  };
  // A command that is right in customer and revision, so the text, the payload or the caller
  // decides the outcome.
  auto onCard = [&](const char* text, kit::Json payload) {
    return command(text, std::move(payload), seeded.revision, demo::kPortalCustomerId);
  };
  // Arguments for a customer typed by hand. The row without a kind starts from these and
  // overwrites `kind_input` with null.
  auto manual = [](kit::Json fields) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"request_id_input", "rq-table"},
                     {"kind_input", "organization"},
                     {"party_fields_input", fields}};
  };
  // Valid fields plus the one under test. It is set last because the key may be "countryCode"
  // itself: the row that sends 48 needs it to win over "PL" to be refused.
  auto fields = [](const char* key, kit::Json value) {
    kit::JsonObjectBuilder out;
    out.set("displayName", "Hydro-Serwis");
    out.set("countryCode", "PL");
    out.set(key, value);
    return out.build();
  };
  // A list with one identifier whose value and country can each be spoiled alone, so a refusal
  // points at that part.
  auto identifier = [](kit::Json value, kit::Json country) {
    return kit::Json::array(
        {kit::Json{{"namespace", "pl.nip"}, {"role", "tax"}, {"value", value}, {"country", country}}});
  };
  const char* kApply = "apply_my_customer_card_command";
  const char* kCreate = "create_my_customer_relation";
  const kit::Json contact{{"recordId", seeded.contact}};
  // Well formed, but no entry has it, so the answer is "P0002" for a missing row and not "22023"
  // for a bad argument.
  const kit::Json unknownEntry{{"recordId", "7c9e1a23-4b6d-4000-8000-00000000dead"}};
  // The codes keep the causes apart: "22023" for an argument of the wrong shape, "P0002" for an id
  // that names nothing, "42501" for a missing right, "40001" for an old revision and "PGRST301"
  // for a call without a session. Rows expecting "none" are controls, showing that the same
  // arguments without the defect pass.
  expectCalls({
      {"the card: a stranger", "stranger", "get_my_customer_card", card, "42501"},
      {"the card: an unknown customer", "member", "get_my_customer_card",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", "c7a1e3f5-2b4d-4f6a-8c0e-00000000dead"}},
       "P0002"},
      {"entries: a portal member", "portal", "get_my_customer_card_records",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", demo::kPortalCustomerId},
                 {"kind_input", "contact"}},
       "42501"},
      {"a command: a payload that is no object", "owner", kApply, onCard("relationship.update", kit::Json(1)),
       "22023"},
      {"a command: an unknown customer", "owner", kApply,
       command("contact.upsert", kit::Json::object(), seeded.revision,
               "c7a1e3f5-2b4d-4f6a-8c0e-00000000dead"),
       "P0002"},
      {"a command: a revision before", "owner", kApply,
       command("relationship.update", kit::Json::object(), seeded.revision - 1, demo::kPortalCustomerId),
       "40001"},
      {"a command: archiving without customers.archive", "member", kApply,
       onCard("relationship.archive", kit::Json::object()), "42501"},
      {"a command: restoring without customers.archive", "member", kApply,
       onCard("relationship.restore", kit::Json::object()), "42501"},
      {"a command: an unknown kind of entry", "owner", kApply,
       onCard("note.upsert", kit::Json{{"fields", kit::Json::object()}}), "22023"},
      {"a command: an unknown verb", "owner", kApply, onCard("contact.delete", contact), "22023"},
      {"a command: archiving an unknown entry", "owner", kApply, onCard("contact.archive", unknownEntry),
       "P0002"},
      {"a command: fields that are no object", "owner", kApply,
       onCard("contact.upsert", kit::Json{{"fields", "x"}}), "22023"},
      {"a command: changing an unknown entry", "owner", kApply,
       onCard("contact.upsert", kit::Json{{"recordId", "7c9e1a23-4b6d-4000-8000-00000000dead"},
                                          {"fields", kit::Json::object()}}),
       "P0002"},
      {"a command: archiving an entry", "owner", kApply, onCard("contact.archive", contact), "none"},
      {"a command: the member changes the relationship", "member", kApply,
       onCard("relationship.update", kit::Json{{"email", "a@b.pl"}}), "none"},
      {"duplicates: a portal member", "portal", "find_my_customer_duplicate_candidates",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"query_input", kit::Json{{"name", "a"}}}},
       "42501"},
      {"duplicates: a query that is no object", "member", "find_my_customer_duplicate_candidates",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"query_input", "a"}}, "22023"},
      {"candidates: anonymous", "anonymous", "find_my_customer_party_candidates",
       kit::Json{
           {"organization_id_input", demo::kOrganizationId}, {"query_input", ""}, {"kind_input", "person"}},
       "PGRST301"},
      {"candidates: a stranger", "stranger", "find_my_customer_party_candidates",
       kit::Json{
           {"organization_id_input", demo::kOrganizationId}, {"query_input", ""}, {"kind_input", "person"}},
       "42501"},
      {"candidates: a portal member", "portal", "find_my_customer_party_candidates",
       kit::Json{
           {"organization_id_input", demo::kOrganizationId}, {"query_input", ""}, {"kind_input", "person"}},
       "42501"},
      {"candidates: a query that is no text", "member", "find_my_customer_party_candidates",
       kit::Json{
           {"organization_id_input", demo::kOrganizationId}, {"query_input", 1}, {"kind_input", "person"}},
       "22023"},
      {"candidates: the member", "member", "find_my_customer_party_candidates",
       kit::Json{
           {"organization_id_input", demo::kOrganizationId}, {"query_input", ""}, {"kind_input", "person"}},
       "none"},
      {"creating: no party and no name", "owner", kCreate, manual(kit::Json::object()), "22023"},
      {"creating: no kind", "owner", kCreate,
       withColumn(manual(fields("countryCode", kit::Json("PL"))), "kind_input", kit::Json()), "22023"},
      {"creating: a country that is no text", "owner", kCreate, manual(fields("countryCode", kit::Json(48))),
       "22023"},
      {"creating: an address that is no object", "owner", kCreate,
       manual(fields("registeredAddress", kit::Json("Warszawa"))), "22023"},
      {"creating: an address line that is no text", "owner", kCreate,
       manual(fields("registeredAddress", kit::Json{{"city", 5}})), "22023"},
      {"creating: identifiers that are no list", "owner", kCreate,
       manual(fields("identifiers", kit::Json("x"))), "22023"},
      {"creating: an identifier without its value", "owner", kCreate,
       manual(fields("identifiers", identifier(kit::Json(""), kit::Json("PL")))), "22023"},
      {"creating: an identifier's country that is no text", "owner", kCreate,
       manual(fields("identifiers", identifier(kit::Json("5250001001"), kit::Json(1)))), "22023"},
      {"creating by hand", "member", kCreate,
       manual(fields("identifiers", identifier(kit::Json("5250001001"), kit::Json("PL")))), "none"},
      {"creating: an unknown party", "owner", kCreate,
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"request_id_input", "rq-table"},
                 {"party_id_input", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6cff"}},
       "P0002"},
      {"creating: another organization's party", "owner", kCreate,
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"request_id_input", "rq-table"},
                 {"party_id_input", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12"}},
       "42501"},
  });
  // A request id another person used is theirs.
  expectCalls(
      {{"a command under another's request id", "owner", kApply,
        onCard("relationship.update", kit::Json::object()), "42501"},
       {"creating under another's request id", "owner", kCreate,
        manual(fields("countryCode", kit::Json("PL"))), "42501"}},
      [](kit::backend::testing::FakeBackend& backend) {
        // Plants a request already made by the member under the id both calls use. The owner has
        // the rights and the right revision, so only the recorded caller can cause the refusal;
        // answering with the stored receipt would hand one person the result of another's request.
        appendRow(
            backend, "customer_card_requests",
            kit::Json{{"id", "rq-table"}, {"caller", demo::kMemberId}, {"receipt", kit::Json::object()}});
      });
  // The member passes a relationship update and a creation by hand in the first table. Here the
  // grants are cut to the view ones before the calls, and both kinds of write must turn into
  // "42501".
  expectCalls({{"a command without customers.manage", "member", kApply,
                onCard("relationship.update", kit::Json::object()), "42501"},
               {"creating without customers.manage", "member", kCreate,
                manual(fields("countryCode", kit::Json("PL"))), "42501"}},
              leaveTheMemberViewGrantsOnly);
}

}  // namespace
}  // namespace talvaris::localbackend
