// Text forms of the geometric values, for messages and test output.
#include "kit/ui/geometry.h"

#include <sstream>

namespace kit::ui {

namespace {
std::string num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

std::string toString(Offset o) {
  return "(" + num(o.dx) + ", " + num(o.dy) + ")";
}
std::string toString(Size s) {
  return "Size(" + num(s.width) + " x " + num(s.height) + ")";
}
std::string toString(const Rect& r) {
  return "Rect(" + num(r.left) + ", " + num(r.top) + ", " + num(r.width()) + " x " + num(r.height()) + ")";
}

}  // namespace kit::ui
