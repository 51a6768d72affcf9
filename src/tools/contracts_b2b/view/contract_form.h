// The classic contract form: both parties (by hand or from an imported card, under each party's identity
// picker), the services (1 to 100), the term, the remuneration, acceptance, the test sections and notes;
// saving hands a "createDraft" or "applyChanges" run to the host and stays busy until the host answers
// with a new configuration, so two quick presses start one run.
//
//   make<ContractForm>(ContractForm::Options{.locale = "pl", .onRun = run, .draft = draft, ...});
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/widget.h"
#include "src/tools/contracts_b2b/contract_form_model.h"

namespace talvaris {
class ToolExternalServicePort;
}

namespace talvaris::contracts_b2b {

class ContractForm final : public kit::ui::StatefulWidget {
 public:
  struct Options {
    std::string locale = "pl";
    // The host's run; none while a run is under way (every control off).
    std::function<void(const kit::Json&)> onRun{};
    std::optional<ContractDraft> draft{};
    std::optional<kit::Json> draftRef{};
    std::function<void()> onChanged{};
    std::shared_ptr<ToolExternalServicePort> identityDirectory{};
    std::optional<std::string> sessionFingerprint{};
  };
  explicit ContractForm(Options options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Options options;
};

class ContractFormState final : public kit::ui::State<ContractForm> {
 public:
  // The entries as the save reads them.
  ContractFormValues values() const;
  void save();
  // An imported card fills the party's kind, name, address and (one identifier only) its identifier.
  void imported(std::size_t role, const ContractIdentityImport& card);
  void setKind(std::size_t role, const std::string& kind);
  void addService();
  void removeService(std::size_t index);
  std::int64_t editGeneration() const { return editGeneration_; }
  bool busy() const { return busy_; }
  const std::optional<std::string>& error() const { return error_; }
  std::shared_ptr<kit::ui::TextEditingController> controller(const std::string& key) const;

 protected:
  void initState() override;
  void didUpdateWidget(const ContractForm& oldWidget) override;
  void dispose() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  void changed();
  std::string t(std::string_view key) const;
  std::shared_ptr<kit::ui::TextEditingController> make(const std::string& key, const std::string& text);
  kit::ui::WidgetPtr field(const std::string& key, std::string_view label, int lines = 1, bool enabled = true,
                           std::shared_ptr<kit::ui::TextEditingController> controller = nullptr);
  kit::ui::WidgetPtr partySection(kit::ui::BuildContext& context, std::size_t role);

  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers_;
  std::vector<std::array<std::shared_ptr<kit::ui::TextEditingController>, 2>> services_;
  std::array<std::string, 2> kinds_{"organization", "organization"};
  std::array<std::optional<ContractIdentityImport>, 2> imports_;
  std::array<kit::Json, 2> partyIds_;
  std::int64_t editGeneration_ = 0;
  std::int64_t serviceSerial_ = 0;
  std::vector<std::int64_t> serviceKeys_;
  bool indefinite_ = false, confidentiality_ = false, termination_ = false, busy_ = false;
  std::optional<std::string> error_;
};

}  // namespace talvaris::contracts_b2b
