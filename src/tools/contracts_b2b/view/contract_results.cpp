// The contracts tool's two result views.
#include "src/tools/contracts_b2b/view/contract_results.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/contracts_b2b/view/contract_layout.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::contracts_b2b {

namespace {

using namespace screen_names;

// Both views read their data through this, so an empty binding needs no separate branch: without a
// result they see a default Json. That fallback is a function-local static because a reference is
// returned, and a plain local would be gone before the caller used it. The other reference points
// into the binding's result, so it may only be used while the binding holds that result.
const Json& payloadOf(const ToolResultBinding& binding) {
  static const Json none;
  return binding.result ? binding.result->payload() : none;
}

// A missing or non-string name becomes an empty string, which then runs on into the button's key,
// semantics identifier and export call.
std::string fileNameOf(const Json& artifact) {
  const Json& name = artifact["descriptor"]["safeFileName"];
  return name.isString() ? std::string(name.asString()) : std::string();
}

// One button per artifact, in order; disabled without the export callback.
kit::ui::WidgetPtr downloads(const ToolResultBinding& binding, const Json& artifacts,
                             const std::function<std::string(const Json&)>& label) {
  kit::ui::WidgetList buttons;
  for (const Json& artifact : artifacts.elements()) {
    const std::string name = fileNameOf(artifact);
    material::ButtonOptions options{.icon = make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18}),
                                    .semanticsIdentifier = "contract-download:" + name};
    if (binding.exportArtifact) {
      // The press comes long after this function has returned, so the callback and the name are
      // captured by value; references to the loop's local name would dangle.
      options.onPressed = [exportArtifact = binding.exportArtifact, name] { exportArtifact(name); };
    }
    buttons.push_back(kit::ui::keyed<material::FilledTonalButton>(Key("contract-download:" + name),
                                                                  label(artifact), std::move(options)));
  }
  return make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 12, .runSpacing = 8});
}

kit::ui::WidgetPtr notice(const material::ThemeData& theme, const std::string& key, const std::string& text) {
  kit::ui::TextStyle style = theme.textTheme.bodyMedium;
  style.color = theme.colorScheme.error;
  return kit::ui::keyed<kit::ui::Text>(Key(key), text, kit::ui::TextOptions{.style = style});
}

}  // namespace

kit::ui::WidgetPtr ContractResult::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const Json& payload = payloadOf(binding);
  const ContractDraft draft = ContractDraft::parse(payload["draft"]);
  kit::ui::WidgetList children;
  if (draft.testOnly()) children.push_back(notice(theme, "contract-notice", contractText("notice", locale)));
  // An engine answer can carry a draft without artifacts; find then gives null and the column
  // holds at most the notice.
  const Json* artifacts = payload.find("artifacts");
  if (artifacts != nullptr && artifacts->isArray()) {
    // The gap belongs between notice and revision line, so without a notice the column starts
    // directly with the text.
    if (!children.empty()) children.push_back(kit::ui::SizedBox::ofHeight(12));
    children.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("contract-latest"),
        contractText("latestResult", locale) + " " + contractText("revision", locale) + " " +
            std::to_string(draft.revision()),
        kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
    children.push_back(kit::ui::SizedBox::ofHeight(8));
    // Capturing by reference is fine here because downloads calls the label function while
    // building the buttons and doesn't keep it.
    children.push_back(downloads(binding, *artifacts, [&](const Json& artifact) {
      // Only the exact PDF type gets the PDF label; every other type falls to DOCX, for example
      // "application/octet-stream".
      return contractText(artifact["descriptor"]["mimeType"] == Json("application/pdf") ? "pdf" : "docx",
                          locale);
    }));
  }
  return contractColumn(std::move(children));
}

kit::ui::WidgetPtr CreatorResult::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const Json& payload = payloadOf(binding);
  kit::ui::WidgetList children;
  children.push_back(
      kit::ui::keyed<kit::ui::Text>(Key("creator-not-signed"), creatorText("notSigned", locale),
                                    kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
  const Json& manifest = payload["bundleManifest"];
  // Only the exact status "test_only" brings the notice; a manifest without a status shows just
  // the not-signed text and the buttons.
  if (manifest.isObject() && manifest["status"] == Json("test_only")) {
    children.push_back(kit::ui::SizedBox::ofHeight(8));
    children.push_back(notice(theme, "creator-test-only", creatorText("testOnly", locale)));
  }
  const Json& artifacts = payload["artifacts"];
  if (artifacts.isArray()) {
    children.push_back(kit::ui::SizedBox::ofHeight(12));
    // Creator files are labelled by name instead of type, for example "Herunterladen umowa.pdf" in
    // German.
    children.push_back(downloads(binding, artifacts, [&](const Json& artifact) {
      return creatorText("download", locale) + " " + fileNameOf(artifact);
    }));
  }
  return contractColumn(std::move(children));
}

}  // namespace talvaris::contracts_b2b
