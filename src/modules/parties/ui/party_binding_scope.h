// A party screen built for one binding (what it shows and the PartyScreenContext `scope` it holds for):
// the widget carries the binding, its state reads it as widget().binding and is current while it is
// mounted and the scope holds.
//
//   class InboxScopeState;
//   using InboxScope = PartyBindingScope<InboxBinding, InboxScopeState>;
//   class InboxScopeState final : public PartyBindingState<InboxScope> { ... if (!isCurrent()) ... };
#pragma once

#include <memory>
#include <utility>

#include "kit/ui/consumer.h"
#include "src/modules/parties/ui/party_screen_context.h"

namespace talvaris::parties {

template <class Binding, class State>
class PartyBindingScope final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PartyBindingScope(Binding binding) : binding(std::move(binding)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override { return std::make_unique<State>(); }
  const Binding binding;
};

template <class Widget>
class PartyBindingState : public kit::ui::ConsumerState<Widget> {
 public:
  bool isCurrent() { return this->mounted() && this->widget().binding.scope.holds(this->ref()); }
};

}  // namespace talvaris::parties
