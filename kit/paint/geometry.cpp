// Text forms of the geometric values, for messages and test output.
#include "kit/paint/geometry.h"

#include <sstream>

namespace kit::ui {

std::string toString(Offset o) {
  std::ostringstream out;
  out << '(' << o.dx << ", " << o.dy << ')';
  return out.str();
}

std::string toString(Size s) {
  std::ostringstream out;
  out << "Size(" << s.width << " x " << s.height << ')';
  return out.str();
}

std::string toString(const Rect& r) {
  std::ostringstream out;
  out << "Rect(" << r.left << ", " << r.top << ", " << r.width() << " x " << r.height() << ')';
  return out.str();
}

}  // namespace kit::ui
