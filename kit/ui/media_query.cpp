// MediaQuery and LocaleScope lookups.
#include "kit/ui/media_query.h"

namespace kit::ui {

MediaQueryData MediaQuery::of(BuildContext& context) {
  const auto* m = context.dependOnInheritedWidgetOfExactType<MediaQuery>();
  return m ? m->data : MediaQueryData{};
}

std::string LocaleScope::of(BuildContext& context) {
  const auto* l = context.dependOnInheritedWidgetOfExactType<LocaleScope>();
  return l ? l->language : "en";
}

}  // namespace kit::ui
