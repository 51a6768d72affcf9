// The global currency policy on screen: the card of the `currencyConfiguration` surface (base currency, the
// last market refresh, New version and Refresh) and the dialog CommerceCurrencySettingsEditor on the pricing
// editor frame: payment methods, per-currency corrections, a conversion preview whose late replies are
// dropped, and Save, which hands {definition_input} to `onPersist`.
//
//   showDialog<Json>(context, make<CommerceCurrencySettingsEditor>(settings, persist, preview));
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

namespace talvaris::platform_pricing {

class PricingTexts;

// The price input, the currency and the policy to the reply as it came.
using CurrencyPreviewCallback =
    std::function<kit::Future<kit::Json>(kit::Json priceInput, std::string currency, kit::Json policy)>;

class CommerceCurrencySettingsEditor final : public kit::ui::StatefulWidget {
 public:
  CommerceCurrencySettingsEditor(kit::Json settings, SaveCallback onPersist,
                                 CurrencyPreviewCallback onPreview)
      : settings(std::move(settings)), onPersist(std::move(onPersist)), onPreview(std::move(onPreview)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::Json settings;
  const SaveCallback onPersist;
  const CurrencyPreviewCallback onPreview;
};

struct GlobalCurrencyCardOptions {
  kit::Json administration = kit::Json::object();
  bool busy = false;
  std::function<void()> onEdit{};
  std::function<void()> onRefresh{};
};
// The card; a currency settings value of the wrong type is a kit::FormatError (the section's failure view).
kit::ui::WidgetPtr globalCurrencyCard(kit::ui::BuildContext& context,
                                      const GlobalCurrencyCardOptions& options);

// An ISO-8601 time in local time, abbreviated date then 24-hour time; "—" when it does not parse.
std::string currencyObservedTime(const std::optional<std::string>& value, const std::string& language);

}  // namespace talvaris::platform_pricing
