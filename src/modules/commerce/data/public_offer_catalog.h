// The public offer catalogue: which (preset version, price version) pairs the operator publishes for
// everyone, read from the anonymous public system catalogue, and the port that answers whether one pair
// is public (reading the catalogue anew for every question).
//
//   PublicOfferPairs pairs = publicOfferSelections(co_await readPublicSystemCatalog(client));
//   pairs.contains({.preset = presetVersionId, .price = priceVersionId});
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/public_offer_selection.h"

namespace kit::backend {
class Client;
}

namespace talvaris::commerce {

struct PublicOfferPair {
  PresetVersionId preset;
  PriceVersionId price;

  friend bool operator==(const PublicOfferPair&, const PublicOfferPair&) = default;
};
struct PublicOfferPairHash {
  std::size_t operator()(const PublicOfferPair& pair) const;
};

// The public pairs in reply order; ids compared exactly once trimmed.
class PublicOfferPairs {
 public:
  PublicOfferPairs() = default;
  const std::vector<PublicOfferPair>& inOrder() const { return ordered_; }
  bool contains(const PublicOfferPair& pair) const { return index_.count(pair) != 0; }
  std::size_t size() const { return ordered_.size(); }
  friend bool operator==(const PublicOfferPairs& a, const PublicOfferPairs& b) {
    return a.ordered_ == b.ordered_;
  }

 private:
  friend PublicOfferPairs publicOfferSelections(const kit::Json& reply);
  std::vector<PublicOfferPair> ordered_;
  std::unordered_set<PublicOfferPair, PublicOfferPairHash> index_;
};

// RPC get_public_system_catalog_v1 without parameters, kit::TimeoutError after 12 seconds.
kit::Future<kit::Json> readPublicSystemCatalog(std::shared_ptr<kit::backend::Client> client);
// The pairs of a catalogue of schemaVersion 1; kit::FormatError "Invalid public catalog", "Invalid public
// preset", "Invalid public offer" (a blank id among them) or "Duplicate public selection" otherwise.
PublicOfferPairs publicOfferSelections(const kit::Json& reply);

class PublicOfferAvailabilitySource {
 public:
  virtual ~PublicOfferAvailabilitySource() = default;
  virtual kit::Future<bool> contains(PublicOfferSelection selection) = 0;
};

class SupabasePublicOfferAvailabilitySource final : public PublicOfferAvailabilitySource {
 public:
  explicit SupabasePublicOfferAvailabilitySource(std::shared_ptr<kit::backend::Client> client);
  // Reads the catalogue again (no cache) and looks for the exact pair.
  kit::Future<bool> contains(PublicOfferSelection selection) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// A SupabasePublicOfferAvailabilitySource over backendClientProvider.
extern const kit::Provider<std::shared_ptr<PublicOfferAvailabilitySource>>
    publicOfferAvailabilitySourceProvider;

}  // namespace talvaris::commerce
