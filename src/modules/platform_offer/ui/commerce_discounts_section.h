// CommerceDiscountsSection: the discounts view of the offer tab. While the platform operator is resolved it
// shows the discount list (one per operator, session and acting context: a change of any builds a fresh
// one), otherwise "changed". The list reads the administration, searches by code and label, and creates,
// edits (DiscountEditor) and archives codes through the commerce commands after a second factor; every
// reload makes dialogs opened before it unable to write.
//
//   make<CommerceDiscountsSection>()
#pragma once

#include <functional>
#include <memory>

#include "kit/json/json.h"
#include "kit/ui/consumer.h"

namespace talvaris::platform_offer {

class CommerceDiscountsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// The list's one-shot closed signal: closed once (context lost, list disposed), never opened again. The
// editor watches the same context as the list, so it draws again whenever the signal may have closed.
class DiscountListSignal {
 public:
  bool closed() const { return closed_; }
  void close() { closed_ = true; }

 private:
  bool closed_ = false;
};

// The editor of one code (a null row: a new one), popped with the parameters of "discount.save" or nothing.
// While the list's signal is open and `isCurrent` holds it shows the form, else only "changed".
class DiscountEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  DiscountEditor(kit::Json discount, std::shared_ptr<DiscountListSignal> closed,
                 std::function<bool()> isCurrent)
      : discount(std::move(discount)), closed(std::move(closed)), isCurrent(std::move(isCurrent)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::Json discount;
  const std::shared_ptr<DiscountListSignal> closed;
  const std::function<bool()> isCurrent;
};

}  // namespace talvaris::platform_offer
