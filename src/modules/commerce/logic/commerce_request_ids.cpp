// The commerce request ids by intent and their keys.
#include "src/modules/commerce/logic/commerce_request_ids.h"

#include <algorithm>

#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"

namespace talvaris::commerce {

// Keeps one request id per intent, so that repeating the same action sends the same id. A caller
// builds a key with one of the functions below, gets its id from idFor, and reports a failure to
// settle, which decides whether the id is kept. An empty makeId is replaced by
// newOperationRequestId.
CommerceRequestIds::CommerceRequestIds(std::function<std::string()> makeId)
    : makeId_(makeId ? std::move(makeId)
                     : std::function<std::string()>([] { return newOperationRequestId(); })) {}

// Creates an id only on the first call for a key. The reference points into the map, so it must
// not be used after settle has erased that key.
const std::string& CommerceRequestIds::idFor(const std::string& intentKey) {
  auto found = ids_.find(intentKey);
  if (found == ids_.end()) found = ids_.emplace(intentKey, makeId_()).first;
  return found->second;
}

std::optional<std::string> CommerceRequestIds::find(const std::string& intentKey) const {
  auto found = ids_.find(intentKey);
  if (found == ids_.end()) return std::nullopt;
  return found->second;
}

// Only a definite refusal frees the key for a new id; after other failures a retry carries the old
// one.
void CommerceRequestIds::settle(const std::string& intentKey, const std::exception_ptr& failure) {
  if (isDefiniteCommerceRefusal(failure)) ids_.erase(intentKey);
}

std::string orderIntentKey(const CommerceOfferId& offerId, std::int64_t revision,
                           const kit::Json& calculation) {
  // Hashing the canonical form makes the key independent of the order of the calculation's
  // members.
  return "order:" + offerId.value() + ":" + std::to_string(revision) + ":" +
         kit::sha256Hex(canonicalize(calculation));
}

// Text parts go in without quotes, so "a", null and 3 give "quote:a:null:3"; the order of the
// parts matters.
std::string quoteIntentKey(const std::vector<kit::Json>& parts) {
  std::string key = "quote";
  for (const kit::Json& part : parts) {
    key += ':';
    if (part.isNull()) {
      key += "null";
    } else if (part.isString()) {
      key += part.asString();
    } else {
      key += kit::json::compact(part);
    }
  }
  return key;
}

std::string renewalIntentKey(std::int64_t revision, std::vector<std::string> excludedKeys) {
  // Sorting the by-value copy makes the selection order irrelevant: revision 4 with b and a gives
  // "renewal:4:a,b".
  std::sort(excludedKeys.begin(), excludedKeys.end());
  std::string key = "renewal:" + std::to_string(revision) + ":";
  for (std::size_t i = 0; i < excludedKeys.size(); ++i) {
    if (i > 0) key += ',';
    key += excludedKeys[i];
  }
  return key;
}

// The revision is part of the key, so cancelling the same contract at a later revision gets a new
// id.
std::string cancelIntentKey(const CommerceContractId& contractId, std::int64_t revision) {
  return "cancel:" + contractId.value() + ":" + std::to_string(revision);
}

}  // namespace talvaris::commerce
