// The grouped reviews' documents for tests (JSON maps as the engine sends them, not sealed): a plate with
// a rounded right end (overall 100 and straight 80 mm readings of its width, a confirmed height of 50,
// two fillets and a slot, a proposed thickness and quantity), a plate of five features with a proposed
// hole pattern, and a plate whose readings all await the source review, without units.
#pragma once

#include <string>

#include "kit/json/json.h"

namespace talvaris::drawing_to_dxf::testing {

// {id, value, unit, origin "document_annotation", reviewStatus, valueKind "nominal_declared", parents,
// evidence, uncertainty}.
kit::Json annotationReading(const std::string& id, double value, const char* status = "proposed",
                            const char* unit = "mm");
kit::Json roundedEndReviewDocument();
kit::Json holePatternReviewDocument();
kit::Json sourceReviewDocument();
// A source-review plate with `holes` round holes, every size a reading awaiting confirmation.
kit::Json largeSourceReviewDocument(int holes);

}  // namespace talvaris::drawing_to_dxf::testing
