// The readings review and the source readings review.
#include "src/tools/drawing_to_dxf/view/drawing_readings_review.h"

#include <cmath>
#include <memory>

#include "kit/async/helpers.h"
#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/grouped_review_supports.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// A dimension wraps its reading under "value", and the reading in turn has a "value" of its own,
// the number. The result is a reference into the dimension, so the dimension has to outlive it.
const Json& readingOf(const Json& dimension) {
  return dimension["value"];
}

// The id as text, because the dropdowns and the picked ids in the state work with strings.
// Comparisons with a picked id go through here, while payloads carry the id as it stands in the
// JSON.
std::string readingIdOf(const Json& dimension) {
  return reviewJsonText(readingOf(dimension)["id"]);
}

// Keeps the order of the dimensions and passes the ids on as JSON values, without turning them
// into text. An empty list gives an empty array.
Json idList(const std::vector<Json>& dimensions) {
  kit::JsonArrayBuilder ids;
  for (const Json& d : dimensions) ids.push(readingOf(d)["id"]);
  return std::move(ids).build();
}

// "12,5 mm": a reading's number for the locale and its unit.
std::string readingLabel(const Json& reading, const std::string& locale) {
  return geometryPreviewNumber(reading["value"], locale) + " " + reviewJsonText(reading["unit"]);
}

// Entries that are not strings are skipped rather than ending the search. Without a string entry
// the result is nullopt, which highlight passes on as "no evidence".
std::optional<std::string> firstEvidence(const Json& reading) {
  for (const Json& e : reading["evidence"].elements()) {
    if (e.isString()) return std::string(e.asString());
  }
  return std::nullopt;
}

bool integerOption(const Json& value) {
  return value.isInteger();
}

// Quantity confirmation and the first export format, shared by both reviews' confirmations.
void addPartFacts(kit::JsonObjectBuilder& payload, const Json& options) {
  // A proposed quantity is confirmed only while no partQuantity is set. A quantity that is already
  // there leaves confirmQuantity out of the payload altogether.
  if (integerOption(options["partQuantityProposal"]) && !options.contains("partQuantity"))
    payload.set("confirmQuantity", true);
  // The format is only a first default: once the options have an exportFormats member, whatever
  // its content, the payload does not touch it. Options that are not an object, such as the null
  // passed when no outer feature is found, get the default too.
  if (!options.isObject() || !options.contains("exportFormats"))
    payload.set("exportFormats", Json::array({"dxf_2d"}));
}

// One note flagged with exactly the boolean true is enough. Notes that are not objects are passed
// over.
bool quantityReviewNoted(const Json& options) {
  for (const Json& note : options["technicalNotes"].elements()) {
    if (note.isObject() && note["labelReviewRequired"] == Json(true)) return true;
  }
  return false;
}

}  // namespace

// The state owns its document. The references and pointers its methods return, such as those in
// boundReadings, point into that member and are good only as long as the state lives.
DrawingReadingsState::DrawingReadingsState(Json document) : document_(std::move(document)) {}

// The other accessors build on this feature. It need not be an object, which is why extentReadings
// tests it before use.
const Json& DrawingReadingsState::outer() const {
  return drawingRoundedEndOuter(document_);
}
const Json& DrawingReadingsState::options() const {
  return outer()["options"];
}
// The name of the outer feature's parameter along which the rounded end lies. end compares it with
// "width" and "height" to decide which side the picked reading measures.
std::string DrawingReadingsState::extent() const {
  return drawingRoundedEndExtent(outer());
}

// The candidates for the size along the extent. Proposed and confirmed readings both stay in, so
// that endResolved can see either. With 120 mm proposed, 100 mm confirmed and 90 mm rejected on
// the same parameter, the first two are returned in document order.
std::vector<Json> DrawingReadingsState::extentReadings() const {
  std::vector<Json> out;
  const Json& outerFeature = outer();
  if (!outerFeature.isObject()) return out;
  const std::string along = extent();
  for (const Json& d : document_["dimensions"].elements()) {
    const Json& reading = readingOf(d);
    // A candidate has to belong to the outer feature and to the extent's parameter, and has to
    // carry a number and a unit. Otherwise it could be neither labelled in a picker nor converted
    // to millimetres.
    if (d["featureId"] == outerFeature["id"] && d["parameter"] == Json(along) && reading.isObject() &&
        reading["reviewStatus"] != Json("rejected") && reading["value"].isNumber() &&
        reading["unit"].isString())
      out.push_back(d);
  }
  return out;
}

// Collects the readings attached directly to feature parameters, unlike extentReadings, which
// looks at the separate dimensions. The entries hold pointers to the feature and the reading, so
// they must not be kept beyond the life of the state.
std::vector<DrawingBoundReading> DrawingReadingsState::boundReadings() const {
  std::vector<DrawingBoundReading> out;
  for (const Json& f : document_["features"].elements()) {
    for (const kit::JsonMember& p : f["parameters"].members()) {
      const Json& reading = f["parameters"][p.key];
      if (reading.isObject() && drawingReadingAwaitsConfirmation(reading))
        out.push_back({&f, std::string(p.key), &reading});
    }
  }
  return out;
}

// The thickness stands on the document and not on a feature, so boundReadings does not find it and
// needsReview has to ask for it separately.
bool DrawingReadingsState::thicknessReadable() const {
  const Json& thickness = document_["thickness"];
  return thickness.isObject() && drawingReadingAwaitsConfirmation(thickness);
}

// The same condition under which addPartFacts sends confirmQuantity.
bool DrawingReadingsState::quantityProposed() const {
  return integerOption(options()["partQuantityProposal"]) && !options().contains("partQuantity");
}

// Decides between the two steps of the review: while it is true, build shows step one. Only an
// explicit false counts as an open interpretation; a feature without the flag does not hold the
// review back. A proposed quantity has no say here.
bool DrawingReadingsState::needsReview() const {
  for (const Json& f : document_["features"].elements()) {
    if (f["options"]["interpretationConfirmed"] == Json(false)) return true;
  }
  return !boundReadings().empty() || thicknessReadable();
}

// Three things are needed: an interpretation in the document, no candidate still proposed, and at
// least one confirmed. A confirmed 120 mm beside a proposed 100 mm is therefore unresolved, and so
// is an empty list of candidates.
bool DrawingReadingsState::endResolved() const {
  if (!options()["roundedEndInterpretation"].isString()) return false;
  bool confirmed = false;
  for (const Json& d : extentReadings()) {
    if (readingOf(d)["reviewStatus"] == Json("proposed")) return false;
    confirmed = confirmed || readingOf(d)["reviewStatus"] == Json("confirmed");
  }
  return confirmed;
}

// The typed text is what is stored, and the number is worked out anew at each call. A half-typed
// entry thus stays in the field as it is, while the calculation sees no value.
std::optional<double> DrawingReadingsState::parsedRadius() const {
  return reviewDecimal(radiusText_);
}

// The proposals are keyed by the id of the overall reading, so another pick can bring another
// estimate or none. Null stands for "no estimate", and callers test with isObject. The proposal's
// own "value" is again a reading with number and unit.
Json DrawingReadingsState::arcProposal(const std::optional<std::string>& readingId) const {
  if (!readingId) return Json();
  const Json& proposals = options()["arcRadiusReviewProposals"];
  const Json& proposal = proposals.isObject() ? proposals[*readingId] : reviewNull();
  // Without a finite estimate there is nothing to offer.
  if (!proposal.isObject() || !proposal["value"].isObject() || !reviewFinite(proposal["value"]["value"]))
    return Json();
  return proposal;
}

// Works out everything step two displays and whether it may be applied, afresh from the document
// and the current picks. It is not const because it may move the method away from an estimate that
// is not available. Callers that also read the method should therefore call this first.
DrawingReadingsState::End DrawingReadingsState::end() {
  End e;
  for (const Json& d : extentReadings()) {
    const std::string id = readingIdOf(d);
    if (overallId_ && id == *overallId_) e.overall = d;
    if (straightId_ && id == *straightId_) e.straight = d;
    // The others are the candidates still proposed besides the overall one. Without an overall
    // pick that is every proposed candidate. A proposed straight reading lands here as well, which
    // is why the straight method neither waits for the others nor sends them as rejected.
    if ((!overallId_ || id != *overallId_) && readingOf(d)["reviewStatus"] == Json("proposed"))
      e.others.push_back(d);
  }
  const Json proposal = arcProposal(overallId_);
  if (proposal.isObject()) e.estimate = proposal["value"];
  // The method dropdown lists "estimate" only when a proposal exists. Without this step the
  // selected value could be missing from its items after a change of the overall reading.
  if (method_ == "estimate" && !proposal.isObject()) method_ = "radius";
  const std::string along = extent();
  // Stays empty when nothing is picked or the reading does not convert to millimetres, and the
  // values derived from it then stay empty too.
  const std::optional<double> overallSize =
      e.overall.isObject() ? endPreviewMillimetres(readingOf(e.overall)) : std::nullopt;
  // The side along the extent comes from the picked reading, the other side from the document.
  // With the extent "width", 120 mm picked and a height of 80 mm, the result is width 120, height
  // 80.
  e.width = along == "width" ? overallSize : endPreviewSize(document_, outer(), "width");
  e.height = along == "height" ? overallSize : endPreviewSize(document_, outer(), "height");
  // The chord is the side across the extent, where the arc meets the straight edges: 80 mm in the
  // case of 120 by 80 with the extent along the width.
  e.chord = along == "width" ? e.height : e.width;
  const std::optional<double> straightSize =
      e.straight.isObject() ? endPreviewMillimetres(readingOf(e.straight)) : std::nullopt;
  // The arc's height is what the overall length has beyond the straight part: 120 mm overall and
  // 100 mm straight give 20 mm. It may come out zero or negative if the readings were picked the
  // wrong way round, so it is checked before use.
  if (overallSize && straightSize) e.sagitta = *overallSize - *straightSize;
  const std::optional<double> typed = parsedRadius();
  if (choice_ == "semicircle") {
    // A semicircle spans the whole chord, so its radius is fixed by it: a chord of 80 mm gives 40
    // mm.
    if (e.chord) e.radius = *e.chord / 2;
  } else if (method_ == "estimate") {
    e.radius = endPreviewMillimetres(e.estimate);
  } else if (method_ == "straight") {
    // Radius from chord c and arc height s as c²/(8s) + s/2. With c = 80 and s = 20 this is
    // 6400/160 + 10 = 50 mm. The test for a positive s also keeps the division away from zero.
    if (e.sagitta && *e.sagitta > 0 && e.chord)
      e.radius = *e.chord * *e.chord / (8 * *e.sagitta) + *e.sagitta / 2;
  } else {
    e.radius = typed;
  }
  // The geometry can only be judged with both sides and a radius present. If one is missing, the
  // preview stays empty.
  if (e.width && e.height && e.radius)
    e.preview = EndArcPreviewGeometry{*e.width, *e.height, *e.radius,
                                      reviewJsonText(options()["roundedEndCandidate"]["edge"])};
  // With a preview its geometry decides. Without one a typed radius only has to be finite and
  // positive, because there is no chord to hold it against.
  e.radiusValid = e.preview ? e.preview->valid() : (typed && std::isfinite(*typed) && *typed > 0);
  // Other proposed readings may not be passed over silently: either there are none, or the user
  // has ticked their rejection.
  const bool othersSettled = e.others.empty() || rejectOther_;
  // Without an overall reading there is no value to bind, whatever shape is chosen.
  if (!e.overall.isObject()) {
    e.canApply = false;
  } else if (choice_ == "circular_arc") {
    if (method_ == "straight") {
      // The arc height must be above zero and at most half the chord. For a chord of 80 mm a
      // height of 20 is accepted and one of 50 is not. The limit of 40 itself is the semicircle.
      // If the height or the chord is unknown, the check is passed over and two different readings
      // suffice.
      e.canApply = e.straight.isObject() && straightId_ != overallId_ &&
                   (!e.sagitta || !e.chord || (*e.sagitta > 0 && *e.sagitta <= *e.chord / 2));
    } else if (method_ == "estimate") {
      // The estimate needs a valid preview, so it cannot be accepted while one of the sides is
      // unknown. This is stricter than the typed radius, which can do without a preview.
      e.canApply = proposal.isObject() && e.preview && e.preview->valid() && othersSettled;
    } else if (method_ == "radius") {
      e.canApply = typed && std::isfinite(*typed) && e.radiusValid && othersSettled;
    }
  } else if (choice_ == "semicircle" || choice_ == "independent_radii") {
    // These shapes need no radius from the user, so only the other readings have to be settled.
    e.canApply = othersSettled;
  }
  return e;
}

// A new overall reading changes which readings count as the others, so the earlier tick for
// rejecting them must not carry over. The straight pick is dropped as well, since it could be the
// very reading that is now the overall one.
void DrawingReadingsState::pickOverall(const std::string& id) {
  overallId_ = id;
  // The estimate is preselected only while the radius field is empty, so a radius the user has
  // typed is not pushed aside.
  if (choice_ == "circular_arc" && radiusText_.empty() && arcProposal(id).isObject()) method_ = "estimate";
  straightId_.reset();
  rejectOther_ = false;
}

// Choosing the arc prefers an available estimate under the same condition as pickOverall. The
// consent to reject is taken back, while the picked readings stay.
void DrawingReadingsState::chooseEnd(const std::string& choice) {
  choice_ = choice;
  if (choice == "circular_arc" && arcProposal(overallId_).isObject() && radiusText_.empty())
    method_ = "estimate";
  rejectOther_ = false;
}

// The consent is asked for again, because the straight method does without it and the other two
// depend on it.
void DrawingReadingsState::chooseMethod(const std::string& method) {
  method_ = method;
  rejectOther_ = false;
}

// The payload of step one. It names the open features, the readings bound to parameters and the
// thickness. The extent candidates are not among them; they are dealt with by endPayload. Units
// are sent only if the document has none, and are then millimetres.
Json DrawingReadingsState::confirmPayload() const {
  kit::JsonObjectBuilder payload;
  payload.set("kind", "reviewReadings");
  if (!document_["units"].isString()) payload.set("units", "mm");
  kit::JsonArrayBuilder features, values;
  for (const Json& f : document_["features"].elements()) {
    if (f["options"]["interpretationConfirmed"] == Json(false)) features.push(f["id"]);
  }
  for (const DrawingBoundReading& r : boundReadings()) values.push((*r.reading)["id"]);
  payload.set("featureIds", std::move(features).build()).set("valueIds", std::move(values).build());
  if (thicknessReadable()) payload.set("confirmThicknessSource", document_["thickness"]["id"]);
  addPartFacts(payload, options());
  return std::move(payload).build();
}

// The payload of step two. It recomputes the end instead of relying on an earlier result, and it
// presumes canApply: the button that leads here is enabled only then, so an overall reading is
// present.
Json DrawingReadingsState::endPayload() {
  const End e = end();
  kit::JsonObjectBuilder payload;
  const Json overallId = readingOf(e.overall)["id"];
  if (choice_ == "circular_arc") {
    payload.set("kind", "arcEnd").set("featureId", outer()["id"]).set("overallValueId", overallId);
    payload.set("confirmValue", true);
    // The straight method sends the second reading and no radius, and it lists no rejected
    // readings, because the straight reading itself may be among the others.
    if (method_ == "straight") {
      payload.set("straightValueId", readingOf(e.straight)["id"]);
    } else {
      // Accepting the estimate sends a flag and not the number, so the payload carries no second
      // copy of the estimated radius.
      if (method_ == "estimate") {
        payload.set("acceptArcEstimate", true);
      } else {
        const std::optional<double> typed = parsedRadius();
        // The typed radius counts as millimetres whatever the document's units are, in line with
        // the "mm" suffix of the field.
        payload.set("radius", Json::object({{"value", typed ? Json(*typed) : Json()}, {"unit", "mm"}}));
      }
      // Sent for the estimate and the typed radius, where canApply has already required the
      // consent if this list is not empty.
      payload.set("rejectValueIds", idList(e.others));
    }
  } else {
    // Semicircle and independent radii travel as an ordinary review of readings with the chosen
    // shape added. No feature is listed for confirmation, and the overall reading is the single
    // value confirmed.
    payload.set("kind", "reviewReadings");
    if (!document_["units"].isString()) payload.set("units", "mm");
    payload.set("featureIds", Json::array()).set("valueIds", Json::array({overallId}));
    payload.set("rejectValueIds", idList(e.others));
    payload.set("endInterpretation",
                Json::object({{"featureId", outer()["id"]}, {"choice", choice_ ? Json(*choice_) : Json()}}));
  }
  return std::move(payload).build();
}

// The payload of the source readings review, which works from the document alone without a
// DrawingReadingsState. The units argument has an effect only when the document has no units of
// its own.
Json drawingSourceReadingsPayload(const Json& document, const std::string& units) {
  kit::JsonObjectBuilder payload;
  payload.set("kind", "reviewReadings");
  if (!document["units"].isString()) payload.set("units", units);
  kit::JsonArrayBuilder features, values;
  for (const Json& f : document["features"].elements()) {
    if (!f.isObject()) continue;
    if (f["options"]["interpretationConfirmed"] == Json(false)) features.push(f["id"]);
    for (const kit::JsonMember& p : f["parameters"].members()) {
      // The second argument has to match the one the source review uses for its reading buttons.
      // If the two differed, values would be confirmed that the user was not shown, or the other
      // way round.
      if (p.value.isObject() && drawingReadingAwaitsConfirmation(p.value, true)) values.push(p.value["id"]);
    }
  }
  payload.set("featureIds", std::move(features).build()).set("valueIds", std::move(values).build());
  const Json& thickness = document["thickness"];
  if (thickness.isObject() && drawingReadingAwaitsConfirmation(thickness, true))
    payload.set("confirmThicknessSource", thickness["id"]);
  // The first feature with the role "outer" and no base feature supplies the part's options; later
  // ones are ignored.
  const Json* outerOptions = nullptr;
  for (const Json& f : document["features"].elements()) {
    if (outerOptions == nullptr && f["role"] == Json("outer") && f["baseFeatureId"].isNull())
      outerOptions = &f["options"];
  }
  addPartFacts(payload, outerOptions != nullptr ? *outerOptions : reviewNull());
  return std::move(payload).build();
}

namespace {

// The reviews' common pieces: texts, titles, the reading buttons, the sending.
template <class W>
class ReadingsReviewBase : public ui::State<W> {
 protected:
  // Texts are looked up by key in the widget's current locale at each build, so fields such as
  // error_ can store a key and not a finished text.
  std::string text(std::string_view key) const { return reconstructionText(key, this->widget().in.locale); }
  // The controls need somewhere to submit to and no submission under way. A review without a
  // submit callback can thus be read but not changed.
  bool enabled() const { return static_cast<bool>(this->widget().in.submit) && !saving_; }

  // Highlighting is optional for the owner. The reading contributes only its first piece of
  // evidence; feature and parameter are passed on even if there is none.
  void highlight(const Json& feature, const std::string& parameter, const Json& reading) const {
    if (!this->widget().in.onHighlight) return;
    this->widget().in.onHighlight(reviewJsonText(feature["id"]), parameter, firstEvidence(reading));
  }

  // A feature's readable readings, each a button that highlights it (active also while busy).
  void readingButtons(ui::WidgetList& children, bool finite) const {
    const Json& document = this->widget().in.document;
    const std::string& locale = this->widget().in.locale;
    for (const Json& f : document["features"].elements()) {
      for (const kit::JsonMember& p : f["parameters"].members()) {
        const Json& reading = f["parameters"][p.key];
        // Readings that no longer await confirmation get no button, so the list shows what is
        // still open.
        if (!reading.isObject() || !drawingReadingAwaitsConfirmation(reading, finite)) continue;
        const std::string parameter(p.key);
        // The callback holds its own feature, parameter name and reading, because the loop's
        // references are gone by the time the button is pressed.
        children.push_back(make<ui::Align>(
            ui::keyed<material::TextButton>(
                Key("review-reading:" + reviewJsonText(reading["id"])),
                drawingFeatureLabel(document, f, locale) + " \u00b7 " + text(parameter) + ": " +
                    readingLabel(reading, locale),
                material::ButtonOptions{.onPressed = [this, feature = f, parameter,
                                                      reading] { highlight(feature, parameter, reading); }}),
            ui::Alignment::centerLeft()));
      }
    }
  }

  // The lines mirror what the payload will confirm: the thickness appears under the same test, and
  // the quantity only while no partQuantity is set. The request to check the quantity depends on
  // the technical notes alone.
  void partFactLines(ui::WidgetList& children, const Json& options, const Json& thickness,
                     bool finite) const {
    const std::string& locale = this->widget().in.locale;
    if (thickness.isObject() && drawingReadingAwaitsConfirmation(thickness, finite))
      children.push_back(ui::keyed<ui::Text>(
          Key("review-thickness"), text("metadataThickness") + ": " + readingLabel(thickness, locale)));
    const std::optional<std::int64_t> proposal = kit::json::intIfWithin(options["partQuantityProposal"]);
    if (proposal && !options.contains("partQuantity"))
      children.push_back(ui::keyed<ui::Text>(Key("review-quantity"),
                                             text("metadataQuantity") + ": " + std::to_string(*proposal)));
    if (quantityReviewNoted(options))
      children.push_back(ui::keyed<ui::Text>(Key("review-quantity-check"), text("metadataQuantityReview")));
  }

  kit::Future<void> send(Json payload) {
    // Keeps this state alive across the wait below. The payload is taken by value for a similar
    // reason: the coroutine may go on after the caller's temporary is gone.
    auto self = this->retain();
    // Checked again here although the button is already gated: a second press before the next
    // rebuild finds saving_ set and ends without sending.
    if (!enabled()) co_return;
    this->setState([&] {
      saving_ = true;
      error_.reset();
    });
    kit::JsonObjectBuilder body;
    body.set("document", this->widget().in.document);
    // The payload's members are laid beside the document in one flat body, so a payload must not
    // use "document" as a key of its own.
    for (const kit::JsonMember& m : payload.members()) body.set(m.key, m.value);
    // The error is only kept at first, so that saving_ is reset before onFailure runs. As
    // onFailure may throw, the reverse order could leave the review locked with a turning
    // indicator.
    std::exception_ptr failure;
    try {
      co_await this->widget().in.submit(drawingRequest("bindGeometry", std::move(body).build()));
    } catch (...) {
      failure = std::current_exception();
    }
    // The review may have been removed while the request was running, and then there is nothing
    // left to rebuild.
    if (this->mounted()) this->setState([&] { saving_ = false; });
    if (failure) onFailure(failure);
  }

  // What the review does with an error that escaped the submission.
  virtual void onFailure(std::exception_ptr failure) = 0;

  // While saving, the indicator takes the icon's place at the same size of 18, so the button keeps
  // its layout.
  ui::WidgetPtr icon(const char* name) const {
    if (saving_)
      return make<ui::SizedBox>(18, 18,
                                make<material::CircularProgressIndicator>(
                                    std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 18}));
    return make<ui::Icon>(name, ui::IconOptions{.size = 18});
  }

  // Set for the duration of a submission. It disables the inputs through enabled and switches the
  // icon.
  bool saving_ = false;
  // A text key, not a message. It is cleared at the start of each submission.
  std::optional<std::string> error_;
};

// The two-step review. The user's picks live in state_, which is created once in initState and so
// survives rebuilds. Which step is shown follows from the document held there, not from a page
// counter.
class DrawingReadingsReviewState final : public ReadingsReviewBase<DrawingReadingsReview> {
 public:
  void initState() override { state_ = std::make_unique<DrawingReadingsState>(widget().in.document); }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    ui::WidgetList children;
    if (state_->needsReview())
      stepOne(children, theme);
    else
      stepTwo(children, theme);
    return ui::keyed<ui::Column>(Key("drawing-bounded-review"), std::move(children),
                                 ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = ui::MainAxisSize::min});
  }

 private:
  // Called from within send, so the rethrown error ends that coroutine and goes to whoever runs
  // its future. This review shows no error text itself.
  void onFailure(std::exception_ptr failure) override { std::rethrow_exception(failure); }

  ui::WidgetPtr title(int number, const char* key, const material::ThemeData& theme) const {
    return make<ui::Padding>(ui::EdgeInsets::only(0, 12, 0, 8),
                             make<ui::Text>(std::to_string(number) + ". " + text(key),
                                            ui::TextOptions{.style = theme.textTheme.titleMedium}));
  }

  // The update runs inside setState so that the view is rebuilt, and the owner is told afterwards,
  // when the new value is already in place.
  template <class F>
  void changed(F&& update) {
    setState([&] { update(); });
    if (widget().in.onChanged) widget().in.onChanged();
  }

  // While the review is disabled the result is an empty function, which the dropdown receives as
  // having no handler. Otherwise the handler is held by value, since it is called long after build
  // has returned, and it runs through changed.
  template <class F>
  std::function<void(const std::string&)> whileEnabled(F handler) {
    if (!enabled()) return {};
    return [this, handler](const std::string& value) { changed([&] { handler(value); }); };
  }

  // The label key doubles as the widget key, which keeps the overall and the straight picker
  // apart. The items' values are reading ids, and a reading's number serves only as the visible
  // text.
  ui::WidgetPtr readingPicker(const char* labelKey, const std::optional<std::string>& selected,
                              const std::vector<Json>& readings,
                              std::function<void(const std::string&)> onChanged) const {
    std::vector<material::DropdownMenuItem<std::string>> items;
    for (const Json& d : readings)
      items.push_back({readingIdOf(d), readingLabel(readingOf(d), widget().in.locale)});
    return ui::keyed<material::DropdownButton<std::string>>(
        Key(labelKey), material::DropdownOptions<std::string>{
                           .items = std::move(items),
                           .value = selected,
                           .onChanged = std::move(onChanged),
                           .decoration = material::InputDecoration{.labelText = text(labelKey)}});
  }

  void stepOne(ui::WidgetList& children, const material::ThemeData& theme) {
    const Json& document = widget().in.document;
    children.push_back(title(1, "reviewAllReadings", theme));
    children.push_back(
        make<ui::Text>(text("reviewAllReadingsHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    readingButtons(children, false);
    partFactLines(children, state_->options(), document["thickness"], false);
    const std::vector<Json> extents = state_->extentReadings();
    // With two or more candidates it is still open which one is the overall size, so a line such
    // as "120 mm / 100 mm" announces that this is settled later. A single candidate needs no such
    // notice.
    if (extents.size() >= 2) {
      std::string labels;
      for (const Json& d : extents)
        labels += (labels.empty() ? "" : " / ") + readingLabel(readingOf(d), widget().in.locale);
      children.push_back(
          ui::keyed<ui::Text>(Key("review-binding-later"), text("reviewBindingLater") + ": " + labels));
    }
    children.push_back(ui::SizedBox::ofHeight(12));
    // The label mentions millimetres exactly when the document has no units, which is when
    // confirmPayload adds them.
    children.push_back(ui::keyed<material::FilledButton>(
        Key("review-confirm-readings"),
        text(document["units"].isString() ? "reviewConfirmReadings" : "reviewConfirmReadingsMm"),
        material::ButtonOptions{.onPressed = enabled() ? std::function<void()>([this] {
                                  // The payload is built at the press and not during build.
                                  kit::spawn(send(state_->confirmPayload()));
                                })
                                                       : std::function<void()>(),
                                .icon = icon("check")}));
  }

  void stepTwo(ui::WidgetList& children, const material::ThemeData& theme) {
    // Once the end is settled nothing is left to choose here, and only a note about the remaining
    // check appears.
    if (state_->endResolved()) {
      children.push_back(ui::keyed<ui::Text>(Key("review-still-needs-check"), text("reviewStillNeedsCheck")));
      return;
    }
    const std::string& locale = widget().in.locale;
    // Has to come before the uses of method() below, because end may replace the method. Read
    // earlier, the method could disagree with the controls that are drawn.
    const DrawingReadingsState::End e = state_->end();
    const Json& outer = state_->outer();
    const std::string extent = state_->extent();
    const std::vector<Json> extents = state_->extentReadings();
    children.push_back(title(2, "reviewEndAndTarget", theme));
    children.push_back(
        make<ui::Text>(text("reviewEndAndTargetHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(readingPicker("reviewOverallReading", state_->overallId(), extents,
                                     whileEnabled([this, outer, extent, extents](const std::string& id) {
                                       // The pick is stored first, then the drawing highlights the
                                       // matching reading. The list searched is the one the picker
                                       // was built from, so the chosen id is found in it.
                                       state_->pickOverall(id);
                                       for (const Json& d : extents) {
                                         if (readingIdOf(d) == id) highlight(outer, extent, readingOf(d));
                                       }
                                     })));
    children.push_back(ui::SizedBox::ofHeight(12));
    std::vector<material::DropdownMenuItem<std::string>> ends;
    // Each string serves as dropdown value, as text key and as the choice sent in the payload, so
    // renaming one affects all three.
    for (const char* c : {"circular_arc", "semicircle", "independent_radii"}) ends.push_back({c, text(c)});
    children.push_back(ui::keyed<material::DropdownButton<std::string>>(
        Key("review-end-choice"),
        material::DropdownOptions<std::string>{
            .items = std::move(ends),
            .value = state_->choice(),
            .onChanged = whileEnabled([this, outer, extent](const std::string& c) {
              state_->chooseEnd(c);
              // A shape has no single reading as its source, so the extent is highlighted with a
              // null reading in its place.
              highlight(outer, extent, Json());
            }),
            .decoration = material::InputDecoration{.labelText = text("roundedEndInterpretation")}}));
    const std::optional<std::string>& choice = state_->choice();
    if (choice) {
      children.push_back(ui::SizedBox::ofHeight(12));
      const Json& options = state_->options();
      children.push_back(ui::keyed<EndShapeDiagram>(
          Key("review-end-diagram"),
          EndShapeDiagram::Inputs{.kind = *choice,
                                  .edge = reviewJsonText(options["roundedEndCandidate"]["edge"]),
                                  .locale = locale,
                                  .widthMm = e.width,
                                  .heightMm = e.height,
                                  .radiusMm = e.radius,
                                  .radiusEstimated = state_->method() == "estimate",
                                  .candidateStrokePx = options["candidateStrokePx"],
                                  .candidateBoundsPx = options["candidateBoundsPx"]}));
      children.push_back(make<ui::Text>(text(*choice == "independent_radii" ? "cornerRadiusHelp"
                                             : *choice == "semicircle"      ? "semicircleHelp"
                                                                            : "edgeArcHelp"),
                                        ui::TextOptions{.style = theme.textTheme.bodySmall}));
    }
    if (choice == "circular_arc") arcControls(children, e, extents, theme);
    // With the straight method end does not ask for the others to be settled and endPayload does
    // not list them, so the checkbox below would have no effect.
    const bool straightArc = choice == "circular_arc" && state_->method() == "straight";
    if (!e.others.empty() && choice && !straightArc) {
      std::string labels;
      for (const Json& d : e.others)
        labels += (labels.empty() ? "" : ", ") + readingLabel(readingOf(d), locale);
      children.push_back(ui::keyed<material::CheckboxListTile>(
          Key("review-reject-other"), text("reviewRejectOther") + " (" + labels + ")",
          material::CheckboxOptions{
              .value = state_->rejectOther(),
              .onChanged = enabled()
                               ? std::function<void(std::optional<bool>)>([this](std::optional<bool> on) {
                                   // The checkbox may report no value at all, and only a definite
                                   // true counts as consent.
                                   changed([&] { state_->setRejectOther(on == true); });
                                 })
                               : std::function<void(std::optional<bool>)>()},
          text("arcOtherReadingHelp")));
    }
    children.push_back(ui::SizedBox::ofHeight(12));
    const bool estimate = choice == "circular_arc" && state_->method() == "estimate";
    // The button is bound to canApply, which is what endPayload relies on. For the estimate the
    // label says that an estimated shape is being confirmed.
    children.push_back(ui::keyed<material::FilledButton>(
        Key("review-bind-end"), text(estimate ? "arcEstimateConfirmShape" : "reviewApplyEnd"),
        material::ButtonOptions{.onPressed = enabled() && e.canApply ? std::function<void()>([this] {
                                  kit::spawn(send(state_->endPayload()));
                                })
                                                                     : std::function<void()>(),
                                .icon = icon("check")}));
  }

  // Draws the ways to define the arc from the result already computed by stepTwo. It takes that
  // result as a parameter so that the controls, the diagram and the apply button rest on the same
  // figures.
  void arcControls(ui::WidgetList& children, const DrawingReadingsState::End& e,
                   const std::vector<Json>& extents, const material::ThemeData& theme) {
    const std::string& locale = widget().in.locale;
    const bool proposal = e.estimate.isObject();
    std::vector<material::DropdownMenuItem<std::string>> methods;
    // Offered only with a proposal. end has already moved the method to "radius" if there is none,
    // so the selected value is always among the items.
    if (proposal) methods.push_back({"estimate", text("arcByEstimate")});
    methods.push_back({"radius", text("arcByRadius")});
    methods.push_back({"straight", text("arcByStraight")});
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(ui::keyed<material::DropdownButton<std::string>>(
        Key("review-arc-method"),
        material::DropdownOptions<std::string>{
            .items = std::move(methods),
            .value = state_->method(),
            .onChanged = whileEnabled([this](const std::string& m) { state_->chooseMethod(m); }),
            .decoration = material::InputDecoration{.labelText = text("arcDefinition")}}));
    if (!proposal) {
      children.push_back(
          ui::keyed<ui::Text>(Key("review-arc-unavailable"), text("arcReviewEstimateUnavailable")));
    } else {
      const std::string estimate = readingLabel(e.estimate, locale);
      children.push_back(ui::keyed<ui::Text>(Key("review-arc-estimate"), "R \u2248 " + estimate,
                                             ui::TextOptions{.style = theme.textTheme.titleLarge}));
      // The help text ends in "R ≈" itself: the estimate follows it once.
      children.push_back(ui::keyed<ui::Text>(
          Key("review-arc-estimate-description"),
          text("arcReviewEstimateHelp") + " " + estimate + " \u00b1 " +
              geometryPreviewNumber(e.estimate["uncertainty"]["absolute"], locale) + " mm"));
      children.push_back(
          make<ui::Align>(ui::keyed<material::OutlinedButton>(
                              Key("review-use-arc-estimate"), text("arcEstimatePreview"),
                              material::ButtonOptions{.onPressed = enabled() ? std::function<void()>([this] {
                                                        changed([&] { state_->useEstimate(); });
                                                      })
                                                                             : std::function<void()>()}),
                          ui::Alignment::centerLeft()));
    }
    if (state_->method() == "radius") {
      // Created when the field is first needed and then kept, because a new controller at each
      // rebuild would lose the cursor while typing. It starts from the stored text; afterwards
      // changes flow from the field to the state.
      if (!radius_) radius_ = std::make_shared<ui::TextEditingController>(state_->radiusText());
      std::optional<std::string> error;
      // An empty field is not reported as an error, though it still keeps the apply button
      // disabled.
      if (!state_->radiusText().empty() && !e.radiusValid) error = text("arcPreviewInvalid");
      children.push_back(ui::SizedBox::ofHeight(12));
      // The hint gives the smallest possible radius, half the chord: 40 mm for a chord of 80 mm,
      // since a smaller circle cannot reach both ends. Without a chord there is no hint.
      children.push_back(ui::keyed<material::TextField>(
          Key("review-arc-radius"),
          material::TextFieldOptions{
              .controller = radius_,
              .decoration = {.labelText = text("endArcRadius"),
                             .hintText = e.chord
                                             ? text("arcRadiusMinimum") + ": " +
                                                   geometryPreviewNumber(Json(*e.chord / 2), locale) + " mm"
                                             : std::string(),
                             .errorText = error,
                             .hintMaxLines = 2,
                             .errorMaxLines = 5,
                             .suffixText = "mm"},
              .keyboardType = ui::TextInputType::decimal,
              .enabled = enabled(),
              .onChanged = [this](const std::string& typed) {
                // This handler is always installed, unlike the dropdowns' handlers, so it has to
                // check for itself at the time of typing.
                if (!enabled()) return;
                changed([&] { state_->typeRadius(typed); });
              }}));
    }
    if (state_->method() == "straight") {
      std::vector<Json> straight;
      for (const Json& d : extents) {
        // The overall reading is left out, because the straight part must be a different reading
        // for canApply to allow it.
        if (!state_->overallId() || readingIdOf(d) != *state_->overallId()) straight.push_back(d);
      }
      const Json outer = state_->outer();
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(readingPicker("reviewShortReading", state_->straightId(), straight,
                                       whileEnabled([this, outer, straight](const std::string& id) {
                                         // The highlight uses the parameter name "endStraightSpan"
                                         // and not the extent, which sets the straight part apart
                                         // from the overall size.
                                         state_->pickStraight(id);
                                         for (const Json& d : straight) {
                                           if (readingIdOf(d) == id)
                                             highlight(outer, "endStraightSpan", readingOf(d));
                                         }
                                       })));
    }
  }

  std::unique_ptr<DrawingReadingsState> state_;
  // Null until the radius method is shown for the first time.
  std::shared_ptr<ui::TextEditingController> radius_;
};

// The single-step review. It confirms all listed readings at once and offers no choice of the
// end's shape; the only input is the unit, and only when the document has none. A failed
// submission is shown in the view and can be repeated.
class DrawingSourceReadingsReviewState final : public ReadingsReviewBase<DrawingSourceReadingsReview> {
 public:
  ui::WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    const Json& document = widget().in.document;
    const std::string& locale = widget().in.locale;
    ui::WidgetList children;
    children.push_back(
        make<ui::Text>(text("reviewAllReadings"), ui::TextOptions{.style = theme.textTheme.titleMedium}));
    children.push_back(
        make<ui::Text>(text("reviewAllReadingsHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    const Json* outerOptions = nullptr;
    for (const Json& f : document["features"].elements()) {
      if (!f.isObject()) continue;
      // The same rule as in drawingSourceReadingsPayload, so the quantity shown and the quantity
      // confirmed come from the same options.
      if (outerOptions == nullptr && f["role"] == Json("outer") && f["baseFeatureId"].isNull())
        outerOptions = &f["options"];
      // Features built on another one are left out of the headings, except holes, which are listed
      // even with a base feature.
      if (f["baseFeatureId"].isNull() || f["role"] == Json("hole"))
        children.push_back(make<ui::Text>(drawingFeatureLabel(document, f, locale),
                                          ui::TextOptions{.style = theme.textTheme.titleSmall}));
    }
    // Uses the same true as drawingSourceReadingsPayload, so the buttons match the values that
    // will be confirmed.
    readingButtons(children, true);
    partFactLines(children, outerOptions != nullptr ? *outerOptions : reviewNull(), document["thickness"],
                  true);
    const bool withUnits = document["units"].isString();
    if (!withUnits) {
      std::vector<material::DropdownMenuItem<std::string>> units;
      for (const char* u : {"mm", "cm", "m", "in"}) units.push_back({u, u});
      material::DropdownOptions<std::string> unit{
          .items = std::move(units),
          .value = units_,
          .decoration = material::InputDecoration{.labelText = text("units")}};
      // Without a handler the dropdown still shows the unit but does not let it be changed during
      // a submission.
      if (enabled()) {
        unit.onChanged = [this](const std::string& u) {
          setState([&] { units_ = u; });
          if (widget().in.onChanged) widget().in.onChanged();
        };
      }
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(
          ui::keyed<material::DropdownButton<std::string>>(Key("drawing-source-units"), std::move(unit)));
    }
    if (error_) {
      ui::TextStyle style = theme.textTheme.bodyMedium;
      style.color = theme.colorScheme.error;
      children.push_back(ui::keyed<ui::Text>(Key("drawing-source-readings-error"), text(*error_),
                                             ui::TextOptions{.style = style}));
    }
    // Saving takes precedence over the other two labels. The variant with the unit is used when
    // the unit has to come from the dropdown.
    std::string label = text(saving_     ? "reviewSaving"
                             : withUnits ? "reviewConfirmReadings"
                                         : "reviewConfirmReadingsUnit");
    // Replaces every placeholder; 6 is the length of "{unit}". The search goes on behind the
    // inserted text: with "cm" put in at position 11 it resumes at 13. A label without the
    // placeholder stays unchanged.
    for (std::size_t at = label.find("{unit}"); at != std::string::npos;
         at = label.find("{unit}", at + units_.size()))
      label.replace(at, 6, units_);
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(ui::keyed<material::FilledButton>(
        Key("drawing-confirm-source-readings"), label,
        material::ButtonOptions{.onPressed = enabled() ? std::function<void()>([this] {
                                  // The document and the unit are read at the press, so the last
                                  // selection counts.
                                  kit::spawn(
                                      send(drawingSourceReadingsPayload(widget().in.document, units_)));
                                })
                                                       : std::function<void()>(),
                                .icon = icon("check")}));
    return ui::keyed<ui::Column>(Key("drawing-source-readings-review"), std::move(children),
                                 ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = ui::MainAxisSize::min});
  }

 private:
  // The kind of error is not examined; one general text stands for all of them. The error ends
  // here and is not rethrown, and saving_ is already reset, so the user can press again.
  void onFailure(std::exception_ptr) override {
    if (mounted()) setState([&] { error_ = "serviceError"; });
  }

  // The preselected unit, which must be one of the dropdown's items. It is sent only if the
  // document has no units.
  std::string units_ = "mm";
};

}  // namespace

std::unique_ptr<ui::StateBase> DrawingReadingsReview::createState() const {
  return std::make_unique<DrawingReadingsReviewState>();
}

std::unique_ptr<ui::StateBase> DrawingSourceReadingsReview::createState() const {
  return std::make_unique<DrawingSourceReadingsReviewState>();
}

}  // namespace talvaris::drawing_to_dxf
