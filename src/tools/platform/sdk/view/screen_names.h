// The kit names the tools' screens write unqualified, in one place (kit's widget names and a few more): a
// screen's file takes them in with `using namespace screen_names;` inside its own namespace.
//
//   namespace {
//   using namespace screen_names;
//   WidgetPtr title(const std::string& text) { return keyed<kit::ui::Text>(Key("title"), text); }
//   }  // namespace
#pragma once

#include "kit/ui/material/widget_names.h"

namespace kit {
class Json;
}  // namespace kit

namespace talvaris::screen_names {

// The widget tree's common names, and the few the tools add.
using namespace kit::ui::widget_names;
namespace ui = kit::ui;
using kit::Json;
using kit::ui::BuildContext;

}  // namespace talvaris::screen_names
