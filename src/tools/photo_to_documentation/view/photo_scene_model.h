// What the photo scene holds and computes, without its screen: the prepared photo, the three point sets and
// the crop box, the choices and confirmations, the number fields' texts, and the run inputs it builds
// ("analyze", "createDocument" or "calibrate", "deliver") from them; the analysis, document and saved-project
// reference it takes over from run results and opened projects. The screen (photo_scene) calls `edited`
// after the binding's input invalidation for every edit.
//
//   PhotoSceneModel scene;
//   scene.addPoint(PhotoSceneModel::tapPoint({360, 120}, 720, 2048, 1536));
//   if (std::optional<kit::Json> input = scene.calibrateInput()) binding.run(*input);
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/paint/geometry.h"
#include "src/tools/photo_to_documentation/photo_source.h"
#include "src/tools/photo_to_documentation/view/photo_painters.h"

namespace talvaris {
class ToolRunResult;
}

namespace talvaris::photo_to_documentation {

// The number fields, in the order the screen shows them.
inline constexpr std::array<const char*, 8> kPhotoNumberKeys = {
    "lengthMm",           "widthMm",
    "heightMm",           "checkMm",
    "pixelUncertaintyPx", "referenceUncertaintyMm",
    "checkToleranceMm",   "maxDeviationMm"};

class PhotoSceneModel {
 public:
  // The working-pixel point of a tap at `tap` on a preview `previewWidth` wide, clamped into the image.
  static PhotoPoint tapPoint(kit::ui::Offset tap, double previewWidth, int workingWidth, int workingHeight);
  // The text trimmed, "," read as ".", an exponent allowed: a finite number above 0, else none.
  static std::optional<double> positive(std::string_view text);

  // An edit: the input is unsaved and the saved-project panel starts over.
  void edited();
  // The point goes to the set of the point mode; a full set (4 reference points under "homography",
  // else 2) starts again with it.
  void addPoint(PhotoPoint point);
  void clearPoints();
  void chooseForeground(std::string foreground);
  void chooseObject(std::int64_t index);
  void chooseMethod(std::string method);

  // [floor(min x), floor(min y), ceil(max x), ceil(max y)] of exactly two crop points.
  std::optional<std::array<std::int64_t, 4>> cropBox() const;
  // The photo's bytes, digest, foreground, crop and consent (the base of every photo payload).
  kit::Json source() const;
  // With consent and a photo.
  std::optional<kit::Json> analyzeInput() const;
  // "createDocument" (no document yet) or "calibrate"; none when a confirmation, a point or a positive
  // number is missing.
  std::optional<kit::Json> calibrateInput() const;
  std::optional<kit::Json> deliverInput(std::string_view uiLocale) const;
  // The chosen document language, else the screen's when it is "pl", "en" or "de", else "en".
  std::string language(std::string_view uiLocale) const;

  // Takes a run's analysis or document once per run id.
  void adopt(const ToolRunResult* result);
  // A newly prepared photo: everything of the last photo and its consent goes.
  void takePhoto(PreparedPhotoSource prepared);
  // An opened saved project (already checked by the panel).
  void openDraft(const kit::Json& document, const kit::Json& reference);
  // Another session: the photo, its results, points, confirmations and numbers go; the choices stay. The
  // result the binding still holds (`heldRunId`) belongs to the old session and is not taken over.
  void resetForSession(std::optional<std::string> heldRunId);

  std::optional<PreparedPhotoSource> prepared;
  int workingWidth = 1;
  int workingHeight = 1;
  std::int64_t pickGeneration = 0;
  std::int64_t editCount = 0;
  std::optional<std::string> errorKey;
  std::optional<std::string> adoptedRunId;
  std::optional<kit::Json> analysis;
  std::optional<kit::Json> draftReference;
  std::optional<kit::Json> document;
  std::map<std::string, std::string> numbers;
  std::vector<PhotoPoint> reference;
  std::vector<PhotoPoint> check;
  std::vector<PhotoPoint> crop;
  std::string pointMode = "reference";
  std::string method = "similarity";
  std::string foreground = "dark";
  std::string printMode = "fit";
  std::optional<std::string> documentLanguage;
  std::optional<std::int64_t> objectIndex;
  bool busy = false;
  bool consent = false;
  bool flat = false;
  bool coplanar = false;
  bool unoccluded = false;
  bool frontal = false;
  bool rectangle = false;
  bool objectConfirmed = false;
  bool qualityAcknowledged = false;
  bool unsaved = false;

 private:
  void dropPhotoResults();
  void clearConfirmations();
};

}  // namespace talvaris::photo_to_documentation
