// SheetSpecification: the validated, read-only form of a sheet-metal part's document (its name, material,
// thickness, quantity, outline and cuts). Read with fromJson, which fails with a kit::FormatError whose
// message is the issue code ("sheet.invalid_specification", "sheet.shape_dimensions"); toJson gives a copy.
// This build reads schema versions 1 and 2 with their simple shapes; the construction shapes of versions 3
// and 4 and imported outlines belong to the designer's own checks, which it does not have yet, so such a
// document is refused ("sheet.invalid_specification") rather than taken unchecked.
//
//   const auto spec = talvaris::sheet_metal::SheetSpecification::fromJson(document);
//   kit::Json copy = spec.toJson();   // edit the copy, then fromJson again
#pragma once

#include <cstdint>
#include <string>

#include "kit/json/json.h"

namespace talvaris::sheet_metal {

class SheetSpecification {
 public:
  static SheetSpecification fromJson(const kit::Json& document);
  // Version 1, a new part id, revision 0, quantity 1, "Part", a 100 by 60 rectangle, no cuts, no material
  // and no thickness.
  static SheetSpecification blank();

  const kit::Json& toJson() const { return json_; }
  std::int64_t revision() const { return json_["revision"].asInt(); }
  bool isImported() const;

 private:
  explicit SheetSpecification(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

}  // namespace talvaris::sheet_metal
