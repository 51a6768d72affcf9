// The names of the widget tree that a screen's file uses unqualified. The file takes them in with
// `using namespace kit::ui::widget_names;` instead of declaring them one by one.
#pragma once

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/widget.h"

namespace kit::ui::material {}

namespace kit::ui::widget_names {

namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::keyed;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;

}  // namespace kit::ui::widget_names
