// The text-statistics tool's object, executor, input screen and result view.
#include "src/tools/reference_text_statistics/view/reference_text_statistics_tool.h"

#include <exception>
#include <optional>

#include "kit/async/future.h"
#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/reference_text_statistics/reference_text.h"
#include "src/tools/reference_text_statistics/text_statistics.h"

namespace talvaris::reference_text_statistics {

namespace {

using namespace screen_names;

// Connects the counting and validation functions to the tools platform. A press of the run button
// hands the field's text as {"text": ...} to the binding; the platform validates it, calls the
// executor and gives the result back to the result card, which reads the counts by the same member
// names that the output uses. The widgets hold only their binding and language, and the tool
// itself is one shared instance without changing state. The text being typed lives in the input
// screen's state, which therefore has to outlast single builds.
bool cancelled(const ToolRunContext& context) {
  return context.cancellation && context.cancellation->isCancelled();
}

// The checks report at most one issue, the first they find, so an invalid result made here holds
// exactly one.
ToolValidationResult resultOf(const std::optional<ToolValidationIssue>& issue) {
  return issue ? ToolValidationResult::invalid({*issue}) : ToolValidationResult::valid();
}

// The result card: title, the four counts and, with the host's export, the download.
class ReferenceResult final : public kit::ui::StatelessWidget {
 public:
  ReferenceResult(ToolResultBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}

  // Needs a binding with a result, which is dereferenced unchecked. The theme and language are
  // read on each build, so a rebuild picks up a changed theme.
  WidgetPtr build(kit::ui::BuildContext& context) const override {
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::Json& payload = binding.result->payload();
    const auto t = [this](std::string_view key) { return referenceText(key, locale); };
    WidgetList column{make<kit::ui::Padding>(
        kit::ui::EdgeInsets::only(16, 16, 16, 4),
        make<kit::ui::Text>(t("reference.result.title"),
                            kit::ui::TextOptions{.style = theme.textTheme.titleLarge}))};
    // Pairs labels with output members by position. If the order of kReferenceOutputMembers
    // changes, these indexes must change with it, or a count appears under the wrong label.
    const std::pair<const char*, std::string_view> rows[] = {
        {"reference.result.characters", kReferenceOutputMembers[0]},
        {"reference.result.words", kReferenceOutputMembers[1]},
        {"reference.result.lines", kReferenceOutputMembers[2]},
        {"reference.result.bytes", kReferenceOutputMembers[3]},
    };
    for (const auto& [label, member] : rows) {
      // A member that is missing or not a fitting integer leaves its row in place with an empty
      // value, instead of failing the build.
      const std::optional<std::int64_t> value = kit::json::intIfWithin(payload[member]);
      const std::string shown = value ? std::to_string(*value) : std::string();
      // The key is derived from the member name, for example "reference-wordCount"; the tests find
      // the numbers by it, so renaming an output member renames the key too.
      column.push_back(make<material::ListTile>(material::ListTileOptions{
          .title = t(label),
          .trailing = keyed<kit::ui::Text>(Key("reference-" + std::string(member)), shown),
          .dense = true}));
    }
    // exportResult is an empty function when the host offers no export, and the card then ends
    // after the four rows.
    if (binding.exportResult) {
      column.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::only(16, 8, 16, 16),
          make<kit::ui::Align>(keyed<material::OutlinedButton>(
                                   Key("reference-export"), t("reference.export"),
                                   material::ButtonOptions{.onPressed = binding.exportResult,
                                                           .icon = make<kit::ui::Icon>(
                                                               "download", kit::ui::IconOptions{.size = 18}),
                                                           .semanticsIdentifier = "reference-export"}),
                               kit::ui::Alignment::centerLeft())));
    }
    // min keeps the card as high as its rows; stretch gives the rows the full width, which is why
    // the button needs its own Align to stay at its natural width on the left.
    return keyed<material::Card>(
        Key("reference-result"),
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

  const ToolResultBinding binding;
  const std::string locale;
};

}  // namespace

// maxInputBytes is measured on the whole input JSON, not on the text alone: {"text":""} takes 11
// bytes, so at most 65,525 plain ASCII letters fit, and fewer characters if some need escapes or
// several bytes. "result_sink" is optional, so the tool also runs without it.
ToolManifest referenceManifest() {
  return ToolManifest({.key = ToolKey("reference_text_statistics"),
                       .productVersion = "1.0.5",
                       .nameKey = "reference.name",
                       .descriptionKey = "reference.description",
                       .accessModes = {ToolAccessMode::anonymous},
                       .inputSchemaId = "reference_text_statistics.input",
                       .inputSchemaVersion = 1,
                       .outputSchemaId = "reference_text_statistics.output",
                       .outputSchemaVersion = 1,
                       .maxInputBytes = 65536,
                       .maxOutputBytes = 4096,
                       .optionalIntegrationKeys = {"result_sink"}});
}

// Counts within the call and returns a future that is already finished, either with the output or
// with ToolExecutionCancelled. Cancellation therefore arrives as a failed future and not as an
// exception thrown at the caller.
kit::Future<kit::Json> ReferenceExecutor::execute(const kit::Json& input, const ToolRunContext& context) {
  if (cancelled(context))
    return kit::Future<kit::Json>::failed(std::make_exception_ptr(ToolExecutionCancelled()));
  // The callback may be empty, and it may itself cancel the token, which the second check then
  // notices.
  if (context.reportProgress) context.reportProgress(0.5);
  // A text that is absent or not a string is counted as an empty one; refusing such input is the
  // job of validateInput, which has to run first.
  const kit::Json& text = input["text"];
  const TextStatistics statistics =
      countTextStatistics(text.isString() ? text.asString() : std::string_view());
  // Drops the finished counts if the run was cancelled meanwhile, so progress stays at 0.5 and 1.0
  // is reported for successful runs only.
  if (cancelled(context))
    return kit::Future<kit::Json>::failed(std::make_exception_ptr(ToolExecutionCancelled()));
  if (context.reportProgress) context.reportProgress(1.0);
  return kit::Future<kit::Json>::ready(referenceOutput(statistics));
}

// The screen functions capture nothing and build a new widget from the binding they are given, so
// one tool can serve several hosts and languages at once.
ReferenceTextStatisticsTool::ReferenceTextStatisticsTool()
    : ToolParts(
          referenceManifest(), std::make_shared<ReferenceExecutor>(),
          std::make_shared<const ToolScreens>(ToolScreens::Parts{
              .input = [](const ToolInputBinding& binding, const std::string& languageCode) -> WidgetPtr {
                return make<ReferenceInput>(binding, languageCode);
              },
              .result = [](const ToolResultBinding& binding, const std::string& languageCode) -> WidgetPtr {
                return make<ReferenceResult>(binding, languageCode);
              },
              .text = referenceText})) {}

ToolValidationResult ReferenceTextStatisticsTool::validateInput(const kit::Json& input) const {
  return resultOf(referenceInputIssue(input));
}

ToolValidationResult ReferenceTextStatisticsTool::validateOutput(const kit::Json& output) const {
  return resultOf(referenceOutputIssue(output));
}

// The result is not looked at. Whether a button appears is decided in the result card, by the
// host's exportResult.
bool ReferenceTextStatisticsTool::canExportResult(const ToolRunResult&) const {
  return true;
}

// Initialisation of the local static is thread-safe in C++, and later calls return the same
// pointer, so callers may compare tools by identity.
std::shared_ptr<const ReferenceTextStatisticsTool> referenceTextStatisticsTool() {
  static const std::shared_ptr<const ReferenceTextStatisticsTool> tool =
      std::make_shared<const ReferenceTextStatisticsTool>();
  return tool;
}

std::unique_ptr<kit::ui::StateBase> ReferenceInput::createState() const {
  return std::make_unique<ReferenceInputState>();
}

// The controller belongs to the state and not to the widget, so the typed text survives when a new
// binding, with issues for example, replaces the widget.
void ReferenceInputState::initState() {
  text_ = std::make_shared<kit::ui::TextEditingController>("");
}

// Gives up only the state's share; a run callback that is still held elsewhere keeps the
// controller alive through its own copy.
void ReferenceInputState::dispose() {
  text_.reset();
}

kit::ui::WidgetPtr ReferenceInputState::build(kit::ui::BuildContext&) {
  const ToolInputBinding& binding = widget().binding;
  const std::string& locale = widget().locale;
  std::optional<std::string> error;
  // Only the first issue is shown, and its failure code doubles as the text key, so each code a
  // check returns needs a row in the text table or a platform text.
  if (!binding.issues.empty()) error = referenceText(binding.issues.front().failureCode, locale);
  material::ButtonOptions run{.icon = make<kit::ui::Icon>("calculate", kit::ui::IconOptions{.size = 18}),
                              .semanticsIdentifier = "reference-run"};
  // Without onPressed the button is disabled, so a binding that is disabled or has no run function
  // cannot start a run.
  if (binding.enabled && binding.run) {
    // Captures copies, because the binding reference ends with this build. The text is read at the
    // press and not at the build, so the latest typing is what runs.
    run.onPressed = [run = binding.run, text = text_] { run(kit::Json{{"text", text->text()}}); };
  }
  return make<kit::ui::Column>(
      WidgetList{keyed<material::TextField>(
                     Key("reference-text-input"),
                     material::TextFieldOptions{
                         .controller = text_,
                         .decoration = {.labelText = referenceText("reference.input.label", locale),
                                        .errorText = error},
                         .keyboardType = kit::ui::TextInputType::multiline,
                         .textInputAction = material::TextInputAction::newline,
                         .enabled = binding.enabled,
                         .maxLines = 12,
                         .minLines = 5,
                         .onChanged =
                             [invalidate = binding.invalidateInput](const std::string&) {
                               // Each edit tells the host that the shown result no longer belongs
                               // to the text; the host then hides it until the next run.
                               if (invalidate) invalidate();
                             },
                         .semanticsIdentifier = "reference-text-input"}),
                 kit::ui::SizedBox::ofHeight(12),
                 make<kit::ui::Align>(
                     keyed<material::FilledButton>(Key("reference-run"),
                                                   referenceText("reference.run", locale), std::move(run)),
                     kit::ui::Alignment::centerLeft())},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

// The entry through which the platform gets the tool with its texts. The product ports are
// ignored, since counting needs none, and make hands out the shared instance instead of a new one.
ToolPackage toolPackage() {
  return {.key = "reference_text_statistics",
          .make = [](const ToolProductPorts&) -> std::shared_ptr<const TalvarisTool> {
            return referenceTextStatisticsTool();
          },
          .texts = {{.file = "src/tools/reference_text_statistics/texts/reference_texts.inc",
                     .rows = referenceTextTable()}}};
}

}  // namespace talvaris::reference_text_statistics
