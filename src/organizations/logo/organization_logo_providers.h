// The logo's providers: the source over the application's backend client (a change makes the directory,
// and with it every logo reference, read again) and the bytes of one logo for the current context; and
// OrganizationLogoView, the logo tile that watches those bytes.
//
//   make<OrganizationLogoView>(OrganizationLogoViewOptions{.organizationId = "org-1", .name = "Serwis",
//                                                          .logo = reference, .size = 100});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/ui/consumer.h"
#include "src/organizations/logo/organization_logo_source.h"

namespace talvaris {

// A SupabaseOrganizationLogoSource whose changes invalidate the selector options; after disposal the
// change callback does nothing.
extern const kit::Provider<std::shared_ptr<OrganizationLogoSource>> organizationLogoSourceProvider;

struct OrganizationLogoKey {
  OrganizationLogoReference logo;
  OrganizationId organizationId;
  friend bool operator==(const OrganizationLogoKey&, const OrganizationLogoKey&) = default;
};

struct OrganizationLogoKeyHash {
  std::size_t operator()(const OrganizationLogoKey& key) const noexcept {
    return std::hash<OrganizationLogoAssetId>{}(key.logo.assetId) ^
           (std::hash<std::int64_t>{}(key.logo.version) << 1) ^
           (std::hash<OrganizationId>{}(key.organizationId) << 2);
  }
};

// The logo's bytes; a StateError "Organization context changed" when the context moved during the read.
// Auto-disposing: dropped when the last view goes; a new version is a new key and a new read.
extern const kit::FutureProvider<std::string>::Family<OrganizationLogoKey, OrganizationLogoKeyHash>
    organizationLogoBytesProvider;

struct OrganizationLogoViewOptions {
  OrganizationId organizationId;
  std::string name{};
  std::optional<OrganizationLogoReference> logo{};
  double size = 48;
};

// The placeholder while loading, on failure, without a logo and for bytes whose header is over the
// logo's pixel limit (they are never decoded).
class OrganizationLogoView final : public kit::ui::ConsumerWidget {
 public:
  explicit OrganizationLogoView(OrganizationLogoViewOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const OrganizationLogoViewOptions options;
};

}  // namespace talvaris
