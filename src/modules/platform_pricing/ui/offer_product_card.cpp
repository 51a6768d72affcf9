// The expandable product card.
#include "src/modules/platform_pricing/ui/offer_product_card.h"

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/page_storage.h"
#include "kit/ui/text.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_pricing {

using namespace kit::ui::widget_names;

namespace {

// Draws a product card from the widget's options and owns one piece of changing state, whether the
// card is open. The flag is read from the page storage bucket when the state starts, build uses it
// to choose the arrow icon and to add the expanded content, and a tap on the header flips it and
// writes it back. Reading and writing share one key computed at the start, so the two have to keep
// using the same string.
class OfferProductCardState final : public kit::ui::State<OfferProductCard> {
 public:
  void initState() override {
    const OfferProductCardOptions& options = widget().options;
    // A card titled "Flota" without a storage key is kept under "offer-product-card:Flota", so two
    // such cards with one title in the same bucket share their expansion.
    storageKey_ = "offer-product-card:" + (options.storageKey.empty() ? options.title : options.storageKey);
    bucket_ = kit::ui::PageStorage::bucketOf(context());
    // Without a bucket, or without a stored value, the card starts closed.
    expanded_ = bucket_ ? bucket_->readBool(storageKey_).value_or(false) : false;
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OfferProductCardOptions& options = widget().options;
    const PricingTexts texts = PricingTexts::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList summary;
    // Trimming only decides whether there is a description to show; the text itself goes in
    // untrimmed.
    if (options.description && !kit::text::trim(*options.description).empty()) {
      summary.push_back(
          make<kit::ui::Text>(*options.description, kit::ui::TextOptions{.maxLines = 2, .ellipsis = true}));
    }
    if (options.statusLine && !options.statusLine->empty())
      summary.push_back(make<kit::ui::Text>(*options.statusLine));
    if (options.processingBadge) summary.push_back(options.processingBadge);
    if (options.currentPrice) {
      kit::ui::TextStyle strong = theme.textTheme.bodyMedium;
      strong.fontWeight = 600;
      summary.push_back(make<kit::ui::Text>(texts.text("offerCurrentPrice") + ": " + *options.currentPrice,
                                            kit::ui::TextOptions{.style = strong}));
    }
    if (options.draftPrice) {
      kit::ui::TextStyle secondary = theme.textTheme.bodyMedium;
      secondary.color = theme.colorScheme.secondary;
      summary.push_back(make<kit::ui::Text>(texts.text("offerUnpublishedDraft") + ": " + *options.draftPrice,
                                            kit::ui::TextOptions{.style = secondary}));
    }
    WidgetList column;
    column.push_back(make<material::ListTile>(material::ListTileOptions{
        .leading = make<kit::ui::Icon>(options.icon),
        .title = options.title,
        .trailing = make<kit::ui::Icon>(expanded_ ? "expand_less" : "expand_more"),
        .onTap = [this] { toggle(); },
        .semanticsIdentifier = options.storageKey,
        .subtitleWidget =
            summary.empty() ? nullptr : shared::controls::spacedColumn(std::move(summary), 2)}));
    if (expanded_) {
      WidgetList content;
      // The options are const and a rebuild needs the children again, so they are copied into a
      // list that can be moved away.
      for (const WidgetPtr& child : options.expanded) content.push_back(child);
      column.push_back(make<kit::ui::Padding>(kit::ui::EdgeInsets::only(16, 0, 16, 12),
                                              shared::controls::spacedColumn(std::move(content), 8)));
    }
    return make<material::Card>(make<kit::ui::Column>(
        std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

 private:
  void toggle() {
    setState([this] { expanded_ = !expanded_; });
    // Written after the flip, so the bucket receives the new value; without a bucket the expansion
    // lasts as long as this state.
    if (bucket_) bucket_->writeBool(storageKey_, expanded_);
  }

  std::string storageKey_;
  std::shared_ptr<kit::ui::PageStorageBucket> bucket_;
  bool expanded_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> OfferProductCard::createState() const {
  return std::make_unique<OfferProductCardState>();
}

}  // namespace talvaris::platform_pricing
