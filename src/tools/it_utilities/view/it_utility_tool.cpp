// The IT utility tools, the desktop's placeholder engine, the result view and the shared form.
#include "src/tools/it_utilities/view/it_utility_tool.h"

#include <exception>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/tools/it_utilities/it_utility_checks.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::it_utilities {

namespace {

using namespace screen_names;

// Connects a utility's definition with an engine that does the work and with the screens around
// it. The form state gathers files and option values, runInput() turns them into JSON, and
// binding.run receives it; execute() checks such JSON and awaits the engine, and utilityResult()
// shows the payload. Failures travel as short codes in kit::FormatError, which become a
// ToolExecutionFailure in a run and a translated message in the form. File picking is
// asynchronous, so the form's callbacks hold weak references and look the state up again before
// touching it.
ToolExecutionFailure utilityFailure(const std::string& code) {
  return ToolExecutionFailure({{code, std::nullopt}});
}

// Tool and input are taken by value so that the coroutine frame owns them. `definition` refers
// into the tool and `input` is still needed while the engine runs, when the caller's own objects
// may already be gone.
kit::Future<kit::Json> runUtilityChecked(std::shared_ptr<const ItUtilityTool> tool, kit::Json input) {
  const UtilityDefinition& definition = tool->definition();
  try {
    // The input is checked before the engine sees it, even if validateInput() was called earlier,
    // so a caller that skips validation gets the same refusal code as a failure.
    checkUtilityInput(definition, input);
  } catch (const kit::FormatError& error) {
    throw utilityFailure(error.what());
  }
  // The handler only copies the code, since the text from what() belongs to the exception, and the
  // failure is thrown once the handler has ended. Only kit::FormatError is translated; an
  // exception of another type leaves the function unchanged.
  std::optional<std::string> refusal;
  kit::Json output;
  try {
    output = co_await tool->options().engine->runUtility(definition.key, input);
  } catch (const kit::FormatError& error) {
    refusal = error.what();
  }
  if (refusal) throw utilityFailure(*refusal);
  co_return output;
}

// The download of the output file and its collapsed preview; nothing without a file of the utility.
std::shared_ptr<const kit::ui::Widget> utilityResult(const UtilityDefinition& definition,
                                                     const ToolResultBinding& binding,
                                                     const std::string& languageCode) {
  const UtilityTexts& t = utilityTexts();
  std::optional<ToolExportFile> file;
  try {
    // With no result yet, or a payload that utilityOutputFile() rejects, `file` stays empty and
    // the view shrinks to a box of size zero instead of failing while the screen is built.
    if (binding.result) file = utilityOutputFile(definition, binding.result->payload());
  } catch (const kit::FormatError&) {
  }
  if (!file) return make<kit::ui::SizedBox>(0, 0);
  material::ButtonOptions download{.icon = make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18}),
                                   .semanticsIdentifier = "utility-download"};
  if (binding.exportArtifact) {
    // The callback and the file name are copied into the lambda because `binding` and `file`
    // belong to this build, while the press comes later.
    download.onPressed = [exportArtifact = binding.exportArtifact, name = file->safeFileName()] {
      exportArtifact(name);
    };
  }
  return make<kit::ui::Column>(
      WidgetList{
          make<kit::ui::Align>(
              keyed<material::FilledButton>(Key("utility-download"),
                                            localized(t.download, languageCode) + " " + file->safeFileName(),
                                            std::move(download)),
              kit::ui::Alignment::centerLeft()),
          kit::ui::SizedBox::ofHeight(8),
          keyed<material::ExpansionTile>(Key("utility-preview"), localized(t.preview, languageCode),
                                         std::vector<WidgetPtr>{keyed<material::SelectableText>(
                                             Key("utility-preview-text"), utilityPreview(file->bytes()))})},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace

// The error is delivered through the future rather than thrown by the call, so it surfaces at the
// co_await. In a run, runUtilityChecked() catches it there and turns the code into a
// ToolExecutionFailure.
kit::Future<kit::Json> DesktopUtilityBrowserEngine::runUtility(std::string_view, const kit::Json&) {
  return kit::Future<kit::Json>::failed(std::make_exception_ptr(kit::FormatError("browserUnavailable")));
}

// Fails in the same way as runUtility(); here pick() catches the error and the form shows its code
// as a message below the slots.
kit::Future<std::vector<PickedFile>> DesktopUtilityBrowserEngine::pickUtilityFiles(std::string_view,
                                                                                   std::size_t) {
  return kit::Future<std::vector<PickedFile>>::failed(
      std::make_exception_ptr(kit::FormatError("browserUnavailable")));
}

ToolManifest itUtilityManifest(const UtilityDefinition& definition) {
  // The schema ids are built from this key: "env_compare" gives "env_compare.input" and
  // "env_compare.output". The name and description keys are the same for all utilities, because
  // the text callback in presentation() passes the definition along with the key. The input limit
  // of 17825792 bytes is 17 MiB: files travel as base64, four characters for three bytes, so the
  // 12 MiB named in the fileLimit text become 16 MiB and leave 1 MiB for names, options and JSON
  // syntax. The output limit is 12 MiB.
  const std::string key(definition.key);
  return ToolManifest({.key = ToolKey(key),
                       .productVersion = "0.1.0",
                       .nameKey = "name",
                       .descriptionKey = "description",
                       .accessModes = {ToolAccessMode::anonymous},
                       .inputSchemaId = key + ".input",
                       .inputSchemaVersion = 1,
                       .outputSchemaId = key + ".output",
                       .outputSchemaVersion = 1,
                       .maxInputBytes = 17825792,
                       .maxOutputBytes = 12582912});
}

ItUtilityTool::ItUtilityTool(const UtilityDefinition& definition, ItUtilityOptions options)
    : definition_(definition), options_(std::move(options)), manifest_(itUtilityManifest(definition)) {
  // From here on there is an engine, which runUtilityChecked() and the form's handlers rely on
  // when they call it without a null check.
  if (!options_.engine) options_.engine = std::make_shared<DesktopUtilityBrowserEngine>();
}

std::shared_ptr<ToolExecutor> ItUtilityTool::executor() const {
  // The tool is its own executor, so the returned pointer shares ownership of the same object. The
  // cast is needed because shared_from_this() yields a pointer to const here. The entries of
  // itUtilityTools() are created as const objects, so execute() must not modify members. The tool
  // must already be owned by a shared_ptr, or shared_from_this() throws.
  return std::const_pointer_cast<ItUtilityTool>(shared_from_this());
}

std::shared_ptr<const ToolPresentationAdapter> ItUtilityTool::presentation() const {
  // Each callback holds its own shared pointer, so the tool lives as long as the screens that use
  // it. The tool does not store the screens, so no ownership cycle arises.
  const std::shared_ptr<const ItUtilityTool> self = shared_from_this();
  return std::make_shared<const ToolScreens>(ToolScreens::Parts{
      .input =
          [self](const ToolInputBinding& binding, const std::string& languageCode) {
            // The widget key is the utility's key, which tells the forms of different utilities
            // apart. A form's state sizes its groups and options for one definition in
            // initState(), so it must not be carried over to another.
            return keyed<UtilityForm>(Key(std::string(self->definition().key)), self, binding, languageCode);
          },
      .result =
          [self](const ToolResultBinding& binding, const std::string& languageCode) {
            return utilityResult(self->definition(), binding, languageCode);
          },
      .text =
          [self](const std::string& key, const std::string& languageCode) {
            return utilityMessage(self->definition(), key, languageCode);
          }});
}

ToolValidationResult ItUtilityTool::validateInput(const kit::Json& input) const {
  if (std::optional<std::string> code = utilityInputFailure(definition_, input))
    return ToolValidationResult::invalid({{*code, std::nullopt}});
  return ToolValidationResult::valid();
}

ToolValidationResult ItUtilityTool::validateOutput(const kit::Json& output) const {
  try {
    // The returned file is dropped; only whether it can be read counts. The result view and the
    // export use the same function, so all three agree on what a valid output is. The detailed
    // reason is replaced by the single code "invalidOutput".
    utilityOutputFile(definition_, output);
    return ToolValidationResult::valid();
  } catch (const kit::FormatError&) {
    return ToolValidationResult::invalid({{"invalidOutput", std::nullopt}});
  }
}

std::vector<ToolExportFile> ItUtilityTool::createExportFiles(const ToolRunResult& result) const {
  // Unlike in utilityResult(), a kit::FormatError is not caught here and reaches the caller, so
  // the payload should have passed validateOutput() first.
  return {utilityOutputFile(definition_, result.payload())};
}

kit::Future<kit::Json> ItUtilityTool::execute(const kit::Json& input, const ToolRunContext&) {
  return runUtilityChecked(shared_from_this(), input);
}

const std::vector<std::shared_ptr<const ItUtilityTool>>& itUtilityTools() {
  // One tool per definition, in the same order, created on first use and shared by all callers
  // afterwards.
  static const std::vector<std::shared_ptr<const ItUtilityTool>> tools = [] {
    std::vector<std::shared_ptr<const ItUtilityTool>> out;
    for (const UtilityDefinition& definition : utilityDefinitions())
      out.push_back(std::make_shared<const ItUtilityTool>(definition));
    return out;
  }();
  return tools;
}

std::unique_ptr<kit::ui::StateBase> UtilityForm::createState() const {
  return std::make_unique<UtilityFormState>();
}

void UtilityFormState::initState() {
  const UtilityDefinition& definition = widget().tool->definition();
  // One empty group per slot and one pair per option, in the definition's order, because build()
  // indexes the definition and these vectors with the same `i`. For "text_encoding" this gives one
  // group and the pairs encoding=utf-8 and bom=no.
  groups_.assign(definition.slots.size(), {});
  for (const UtilityOption& option : definition.options)
    options_.emplace_back(option.key,
                          option.values.empty() ? std::string() : std::string(option.values[0].key));
}

kit::Json UtilityFormState::runInput() const {
  std::vector<kit::Json> groups;
  // Empty groups are kept, so a group's index equals its slot's index. The bytes are base64
  // because a JSON string cannot hold arbitrary binary data: a file "a.env" with the content A=1
  // becomes {"name": "a.env", "bytes": "QT0x"}.
  for (const std::vector<PickedFile>& group : groups_) {
    std::vector<kit::Json> files;
    for (const PickedFile& file : group)
      files.push_back(kit::Json{{"name", file.name}, {"bytes", kit::base64Encode(file.bytes)}});
    groups.push_back(kit::Json::array(std::move(files)));
  }
  kit::JsonObjectBuilder options;
  for (const auto& [key, value] : options_) options.set(key, value);
  return kit::JsonObjectBuilder()
      .set("groups", kit::Json::array(std::move(groups)))
      .set("options", options.build())
      .build();
}

void UtilityFormState::changed() {
  // Tells the owner of the binding that the input is no longer the one it knew. It is called after
  // setState() has stored the change, and not after a failed or empty pick, which leaves the input
  // as it was.
  if (widget().binding.invalidateInput) widget().binding.invalidateInput();
}

// Takes everything by value and the state only weakly, since the form can be removed while the
// file choice is still open. A raw pointer held across the co_await could dangle.
kit::Future<void> UtilityFormState::pick(kit::WeakRef<UtilityFormState> self,
                                         std::shared_ptr<UtilityBrowserEngine> engine, std::string key,
                                         std::size_t slot) {
  std::optional<std::vector<PickedFile>> files;
  std::optional<std::string> failure;
  try {
    files = co_await engine->pickUtilityFiles(key, slot);
  } catch (const kit::FormatError& error) {
    failure = error.what();
  } catch (...) {
    // Other exceptions get a general code instead of escaping. Otherwise the code below would be
    // skipped, busy_ would stay true and the form would remain disabled.
    failure = "invalidInput";
  }
  UtilityFormState* state = self.get();
  if (state == nullptr) co_return;
  // An empty list counts as no choice: the slot keeps its earlier files and nothing is
  // invalidated. A real choice replaces the slot's files and does not add to them.
  const bool chosen = files && !files->empty();
  state->setState([&] {
    if (chosen) state->groups_[slot] = std::move(*files);
    if (failure) state->errorCode_ = failure;
    state->busy_ = false;
  });
  if (chosen) state->changed();
}

kit::ui::WidgetPtr UtilityFormState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const ItUtilityTool& tool = *widget().tool;
  const UtilityDefinition& definition = tool.definition();
  const ToolInputBinding& binding = widget().binding;
  const std::string& locale = widget().locale;
  const UtilityTexts& t = utilityTexts();
  // While a pick is running, no handlers are attached below for options, picking, removing or
  // running, so the groups cannot change under the pending choice.
  const bool enabled = binding.enabled && !busy_;
  auto weak = weak_.get();

  WidgetList header{make<kit::ui::Expanded>(make<kit::ui::Text>(localized(t.processedHere, locale)))};
  // The guide button appears only if the table has a page for this key. The full address is worked
  // out on the press, and with an empty site setting there is none, so the press then does
  // nothing.
  if (std::optional<std::string_view> path = toolGuidePath(itUtilityGuidePages(), definition.key, locale)) {
    header.push_back(keyed<material::TextButton>(
        Key("utility-guide"), localized(t.guide, locale),
        material::ButtonOptions{.onPressed =
                                    [engine = tool.options().engine, site = tool.options().siteUrl,
                                     key = std::string(definition.key), locale] {
                                      if (std::optional<std::string> address =
                                              itUtilityGuideAddress(key, site, locale))
                                        engine->openPage(*address);
                                    },
                                .icon = make<kit::ui::Icon>("help_outline", kit::ui::IconOptions{.size = 18}),
                                .semanticsIdentifier = "utility-guide"}));
  }
  WidgetList column{make<kit::ui::Row>(std::move(header)), kit::ui::SizedBox::ofHeight(16)};

  for (std::size_t i = 0; i < definition.options.size(); ++i) {
    const UtilityOption& option = definition.options[i];
    material::DropdownOptions<std::string> dropdown{
        .value = options_[i].second,
        .decoration = material::InputDecoration{.labelText = localized(option.label, locale)},
        .semanticsIdentifier = "utility-option-" + std::string(option.key)};
    for (const OptionValue& value : option.values)
      dropdown.items.push_back({std::string(value.key), localized(value.label, locale)});
    if (enabled) {
      // The lambda keeps the index and a weak reference, not the state itself, because it may be
      // called after the form is gone.
      dropdown.onChanged = [weak, i](const std::string& value) {
        UtilityFormState* state = weak.get();
        if (state == nullptr) return;
        state->setState([&] {
          state->options_[i].second = value;
          state->errorCode_.reset();
        });
        state->changed();
      };
    }
    column.push_back(keyed<material::DropdownButton<std::string>>(
        Key("utility-option-" + std::string(option.key)), std::move(dropdown)));
    column.push_back(kit::ui::SizedBox::ofHeight(12));
  }

  // Collected over all slots before the run button is built at the end. Only required slots count,
  // so an empty optional slot does not block the run.
  bool missing = false;
  for (std::size_t i = 0; i < definition.slots.size(); ++i) {
    const FileSlot& slot = definition.slots[i];
    const std::vector<PickedFile>& files = groups_[i];
    if (!slot.optional && files.empty()) missing = true;
    material::ButtonOptions choose{
        .icon = make<kit::ui::Icon>("description", kit::ui::IconOptions{.size = 18}),
        .semanticsIdentifier = "utility-pick-" + std::to_string(i)};
    if (enabled) {
      choose.onPressed = [weak, i, engine = tool.options().engine, key = std::string(definition.key)] {
        UtilityFormState* state = weak.get();
        if (state == nullptr) return;
        state->setState([&] {
          // busy_ is set before the pick is started, so the rebuilt form is already disabled while
          // the choice is open; pick() resets it.
          state->busy_ = true;
          state->errorCode_.reset();
        });
        kit::spawn(pick(weak, engine, key, i));
      };
    }
    column.push_back(make<kit::ui::Align>(
        keyed<material::OutlinedButton>(
            Key("utility-pick-" + std::to_string(i)),
            localized(t.chooseFile, locale) + " — " + localized(slot.label, locale), std::move(choose)),
        kit::ui::Alignment::centerLeft()));
    if (!files.empty()) {
      std::string names;
      for (const PickedFile& file : files) names += (names.empty() ? "" : ", ") + file.name;
      material::IconButtonOptions remove{.tooltip = localized(t.removeFiles, locale),
                                         .semanticsIdentifier = "utility-remove-" + std::to_string(i)};
      if (enabled) {
        remove.onPressed = [weak, i] {
          UtilityFormState* state = weak.get();
          if (state == nullptr) return;
          state->setState([&] {
            // Only the contents are cleared. Erasing the group itself would shift the later slots
            // and break the match between group and slot index.
            state->groups_[i].clear();
            state->errorCode_.reset();
          });
          state->changed();
        };
      }
      column.push_back(make<kit::ui::Row>(WidgetList{
          make<kit::ui::Flexible>(keyed<kit::ui::Text>(Key("utility-files-" + std::to_string(i)), names)),
          keyed<material::IconButton>(Key("utility-remove-" + std::to_string(i)), "close",
                                      std::move(remove))}));
    }
    column.push_back(kit::ui::SizedBox::ofHeight(8));
  }

  // The state keeps the code and not the finished text, so the message is looked up on each build
  // and follows the current locale.
  if (errorCode_) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    column.push_back(keyed<kit::ui::Text>(Key("utility-error"),
                                          utilityMessage(tool.definition(), *errorCode_, locale),
                                          kit::ui::TextOptions{.style = style}));
    column.push_back(kit::ui::SizedBox::ofHeight(8));
  }

  material::ButtonOptions run{.icon = make<kit::ui::Icon>("play_arrow", kit::ui::IconOptions{.size = 18}),
                              .semanticsIdentifier = "utility-run"};
  if (enabled && !missing && binding.run) {
    run.onPressed = [weak] {
      // The input is put together on the press and not during build, so it holds the latest
      // choices and the files are base64-encoded only when a run is really wanted.
      if (UtilityFormState* state = weak.get()) state->widget().binding.run(state->runInput());
    };
  }
  column.push_back(make<kit::ui::Align>(
      keyed<material::FilledButton>(Key("utility-run"), localized(t.run, locale), std::move(run)),
      kit::ui::Alignment::centerLeft()));
  return make<kit::ui::Column>(
      std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::it_utilities
