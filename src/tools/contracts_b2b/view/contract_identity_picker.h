// The party card search the contract form shows under each party heading: the hint, then (with a
// directory) a section to search the visible cards, list them page by page, pick one, confirm it and
// import that revision; the flow is ContractIdentitySearch. Without a directory it says so and offers
// nothing.
//
//   make<ContractIdentityPicker>(ContractIdentityPicker::Options{.directory = port, .locale = "pl",
//       .onImported = [&](const ContractIdentityImport& imported) { ... }});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/widget.h"
#include "src/tools/contracts_b2b/identity_search.h"

namespace talvaris::contracts_b2b {

class ContractIdentityPicker final : public kit::ui::StatefulWidget {
 public:
  struct Options {
    std::shared_ptr<ToolExternalServicePort> directory{};
    std::optional<std::string> sessionFingerprint{};
    std::int64_t formGeneration = 0;
    bool enabled = true;
    std::string locale = "pl";
    std::function<void(const ContractIdentityImport&)> onImported{};
    // Keys of the picker's controls end in ":" and this (the form's role).
    std::string role = "provider";
    bool initiallyExpanded = false;
  };
  explicit ContractIdentityPicker(Options options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Options options;
};

class ContractIdentityPickerState final : public kit::ui::State<ContractIdentityPicker> {
 public:
  const ContractIdentitySearch& flow() const { return *flow_; }

 protected:
  void initState() override;
  void didUpdateWidget(const ContractIdentityPicker& oldWidget) override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  ContractIdentitySearch::Settings settingsOf(const ContractIdentityPicker::Options& options) const;
  std::shared_ptr<ContractIdentitySearch> flow_;
  std::shared_ptr<kit::ui::TextEditingController> query_;
};

}  // namespace talvaris::contracts_b2b
