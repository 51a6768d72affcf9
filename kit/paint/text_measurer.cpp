// The text measuring port.
#include "kit/paint/text_measurer.h"

namespace kit::ui {

TextMeasurer::~TextMeasurer() = default;

}  // namespace kit::ui
