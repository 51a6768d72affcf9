// The photo scene.
#include "src/tools/photo_to_documentation/view/photo_scene.h"

#include <cstdio>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/json/readers.h"
#include "kit/os/announced_file_reader.h"
#include "kit/os/file_picker.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/consumer.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/photo_to_documentation/photo_text.h"
#include "src/tools/photo_to_documentation/view/photo_drafts.h"
#include "src/tools/photo_to_documentation/view/photo_painters.h"
#include "src/tools/photo_to_documentation/view/photo_scene_model.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"
#include "src/tools/platform/sdk/view/tool_public_site.h"

namespace talvaris::photo_to_documentation {

namespace {

using namespace screen_names;
using Controller = std::shared_ptr<kit::ui::TextEditingController>;

// Builds the photo tool's panel from one PhotoSceneModel and turns the user's actions into runs of
// the host. Input edits pass through change(), which has the host drop its result before the model
// is altered. Requests leave through run(), and their results come back as binding.result, which
// initState and didUpdateWidget hand to the model's adopt(). Choosing a photo is the asynchronous
// path: pick() may resume after the scene has gone or moved on, so it checks a generation number
// before it touches the state again. build() then shows the photo and document sections according
// to what the model holds.
constexpr double kPreviewMaxWidth = 720;

// The fields are const: a new binding or locale arrives as a new widget, and the state compares it
// with the old one in didUpdateWidget.
class PhotoScene final : public kit::ui::ConsumerStatefulWidget {
 public:
  PhotoScene(ToolInputBinding binding, std::string locale, std::string publicSiteUrl)
      : binding(std::move(binding)), locale(std::move(locale)), publicSiteUrl(std::move(publicSiteUrl)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
  const std::string publicSiteUrl;
};

WidgetPtr gap(double height) {
  return make<kit::ui::SizedBox>(0, height);
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + " × " + std::to_string(height);
}

// Replaces the first occurrence and leaves a text without the placeholder as it is.
std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

// Holds what must survive rebuilds: the model, the text controllers and the weak references given
// to running picks. The widget tree is derived from these on each build.
class PhotoSceneState final : public kit::ui::ConsumerState<PhotoScene> {
 public:
  // The binding may already hold a result when the scene is mounted; adopt() gets a null pointer
  // when it does not.
  void initState() override { scene_.adopt(widget().binding.result.get()); }
  // On a change of session the model is reset before the binding's result is offered to adopt(),
  // so the reset cannot wipe what adopt() has just taken. The reset is told the id of the run the
  // binding holds at that moment. The text controllers need clearing by hand, because field()
  // copies a number into its controller just once, on creation.
  void didUpdateWidget(const PhotoScene& old) override {
    if (old.binding.sessionFingerprint != widget().binding.sessionFingerprint) {
      const std::shared_ptr<const ToolRunResult>& held = widget().binding.result;
      scene_.resetForSession(held ? std::optional<std::string>(held->runId()) : std::nullopt);
      for (auto& [key, controller] : fields_) controller->setText("");
    }
    scene_.adopt(widget().binding.result.get());
  }
  void dispose() override {
    // Makes a pick that is still waiting see itself as outdated when it resumes.
    ++scene_.pickGeneration;
    fields_.clear();
  }
  WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::string t(std::string_view key) const { return photoText(key, widget().locale); }
  // Governs the buttons, the dropdowns, the mode chips and taps on the photo. Number fields and
  // checkboxes look at binding.enabled alone, so they stay usable while a photo is being picked.
  bool active() const { return widget().binding.enabled && !scene_.busy; }
  void invalidate() {
    if (widget().binding.invalidateInput) widget().binding.invalidateInput();
  }
  // An edit of the input: the host drops its result and the scene is unsaved.
  template <class F>
  void change(F&& update) {
    // The host's result goes first, then the model is marked as edited, and the update comes last,
    // so whatever it writes is what stands.
    invalidate();
    setState([this, update = std::forward<F>(update)] {
      scene_.edited();
      update();
    });
  }
  // An empty input or a binding without a run callback sends nothing.
  void run(const std::optional<Json>& input) {
    if (input && widget().binding.run) widget().binding.run(*input);
  }
  void calibrate() {
    // Takes the numbers from the controllers, so the input is built from what the fields hold now.
    // Fields of the method not currently shown are copied too, since their controllers stay in
    // fields_.
    for (const auto& [key, controller] : fields_) scene_.numbers[key] = controller->text();
    std::optional<Json> input;
    try {
      input = scene_.calibrateInput();
    } catch (...) {
      // An exception while building the input ends like an empty result: nothing is run and the
      // scene shows the "required" message.
      input.reset();
    }
    if (!input) {
      setState([this] { scene_.errorKey = "required"; });
      return;
    }
    run(input);
  }

  static kit::Future<void> pick(kit::WeakRef<PhotoSceneState> weak);
  void showGuide();

  // Creates the controller on first use, filled from the model, and returns the same one on later
  // builds, so a rebuild does not replace the text being typed. Later changes to scene_.numbers do
  // not reach an existing controller; code that resets the numbers has to clear the controllers as
  // well.
  Controller field(const std::string& key) {
    Controller& controller = fields_[key];
    if (!controller) {
      controller = std::make_shared<kit::ui::TextEditingController>();
      controller->setText(scene_.numbers[key]);
    }
    return controller;
  }
  WidgetPtr number(const std::string& key);
  WidgetPtr flag(const std::string& key, bool value, std::function<void(bool)> set, bool edit = true);
  WidgetPtr select(const std::string& key, const std::string& value,
                   const std::vector<std::pair<std::string, std::string>>& choices,
                   std::function<void(const std::string&)> update, bool edit = true);
  WidgetPtr preview();
  WidgetList photoBlock(kit::ui::BuildContext& context);
  WidgetList documentBlock();

  PhotoSceneModel scene_;
  // Keyed by the same name as scene_.numbers. Entries stay when the method changes, so a length
  // typed for "similarity" is still there after a switch to "homography" and back.
  std::map<std::string, Controller> fields_;
  kit::WeakFactory<PhotoSceneState> weak_{this};  // last member, so it dies first
};

std::unique_ptr<kit::ui::StateBase> PhotoScene::createState() const {
  return std::make_unique<PhotoSceneState>();
}

// Static and started with a weak reference, because the coroutine can outlive the state. After a
// co_await the old raw pointer must not be used until current() has confirmed that the state still
// exists. Failures inside the try block are collected as a code and reported at the end, together
// with clearing the busy flag.
kit::Future<void> PhotoSceneState::pick(kit::WeakRef<PhotoSceneState> weak) {
  PhotoSceneState* self = weak.get();
  if (self == nullptr) co_return;
  // Each pick takes its own number. If this one takes 4 and dispose() raises the counter to 5,
  // current() is false from then on and the late answer is dropped.
  const std::int64_t generation = ++self->scene_.pickGeneration;
  self->setState([self] { self->scene_.busy = true; });
  // The null test comes first, since the other two read through the pointer. Everything is
  // captured by value, so the check can be handed to the file reader and asked while the reading
  // goes on.
  const auto current = [weak, generation] {
    PhotoSceneState* s = weak.get();
    return s != nullptr && s->mounted() && s->scene_.pickGeneration == generation;
  };
  // Looked up before the first co_await, while the state and its context are known to exist.
  const auto* scope = self->context().dependOnInheritedWidgetOfExactType<kit::ui::ImageCodecScope>();
  kit::media::ImageCodec* codec = scope ? scope->codec : nullptr;
  std::optional<PreparedPhotoSource> prepared;
  std::optional<std::string> failure;
  try {
    std::shared_ptr<kit::FilePicker> picker;
    // A StateError from the provider is treated as having no picker. Other exceptions pass on to
    // the outer handler.
    try {
      picker = self->ref().read(appFilePickerProvider);
    } catch (const kit::StateError&) {
      picker = nullptr;
    }
    if (picker == nullptr || codec == nullptr) throw PhotoPickerUnavailable();
    kit::OpenFileOptions options{.title = self->t("choose"),
                                 .filters = {{"PNG, JPEG", {"png", "jpg", "jpeg"}}}};
    std::optional<kit::PickedFile> file = co_await picker->pickFileToOpen(std::move(options));
    // A cancelled dialog yields no file. Neither prepared nor failure is then set, so the earlier
    // photo stays and just the busy flag is cleared.
    if (file && current()) {
      // Anything above the limit is refused before it is read.
      if (file->size > kPhotoSourceByteLimit) throw PhotoImportException("photo.source_size");
      kit::PickedFileRead read = co_await kit::readAnnouncedFile(std::move(*file), current);
      // An abandoned read is no error and ends quietly; a finished read without bytes is reported
      // as a failed import.
      if (!read.abandoned && current()) {
        if (!read.bytes) throw PhotoImportException("photo.import_failed");
        prepared = co_await preparePhotoSource(*codec, std::move(*read.bytes));
      }
    }
  } catch (...) {
    // The exception is turned into a code here, while it is still the current one. The scene is
    // updated after the handler, once the pick is known to be still wanted.
    failure = photoImportFailureCode(std::current_exception());
  }
  // An outdated pick leaves without touching the scene, its busy flag included.
  if (!current()) co_return;
  // Fetched anew after the waits; current() has just shown that it is not null.
  self = weak.get();
  if (prepared) {
    // Applies to a successfully prepared photo alone. After a failed or cancelled pick the host
    // keeps its result and the fields keep their numbers.
    self->invalidate();
    for (auto& [key, controller] : self->fields_) controller->setText("");
  }
  // Borrows the coroutine's locals by reference, so setState has to run it before this coroutine
  // ends.
  self->setState([self, &prepared, &failure] {
    if (prepared) self->scene_.takePhoto(std::move(*prepared));
    if (failure) self->scene_.errorKey = *failure;
    self->scene_.busy = false;
  });
}

// Shows the guide's address as selectable text in a dialog. The language is the part of the locale
// before the first "-" or "_": "de-AT" gives "de", and "pl" has no separator and is used whole.
void PhotoSceneState::showGuide() {
  const std::string language = widget().locale.substr(0, widget().locale.find_first_of("-_"));
  const std::string address =
      photoGuideUri(toolPublicSiteUrl(context(), widget().publicSiteUrl), language).value_or("");
  const std::string close = t("closeGuide");
  // The texts are captured by value because the dialog may be built after showGuide() has
  // returned.
  material::Route::Builder builder = [title = t("guide"), address,
                                      close](kit::ui::BuildContext& c) -> WidgetPtr {
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = title,
        .content = keyed<material::SelectableText>(Key("photo-guide-address"), address),
        .actions = {keyed<material::TextButton>(
            Key("photo-guide-close"), close,
            material::ButtonOptions{.onPressed = [&c] { material::Navigator::of(c).pop(true); }})}});
  };
  // Waits for the dialog to close and ignores its answer. The future is passed as a parameter so
  // that it lives in the coroutine frame; a capture would be gone once the temporary lambda is
  // destroyed.
  kit::spawn([](kit::Future<std::optional<bool>> shown) -> kit::Future<void> {
    co_await shown;
  }(material::showDialog<bool>(context(), std::move(builder))));
}

// One key gives the label, the widget key and the semantics identifier: "checkMm" becomes
// "photo-checkMm". The text is stored as typed; nothing is parsed here.
WidgetPtr PhotoSceneState::number(const std::string& key) {
  material::TextFieldOptions options{.controller = field(key),
                                     .decoration = material::InputDecoration{.labelText = t(key)},
                                     .keyboardType = kit::ui::TextInputType::decimal,
                                     .enabled = widget().binding.enabled,
                                     .semanticsIdentifier = "photo-" + key};
  options.onChanged = [this, key](const std::string& text) {
    change([this, key, text] { scene_.numbers[key] = text; });
  };
  return make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 4, 0, 4),
                                keyed<material::TextField>(Key("photo-" + key), std::move(options)));
}

// With edit set, a click goes through change() and costs the host its result. Without it, the
// click merely rebuilds the scene, as for the consent box. A disabled binding leaves onChanged
// empty, and a missing checkbox value counts as false.
WidgetPtr PhotoSceneState::flag(const std::string& key, bool value, std::function<void(bool)> set,
                                bool edit) {
  material::CheckboxOptions box{.value = value, .semanticsIdentifier = "photo-" + key};
  if (widget().binding.enabled) {
    box.onChanged = [this, set = std::move(set), edit](std::optional<bool> checked) {
      const bool on = checked.value_or(false);
      if (edit) {
        change([set, on] { set(on); });
      } else {
        setState([set, on] { set(on); });
      }
    };
  }
  return keyed<material::CheckboxListTile>(Key("photo-" + key), t(key), std::move(box));
}

// Unlike flag(), a choice with edit off still drops the host's result. What it skips is
// scene_.edited(), so the document is not marked as unsaved by a choice that concerns its
// delivery.
WidgetPtr PhotoSceneState::select(const std::string& key, const std::string& value,
                                  const std::vector<std::pair<std::string, std::string>>& choices,
                                  std::function<void(const std::string&)> update, bool edit) {
  material::DropdownOptions<std::string> options{.value = value,
                                                 .decoration = material::InputDecoration{.labelText = t(key)},
                                                 .semanticsIdentifier = "photo-" + key};
  for (const auto& [choice, label] : choices) options.items.push_back({choice, label});
  if (active()) {
    options.onChanged = [this, update = std::move(update), edit](const std::string& chosen) {
      if (edit) {
        change([update, chosen] { update(chosen); });
        return;
      }
      invalidate();
      setState([update, chosen] { update(chosen); });
    };
  }
  // The value is part of the key, as in "photo-method-similarity". When the model changes the
  // value, the key changes too and the dropdown starts afresh instead of keeping its old
  // selection.
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::only(0, 4, 0, 4),
      keyed<material::DropdownButton<std::string>>(Key("photo-" + key + "-" + value), std::move(options)));
}

// Needs scene_.prepared to be set, which build() checks before calling photoBlock(). The image
// bytes are copied into shared ownership and the marks are gathered up front, because the layout
// callback runs later, when the box width is known.
WidgetPtr PhotoSceneState::preview() {
  const std::shared_ptr<const std::string> bytes =
      std::make_shared<const std::string>(scene_.prepared->bytes);
  PhotoSourceOverlay::Marks marks{.width = scene_.workingWidth,
                                  .height = scene_.workingHeight,
                                  .reference = scene_.reference,
                                  .check = scene_.check,
                                  .crop = scene_.crop,
                                  .chosenIndex = scene_.objectIndex};
  if (scene_.analysis && (*scene_.analysis)["objects"].isArray()) {
    for (const Json& object : (*scene_.analysis)["objects"].elements()) marks.objects.push_back(object);
  }
  return make<kit::ui::LayoutBuilder>([this, bytes, marks](
                                          kit::ui::BuildContext&,
                                          const kit::ui::BoxConstraints& constraints) -> WidgetPtr {
    const double width = std::min(constraints.maxWidth, kPreviewMaxWidth);
    // Keeps the working image's proportions: 1600 × 1200 at a width of 720 gives a height of 540.
    // The lower bound of 1 guards the division.
    const double height = width * scene_.workingHeight / std::max(scene_.workingWidth, 1);
    kit::ui::GestureDetector::Callbacks taps;
    if (active()) {
      // The tap is converted with the same width the photo was laid out with. The model thus
      // stores working-image pixels, and the overlay scales them back at whatever size it is
      // painted.
      taps.onTapUp = [this, width](kit::ui::Offset at) {
        const PhotoPoint point =
            PhotoSceneModel::tapPoint(at, width, scene_.workingWidth, scene_.workingHeight);
        change([this, point] { scene_.addPoint(point); });
      };
    }
    // Image and overlay share one size, and BoxFit::fill stretches the image to exactly that box;
    // with another fit the marks could drift off the photo. The opaque hit test accepts taps
    // anywhere in the box.
    return make<kit::ui::Align>(
        keyed<kit::ui::GestureDetector>(
            Key("photo-preview"), taps,
            make<kit::ui::SizedBox>(
                width, height,
                make<kit::ui::Stack>(WidgetList{
                    make<kit::ui::ImageFromBytes>(bytes, kit::ui::ImageOptions{.width = width,
                                                                               .height = height,
                                                                               .fit = kit::ui::BoxFit::fill}),
                    make<kit::ui::CustomPaint>(std::make_shared<PhotoSourceOverlay>(marks),
                                               kit::ui::Size{width, height})})),
            kit::ui::HitTestBehavior::opaque),
        kit::ui::Alignment::centerLeft());
  });
}

// Collects the widgets in the order of work: mark points, analyse, confirm the object, choose a
// method, enter the measures, calibrate. Needs scene_.prepared to be set. Buttons that may not be
// used yet stay visible, with no handler attached.
WidgetList PhotoSceneState::photoBlock(kit::ui::BuildContext&) {
  WidgetList block;
  const PreparedPhotoSource& prepared = *scene_.prepared;
  // The note appears when either side of the working image differs from the original, since marked
  // points refer to the working size.
  if (prepared.workingWidth != prepared.originalWidth || prepared.workingHeight != prepared.originalHeight) {
    block.push_back(keyed<kit::ui::Text>(
        Key("photo-resized"), replaced(replaced(t("resizedSource"), "{original}",
                                                sizeText(prepared.originalWidth, prepared.originalHeight)),
                                       "{working}", sizeText(scene_.workingWidth, scene_.workingHeight))));
    block.push_back(gap(6));
  }
  block.push_back(make<kit::ui::Text>(t("pointsHelp")));
  block.push_back(gap(8));
  WidgetList chips;
  // Each string serves as the model's mode, the text key and the identifier. Switching the mode
  // uses plain setState, not change(), because it alters no input: it decides where the next tap
  // goes. The captured pointer refers to a string literal, so it stays valid.
  for (const char* mode : {"reference", "check", "crop"}) {
    material::ChipOptions chip{.selected = scene_.pointMode == mode,
                               .semanticsIdentifier = std::string("photo-mode-") + mode};
    if (active())
      chip.onSelected = [this, mode](bool) { setState([this, mode] { scene_.pointMode = mode; }); };
    chips.push_back(
        keyed<material::ChoiceChip>(Key(std::string("photo-mode-") + mode), t(mode), std::move(chip)));
  }
  block.push_back(make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
  block.push_back(gap(8));
  block.push_back(preview());
  material::ButtonOptions clear{.semanticsIdentifier = "photo-clear-points"};
  if (active()) clear.onPressed = [this] { change([this] { scene_.clearPoints(); }); };
  block.push_back(make<kit::ui::Align>(
      keyed<material::TextButton>(Key("photo-clear-points"), t("clearPoints"), std::move(clear)),
      kit::ui::Alignment::centerLeft()));
  block.push_back(select("foreground", scene_.foreground, {{"dark", t("dark")}, {"light", t("light")}},
                         [this](const std::string& v) { scene_.chooseForeground(v); }));
  material::ButtonOptions analyze{.icon = make<kit::ui::Icon>("search", kit::ui::IconOptions{.size = 18}),
                                  .semanticsIdentifier = "photo-analyze"};
  // Analysis also needs the consent box; without it the button gets no handler.
  if (active() && scene_.consent) analyze.onPressed = [this] { run(scene_.analyzeInput()); };
  block.push_back(make<kit::ui::Align>(
      keyed<material::FilledButton>(Key("photo-analyze"), t("analyze"), std::move(analyze)),
      kit::ui::Alignment::centerLeft()));
  if (scene_.analysis) {
    const Json& objects = (*scene_.analysis)["objects"];
    const Json& quality = (*scene_.analysis)["quality"];
    block.push_back(gap(8));
    // A missing object list and an empty one get the same message. The notes that follow are
    // independent, so several can appear together.
    if (!objects.isArray() || objects.empty())
      block.push_back(keyed<kit::ui::Text>(Key("photo-empty"), t("empty")));
    if (quality["backgroundRejected"] == Json(true))
      block.push_back(keyed<kit::ui::Text>(Key("photo-background"), t("background")));
    bool blurred = false;
    if (quality["limitations"].isArray()) {
      // Once the limitation is found the flag stays true, whatever comes after it in the list.
      for (const Json& limitation : quality["limitations"].elements())
        blurred = blurred || limitation == Json("photo.blur_review_required");
    }
    if (blurred) block.push_back(keyed<kit::ui::Text>(Key("photo-blur"), t("blur")));
    if (objects.isArray() && !objects.empty()) {
      material::DropdownOptions<std::int64_t> choose{
          .value = scene_.objectIndex,
          .decoration = material::InputDecoration{.labelText = t("object")},
          .semanticsIdentifier = "photo-object"};
      // The label counts places in the list from 1, while the value is the object's own index:
      // objects with indices 4 and 7 are labelled 1 and 2. An object without a usable index is
      // left out but still counted, so the later labels keep matching the list.
      std::int64_t position = 0;
      for (const Json& object : objects.elements()) {
        ++position;
        if (const std::optional<std::int64_t> index = kit::json::intIfWithin(object["index"]))
          choose.items.push_back({*index, t("object") + " " + std::to_string(position)});
      }
      if (active()) {
        choose.onChanged = [this](const std::int64_t& index) {
          change([this, index] { scene_.chooseObject(index); });
        };
      }
      // The key joins the pick generation and the adopted run's id, so a new photo or another run
      // gets a fresh dropdown rather than one remembering an object of the previous list.
      block.push_back(make<kit::ui::Padding>(
          kit::ui::EdgeInsets::only(0, 4, 0, 4),
          keyed<material::DropdownButton<std::int64_t>>(Key(std::to_string(scene_.pickGeneration) + ":" +
                                                            scene_.adoptedRunId.value_or("") + ":objects"),
                                                        std::move(choose))));
    }
  }
  block.push_back(
      flag("objectConfirmed", scene_.objectConfirmed, [this](bool v) { scene_.objectConfirmed = v; }));
  block.push_back(flag("qualityAcknowledged", scene_.qualityAcknowledged,
                       [this](bool v) { scene_.qualityAcknowledged = v; }));
  block.push_back(select("method", scene_.method,
                         {{"similarity", t("similarity")}, {"homography", t("homography")}},
                         [this](const std::string& v) { scene_.chooseMethod(v); }));
  block.push_back(flag("flat", scene_.flat, [this](bool v) { scene_.flat = v; }));
  block.push_back(flag("coplanar", scene_.coplanar, [this](bool v) { scene_.coplanar = v; }));
  block.push_back(flag("unoccluded", scene_.unoccluded, [this](bool v) { scene_.unoccluded = v; }));
  // Similarity works from one length; homography asks for the width and height of a rectangle. The
  // fields below this choice apply to both methods.
  if (scene_.method == "similarity") {
    block.push_back(flag("frontal", scene_.frontal, [this](bool v) { scene_.frontal = v; }));
    block.push_back(number("lengthMm"));
  } else {
    block.push_back(flag("rectangleReference", scene_.rectangle, [this](bool v) { scene_.rectangle = v; }));
    block.push_back(number("widthMm"));
    block.push_back(number("heightMm"));
  }
  for (const char* key :
       {"checkMm", "pixelUncertaintyPx", "referenceUncertaintyMm", "checkToleranceMm", "maxDeviationMm"})
    block.push_back(number(key));
  material::ButtonOptions apply{.icon = make<kit::ui::Icon>("straighten", kit::ui::IconOptions{.size = 18}),
                                .semanticsIdentifier = "photo-calibrate"};
  // Missing values do not disable this button. calibrate() checks when pressed and answers with
  // the "required" message, so the user learns why nothing ran.
  if (active()) apply.onPressed = [this] { calibrate(); };
  block.push_back(gap(8));
  block.push_back(make<kit::ui::Align>(
      keyed<material::FilledButton>(Key("photo-calibrate"), t("calibrate"), std::move(apply)),
      kit::ui::Alignment::centerLeft()));
  return block;
}

// Needs scene_.document to be set, which build() checks. It shows the calibrated document, then
// the choices for its delivery.
WidgetList PhotoSceneState::documentBlock() {
  WidgetList block;
  const Json& document = *scene_.document;
  block.push_back(keyed<kit::ui::Text>(Key("photo-revision"),
                                       t("revision") + " " + std::to_string(document["revision"].asInt())));
  block.push_back(gap(6));
  block.push_back(make<kit::ui::Text>(t("estimate")));
  if (scene_.unsaved) {
    block.push_back(gap(6));
    block.push_back(keyed<kit::ui::Text>(Key("photo-unsaved"), t("unsaved")));
  }
  block.push_back(gap(8));
  block.push_back(keyed<kit::ui::CustomPaint>(Key("photo-contour"),
                                              std::make_shared<PhotoContourPreview>(document),
                                              kit::ui::Size{kPreviewMaxWidth, 260}));
  block.push_back(gap(8));
  // Print mode and language pass edit as false: marking the scene as unsaved here would disable
  // the generate button below.
  block.push_back(select(
      "printMode", scene_.printMode, {{"fit", t("fit")}, {"actual", t("actual")}, {"tile", t("tile")}},
      [this](const std::string& v) { scene_.printMode = v; }, false));
  // The shown value is what the model derives from the interface locale; a choice made here is
  // stored in documentLanguage.
  block.push_back(select(
      "language", scene_.language(widget().locale), {{"pl", "PL"}, {"en", "EN"}, {"de", "DE"}},
      [this](const std::string& v) { scene_.documentLanguage = v; }, false));
  material::ButtonOptions generate{
      .icon = make<kit::ui::Icon>("picture_as_pdf", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "photo-generate"};
  // With unsaved changes the document on screen no longer answers to the input, so generating
  // stays off.
  if (active() && !scene_.unsaved) generate.onPressed = [this] { run(scene_.deliverInput(widget().locale)); };
  block.push_back(gap(8));
  block.push_back(make<kit::ui::Align>(
      keyed<material::FilledButton>(Key("photo-generate"), t("generate"), std::move(generate)),
      kit::ui::Alignment::centerLeft()));
  return block;
}

// Lists the saved drafts, guide, privacy note, consent and photo choice unconditionally. The photo
// section, the error and the document section appear as the model has them, so a document opened
// from a draft can be shown without a photo.
WidgetPtr PhotoSceneState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  WidgetList children;
  // The picker gets the edit count and the unsaved flag on each build. The text callback owns a
  // copy of the locale, as it may be called after this build has ended. A loaded body is put
  // through validatePhotoDocument, and its document() is what normalize returns.
  children.push_back(make<SavedDraftPicker>(SavedDraftPicker::Config{
      .binding = widget().binding,
      .kind = photoDraftKind(),
      .editCount = scene_.editCount,
      .hasUnsavedChanges = scene_.unsaved,
      .text = [locale = widget().locale](std::string_view key) { return photoText(key, locale); },
      .normalize = [](const Json& document) { return validatePhotoDocument(document).document(); },
      .onOpen =
          [this](const Json& document, const Json& reference) {
            // The load is asynchronous, so its answer can arrive when the scene is no longer
            // mounted.
            if (mounted()) setState([&] { scene_.openDraft(document, reference); });
          },
      .locale = widget().locale}));
  children.push_back(make<kit::ui::Align>(
      keyed<material::TextButton>(
          Key("photo-guide"), t("guide"),
          material::ButtonOptions{
              .onPressed = [this] { showGuide(); },
              .icon = make<kit::ui::Icon>("help_outline", kit::ui::IconOptions{.size = 18}),
              .semanticsIdentifier = "photo-guide"}),
      kit::ui::Alignment::centerRight()));
  children.push_back(keyed<kit::ui::Text>(Key("photo-privacy"), t("privacy")));
  // Consent is asked for each photo; the box itself changes nothing that was calibrated.
  children.push_back(flag(
      "consent", scene_.consent, [this](bool v) { scene_.consent = v; }, false));
  material::ButtonOptions choose{
      .icon = make<kit::ui::Icon>("add_photo_alternate", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "photo-choose"};
  // Hands over a weak reference, so a waiting pick does not keep the scene alive.
  if (active()) choose.onPressed = [this] { kit::spawn(pick(weak_.get())); };
  children.push_back(make<kit::ui::Align>(
      keyed<material::OutlinedButton>(Key("photo-choose"), t("choose"), std::move(choose)),
      kit::ui::Alignment::centerLeft()));
  children.push_back(gap(6));
  children.push_back(make<kit::ui::Text>(t("sourceHelp")));
  if (scene_.busy) children.push_back(keyed<material::LinearProgressIndicator>(Key("photo-busy")));
  if (scene_.prepared) {
    children.push_back(gap(12));
    for (WidgetPtr& child : photoBlock(context)) children.push_back(std::move(child));
  }
  if (scene_.errorKey) {
    kit::ui::TextStyle error = theme.textTheme.bodyMedium;
    error.color = theme.colorScheme.error;
    children.push_back(gap(8));
    // Two kinds of key meet here: codes such as "photo.source_size" are worded by photoMessage(),
    // while plain ones such as "required" are ordinary interface texts.
    const std::string& key = *scene_.errorKey;
    children.push_back(keyed<kit::ui::Text>(
        Key("photo-error"), key.starts_with("photo.") ? photoMessage(key, widget().locale) : t(key),
        kit::ui::TextOptions{.style = error}));
  }
  if (scene_.document) {
    children.push_back(gap(16));
    for (WidgetPtr& child : documentBlock()) children.push_back(std::move(child));
  }
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace

// PhotoScene is local to this file, so callers get it as a plain Widget through this function. The
// constructor takes its arguments by value, and the widget keeps its own copies.
std::shared_ptr<const kit::ui::Widget> makePhotoScene(const ToolInputBinding& binding,
                                                      const std::string& locale,
                                                      const std::string& publicSiteUrl) {
  return make<PhotoScene>(binding, locale, publicSiteUrl);
}

}  // namespace talvaris::photo_to_documentation
