// The kit names the tools' screens write unqualified, in one place: a screen's file takes them in with
// `using namespace screen_names;` inside its own namespace.
//
//   namespace {
//   using namespace screen_names;
//   WidgetPtr title(const std::string& text) { return keyed<kit::ui::Text>(Key("title"), text); }
//   }  // namespace
#pragma once

#include "kit/ui/basic_layout.h"
#include "kit/ui/widget.h"

namespace kit {
class Json;
}  // namespace kit
namespace kit::ui::material {}

namespace talvaris::screen_names {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using kit::Json;
using kit::ui::BuildContext;
using kit::ui::Key;
using kit::ui::keyed;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;

}  // namespace talvaris::screen_names
