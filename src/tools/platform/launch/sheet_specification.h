// SheetSpecification: the validated, read-only form of a sheet-metal part's document (schema versions 1 to
// 4: its name, material, thickness, quantity, outline and cuts, and from version 2 on an outline imported
// from STEP, the export formats, patterns, the drawing document's settings and placement rules). Read with
// fromJson, which fails with a kit::FormatError whose message is the issue code of the first rule broken
// ("sheet.invalid_specification", "sheet.shape_dimensions", "sheet.invalid_profile", or a construction
// code of sheet_construction.h); toJson gives the document.
//
//   const auto spec = talvaris::sheet_metal::SheetSpecification::fromJson(document);
//   kit::Json copy = spec.toJson();   // edit the copy, then fromJson again
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/json/json.h"

namespace talvaris::sheet_metal {

class SheetSpecification {
 public:
  static SheetSpecification fromJson(const kit::Json& document);
  // Version 1, a new part id, revision 0, quantity 1, "Part", a 100 by 60 rectangle, no cuts, no material
  // and no thickness.
  static SheetSpecification blank();

  // kit::Json is immutable, so the document handed out cannot change the specification.
  const kit::Json& toJson() const { return json_; }
  std::int64_t revision() const { return json_["revision"].asInt(); }
  bool isImported() const;
  // True when the export formats name "step".
  bool wantsStep() const;
  // The same part at schema version 4 (fromJson of upgradeSheetLive).
  SheetSpecification asVersion4() const;

  struct ProfileTransform {
    std::optional<std::string> holeId;  // none: the whole profile
    double dx = 0;
    double dy = 0;
    double pivotX = 0;
    double pivotY = 0;
    double scale = 1;
  };
  // Moves or scales the imported outline (or one hole of it) and raises the revision by one; fails with
  // "sheet.invalid_profile" (no profile, a bad scale or number, an unknown hole, or a result that no
  // longer reads).
  SheetSpecification transformImportedProfile(const ProfileTransform& transform) const;

 private:
  explicit SheetSpecification(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

// A deep copy of a JSON object (kit::Json is immutable: the copy shares its nodes safely).
kit::Json copySheet(const kit::Json& document);
// The value as a real number when it is a finite number; else "sheet.shape_dimensions".
double sn(const kit::Json& value);
// Version 3 (version 4 stays 4) with the keys a later version adds, at their defaults; checks nothing.
kit::Json upgradeSheet(const kit::Json& document);
// upgradeSheet, then version 4 with an empty placement list where none is given.
kit::Json upgradeSheetLive(const kit::Json& document);
// The default drawing document settings.
kit::Json defaultSheetDocumentSettings();

// The imported outline's check: returns when the value is a valid imported profile, else
// "sheet.invalid_profile".
void validateSheetProfile(const kit::Json& profile);

}  // namespace talvaris::sheet_metal
