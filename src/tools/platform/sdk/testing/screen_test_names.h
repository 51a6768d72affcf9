// The names the tools' screen tests write unqualified: the screens' own (sdk/view/screen_names.h), the
// finders and the headless tester. A test file takes them in with
// `using namespace talvaris::testing::screen_test_names;` inside its own namespace.
#pragma once

#include "src/tools/platform/sdk/view/screen_names.h"

namespace kit::ui {
class WidgetTester;
}  // namespace kit::ui
namespace kit::ui::find {}

namespace talvaris::testing::screen_test_names {

using namespace talvaris::screen_names;
namespace find = kit::ui::find;
using kit::ui::WidgetTester;

}  // namespace talvaris::testing::screen_test_names
