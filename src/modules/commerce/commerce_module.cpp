// The commerce module's entry.
#include "src/modules/commerce/commerce_module.h"

#include "kit/core/errors.h"
#include "kit/ui/consumer.h"
#include "src/app/cmms_app.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/modules/commerce/data/order_service_source.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/data/public_offer_catalog.h"
#include "src/modules/commerce/texts/commerce_strings.h"
#include "src/modules/commerce/texts/discount_strings.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/modules/commerce/ui/commerce_return_page.h"
#include "src/modules/commerce/ui/organization_commerce_page.h"
#include "src/modules/commerce/ui/public_offer_entry.h"
#include "src/modules/organization_settings/ui/billing_profile_section.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::commerce {
namespace {

// The build-system route: an approved free plan opens the workspace home, the details button the setup.
class BuildSystemRoutePage final : public kit::ui::ConsumerWidget {
 public:
  // Gives the page its two ways out as callbacks. They run long after this build has returned, so
  // they hold the container's address and not `ref`; the container has to outlive the page.
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    kit::ProviderContainer* container = &ref.container();
    // Turns a location into a callback that goes there. The navigator is looked up when the
    // callback runs, so a navigator replaced after the build is still the one used.
    const auto go = [container](std::string location) {
      return [container, location] {
        // The navigator may be an empty function, and calling that would throw
        // std::bad_function_call. The test turns the tap into nothing instead.
        if (const auto& navigate = container->read(appNavigateToLocationProvider)) navigate(location);
      };
    };
    return kit::ui::make<OrganizationCommercePage>(OrganizationCommercePageOptions{
        .buildSystemMode = true, .onActivated = go("/"), .onOrganizationDetails = go("/organization-setup")});
  }
};

// "/organization-setup" for an owner: the billing details, whose save starts the work at "/".
class OrganizationSetupBillingRoute final : public kit::ui::ConsumerWidget {
 public:
  // Here the navigator is read once, during the build, and copied into the save callback, unlike
  // the route above, which looks it up on each use.
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    std::function<void(const std::string&)> go = ref.read(appNavigateToLocationProvider);
    // The second argument is the "startWork" text in the context's language. It replaces the
    // section's own wording, since saving here leads on to the workspace.
    return kit::ui::make<organization_settings::BillingProfileSection>(
        [go] {
          if (go) go("/");
        },
        std::string(PublicOfferStrings::of(context).text("startWork")));
  }
};

}  // namespace

// Puts the module together as a plain value. The routes, stores and root overrides are functions,
// so calling this builds no page and opens no store; that happens when the app runs them. Only the
// text tables are read at once.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "commerce",
      .routes = {moduleRouteAt("/commerce",
                               [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                 // Default options: the same page as the build-system route shows,
                                 // but without its mode and its two callbacks.
                                 return kit::ui::make<OrganizationCommercePage>();
                               }),
                 moduleRouteAt("/build-system",
                               [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                 return kit::ui::make<BuildSystemRoutePage>();
                               }),
                 moduleRouteAt("/organization-setup",
                               [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                 return kit::ui::make<OrganizationSetupBillingRoute>();
                               })},
      .storeProviders =
          [](const ModuleContext& context) {
            // Each store is declared under its interface and not its own class, so that the
            // override below carries the pointer type the provider is read with. `auto` would give
            // the concrete type. All three work over the one backend of the context; only this one
            // also needs the checkout host.
            std::shared_ptr<OrganizationCommerceSource> commerce =
                std::make_shared<SupabaseOrganizationCommerceRepository>(context.ports.backend,
                                                                         context.ports.settings.checkoutHost);
            std::shared_ptr<PublicOfferAvailabilitySource> publicOffers =
                std::make_shared<SupabasePublicOfferAvailabilitySource>(context.ports.backend);
            std::shared_ptr<OrderServiceSource> orderServices =
                std::make_shared<SupabaseOrderServiceSource>(context.ports.backend);
            // The pointers are moved out, so the three locals are empty from here on and the
            // overrides hold the stores.
            return std::vector<kit::Override>{
                organizationCommerceSourceProvider.overrideWithValue(std::move(commerce)),
                publicOfferAvailabilitySourceProvider.overrideWithValue(std::move(publicOffers)),
                orderServiceSourceProvider.overrideWithValue(std::move(orderServices))};
          },
      .rootOverrides =
          [](const ModuleContext&) {
            // The root view gets builders and not finished widgets, because the order, the
            // selection and the callbacks are known only when it shows a page. The context is not
            // needed.
            return std::vector<kit::Override>{
                commerceReturnPageProvider.overrideWithValue(CommerceReturnPageBuilder(
                    [](std::string order,
                       std::function<void(const OrganizationId&)> open) -> kit::ui::WidgetPtr {
                      // The order arrives as text and becomes a typed id here, at the module's
                      // edge.
                      return kit::ui::make<CommerceReturnPage>(SubscriptionOrderId::from(order),
                                                               std::move(open));
                    })),
                publicOfferEntryProvider.overrideWithValue(PublicOfferEntryBuilder(
                    [](std::optional<PublicOfferSelection> selection, std::function<void()> account,
                       std::function<void()> activated) -> kit::ui::WidgetPtr {
                      // `account` and `activated` have the same type, so the compiler would not
                      // notice if they were swapped; the named options keep them apart.
                      return kit::ui::make<PublicOfferEntry>(
                          PublicOfferEntryOptions{.publicOfferSelection = std::move(selection),
                                                  .onOpenAccount = std::move(account),
                                                  .onActivated = std::move(activated)});
                    }))};
          }};
  // Each table is listed with the path of the file its rows come from, so a moved or renamed file
  // has to be followed here. Only the keyed table has sentence keys, taken from its English
  // instance.
  entry.texts = {{.file = "src/modules/commerce/texts/discount_texts.inc", .rows = discountTextTable()},
                 {.file = "src/modules/commerce/texts/commerce_texts.inc", .rows = commerceTextTable()},
                 {.file = "src/modules/commerce/texts/organization_commerce_keyed_texts.inc",
                  .rows = organizationCommerceKeyedTextTable(),
                  .sentenceKeys = OrganizationCommerceTexts("en").table().sentenceKeys}};
  return entry;
}

}  // namespace talvaris::commerce
