// Request ids by intent: reuse for the same intent, a new id for a changed one, dropped after a definite
// refusal and kept after a transport failure or an unconfirmed outcome; the intent keys' shapes.
#include "src/modules/commerce/logic/commerce_request_ids.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// Checks CommerceRequestIds through a predictable id maker, and the four intent key functions as
// plain string builders. countingIds hands out "id-1", "id-2" and so on, so a test can tell a
// reused id from a newly made one. The counter lives behind a shared_ptr because the lambda goes
// into a std::function, whose copies then continue one sequence. A second call to countingIds
// starts again at "id-1".
CommerceRequestIds countingIds() {
  auto next = std::make_shared<int>(0);
  return CommerceRequestIds([next] { return "id-" + std::to_string(++*next); });
}

TEST(CommerceRequestIds, ReusesAnIntentsIdAndMakesANewOneForAnother) {
  CommerceRequestIds ids = countingIds();
  EXPECT_EQ(ids.idFor("a"), "id-1");
  EXPECT_EQ(ids.idFor("a"), "id-1");
  EXPECT_EQ(ids.idFor("b"), "id-2");
  // Clearing empties the map but not the counter, so "id-3" proves that a new id was made for "a".
  ids.clear();
  EXPECT_EQ(ids.idFor("a"), "id-3");
}

TEST(CommerceRequestIds, DropsTheIdOnlyAfterADefiniteRefusal) {
  struct Case {
    const char* name;
    std::exception_ptr failure;
    bool kept;
  };
  // The first four failures say the request was refused, so their ids go. After the last three the
  // outcome is unknown, and a retry must carry the same id.
  const std::vector<Case> cases = {
      {"expired quote",
       std::make_exception_ptr(kit::backend::BackendError(400, "P0001", "Quote expired; preview again")),
       false},
      {"revision conflict",
       std::make_exception_ptr(kit::backend::BackendError(409, "40001", "Offer revision conflict")), false},
      {"refused function",
       std::make_exception_ptr(
           kit::backend::FunctionError("stripe-subscription-action", 422, "{}", Json::object())),
       false},
      {"local refusal", std::make_exception_ptr(kit::StateError("Invalid provider URL")), false},
      {"server failure", std::make_exception_ptr(kit::backend::BackendError(503, "503", "unavailable")),
       true},
      {"no answer", std::make_exception_ptr(kit::TimeoutError("timed out")), true},
      {"unreadable answer", std::make_exception_ptr(kit::FormatError("reply is not an object")), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommerceRequestIds ids = countingIds();
    // Copied, because idFor returns a reference to the stored id and settle may erase that entry.
    const std::string first = ids.idFor("quote:x");
    ids.settle("quote:x", c.failure);
    EXPECT_EQ(ids.idFor("quote:x") == first, c.kept);
  }
}

TEST(CommerceIntentKeys, OrderKeyFollowsRevisionAndCanonicalCalculation) {
  const Json calculation = Json::parse(R"({"amountMinor":1000,"currency":"PLN"})");
  // The same members in another order must hash alike, or a reordered calculation would count as a
  // new order.
  const Json reordered = Json::parse(R"({"currency":"PLN","amountMinor":1000})");
  const Json changed = Json::parse(R"({"amountMinor":1200,"currency":"PLN"})");
  const std::string key = orderIntentKey(CommerceOfferId::require("offer-1"), 3, calculation);
  EXPECT_EQ(key.rfind("order:offer-1:3:", 0), 0u);
  // A SHA-256 digest is 32 bytes, written as 64 hex digits.
  EXPECT_EQ(key.size(), std::string("order:offer-1:3:").size() + 64);
  EXPECT_EQ(orderIntentKey(CommerceOfferId::require("offer-1"), 3, reordered), key);
  EXPECT_NE(orderIntentKey(CommerceOfferId::require("offer-1"), 4, calculation), key);
  EXPECT_NE(orderIntentKey(CommerceOfferId::require("offer-1"), 3, changed), key);
}

TEST(CommerceIntentKeys, QuoteRenewalAndCancelKeys) {
  EXPECT_EQ(quoteIntentKey({Json("pv-1"), Json("PLN"), Json(), Json(4), Json("v2"), Json("month"), Json()}),
            "quote:pv-1:PLN:null:4:v2:month:null");
  // Sorting makes the order of selection irrelevant, and an empty list still leaves the closing
  // colon.
  EXPECT_EQ(renewalIntentKey(7, {"rentals", "costs"}), "renewal:7:costs,rentals");
  EXPECT_EQ(renewalIntentKey(7, {}), "renewal:7:");
  EXPECT_EQ(cancelIntentKey(CommerceContractId::require("contract-1"), 2), "cancel:contract-1:2");
}

}  // namespace
}  // namespace talvaris::commerce
