// The splash page.
#include "src/app/auth/splash_page.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds a scaffold holding just a centred progress indicator; it keeps no state and starts no
// navigation, so its owner must replace it.
WidgetPtr SplashPage::build(BuildContext&) const {
  return keyed<Scaffold>(Key("splash-page"),
                         ScaffoldOptions{.body = make<Center>(make<CircularProgressIndicator>())});
}

}  // namespace talvaris
