// The text measuring port.
#include "kit/paint/text_measurer.h"

namespace kit::ui {

TextMeasurer::~TextMeasurer() = default;

Size estimatedLineSize(std::string_view text, double fontSize) {
  std::size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
  return {static_cast<double>(characters) * fontSize * 0.56, fontSize * 1.2};
}

}  // namespace kit::ui
