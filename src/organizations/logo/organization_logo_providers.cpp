// The logo source, the logo bytes and the logo view.
#include "src/organizations/logo/organization_logo_providers.h"

#include "kit/core/errors.h"
#include "kit/ui/image.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/logo/organization_logo_file.h"
#include "src/shared/controls/organization_logo.h"

namespace talvaris {
namespace {

// Brings stored logo bytes to the logo tile: one provider builds the source, a keyed provider
// loads bytes through it, and the view passes them on once their header fits. The loader watches
// the auth epoch only to run again when it changes. It takes the snapshot before the read and
// compares it afterwards, so bytes read under an earlier organization context end as an error.
kit::Future<std::string> loadOrganizationLogoBytes(kit::Ref ref, OrganizationLogoKey key) {
  (void)ref.watch(sessionAuthEpochProvider);
  auto tracker = ref.read(activeOrganizationContextSnapshotProvider.notifier());
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const std::shared_ptr<OrganizationLogoSource> source = ref.watch(organizationLogoSourceProvider);
  std::string bytes = co_await source->read(key.organizationId, key.logo);
  if (!ref.mounted() || !tracker->isCurrent(snapshot)) throw kit::StateError("Organization context changed");
  co_return bytes;
}

}  // namespace

const kit::Provider<std::shared_ptr<OrganizationLogoSource>> organizationLogoSourceProvider(
    [](kit::Ref& ref) -> std::shared_ptr<OrganizationLogoSource> {
      kit::Ref captured = ref;  // not mounted once this build is over
      // The callback ignores which organization changed and invalidates the selector options as a
      // whole.
      return std::make_shared<SupabaseOrganizationLogoSource>(
          ref.watch(backendClientProvider), [captured](const OrganizationId&) mutable {
            if (captured.mounted()) captured.invalidate(currentActiveOrganizationSelectorOptionsProvider);
          });
    });

// The lambda gets references, but the loader takes ref and key by value, so its coroutine keeps
// its own copies across the await.
const kit::FutureProvider<std::string>::Family<OrganizationLogoKey, OrganizationLogoKeyHash>
    organizationLogoBytesProvider =
        kit::FutureProvider<std::string>::family<OrganizationLogoKey, OrganizationLogoKeyHash>(
            [](kit::Ref& ref, const OrganizationLogoKey& key) { return loadOrganizationLogoBytes(ref, key); })
            .named("organizationLogoBytesProvider")
            .autoDispose();

kit::ui::WidgetPtr OrganizationLogoView::build(kit::ui::BuildContext& context,
                                               kit::ui::WidgetRef& ref) const {
  std::shared_ptr<const std::string> bytes;
  // Without a logo reference the bytes provider is not watched, so no read starts.
  if (options.logo) {
    const auto& value =
        ref.watch(organizationLogoBytesProvider(OrganizationLogoKey{*options.logo, options.organizationId}));
    const auto* scope = context.dependOnInheritedWidgetOfExactType<kit::ui::ImageCodecScope>();
    // A value accompanied by an error is not shown, and without a codec in scope the header cannot
    // be checked, so bytes stays null.
    if (value.hasValue() && !value.hasError() && scope && scope->codec &&
        organizationLogoHeaderFits(*scope->codec, value.requireValue())) {
      // The tile shares ownership of this copy, independent of the provider's value.
      bytes = std::make_shared<const std::string>(value.requireValue());
    }
  }
  return kit::ui::make<shared::controls::OrganizationLogo>(shared::controls::OrganizationLogoOptions{
      .organizationName = options.name, .logoBytes = std::move(bytes), .size = options.size});
}

}  // namespace talvaris
