// The commerce screens' request ids by intent: one id per intent key (an order of one offer revision and
// calculation, a quote, a renewal selection, a cancellation), made on first use and reused while the intent
// is unchanged; a definite refusal drops an intent's id, the whole map is emptied on a context change.
//
//   CommerceRequestIds ids;
//   const std::string key = orderIntentKey(offerId, revision, calculation);
//   OfferCommand command{..., .requestId = ids.idFor(key)};
//   try { co_await source->createOrder(std::move(command)); }
//   catch (...) { ids.settle(key, std::current_exception()); throw; }
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/commerce/commerce_ids.h"
#include "src/modules/commerce/data/commerce_refusals.h"

namespace talvaris::commerce {

class CommerceRequestIds {
 public:
  // Ids from `makeId` (newOperationRequestId unless a test gives its own).
  explicit CommerceRequestIds(std::function<std::string()> makeId = {});

  // The intent's id, made and kept on first use.
  const std::string& idFor(const std::string& intentKey);
  // Keeps `id` as the intent's id (an earlier request the data carry).
  void keep(const std::string& intentKey, std::string id) { ids_[intentKey] = std::move(id); }
  std::optional<std::string> find(const std::string& intentKey) const;
  // After a failure: drops the intent's id when the backend refused definitely, keeps it otherwise.
  void settle(const std::string& intentKey, const std::exception_ptr& failure);
  void clear() { ids_.clear(); }
  bool empty() const { return ids_.empty(); }

 private:
  std::function<std::string()> makeId_;
  std::map<std::string, std::string> ids_;
};

// "order:" offer id ":" revision ":" SHA-256 of the calculation's canonical JSON.
std::string orderIntentKey(const CommerceOfferId& offerId, std::int64_t revision,
                           const kit::Json& calculation);
// "quote:" then, joined by ":", the price version id, currency, snapshot id, renewal revision, add-on access
// version, period unit and discount code; an absent value (JSON null) is written as null.
std::string quoteIntentKey(const std::vector<kit::Json>& parts);
// "renewal:" revision ":" the excluded keys sorted ascending, joined by ",".
std::string renewalIntentKey(std::int64_t revision, std::vector<std::string> excludedKeys);
// "cancel:" contract id ":" revision.
std::string cancelIntentKey(const CommerceContractId& contractId, std::int64_t revision);

}  // namespace talvaris::commerce
