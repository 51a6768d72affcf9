// MediaQuery: the surface's size, pixel ratio, text scale and brightness for the subtree; LocaleScope:
// the interface language ("pl", "en", "de").
//
//   bool narrow = MediaQuery::of(context).size.width < 600;
#pragma once

#include <string>

#include "kit/paint/geometry.h"
#include "kit/ui/inherited_widget.h"

namespace kit::ui {

enum class Brightness { light, dark };

struct MediaQueryData {
  Size size{};
  double devicePixelRatio = 1;
  double textScaleFactor = 1;
  Brightness platformBrightness = Brightness::light;
  friend bool operator==(const MediaQueryData&, const MediaQueryData&) = default;
};

class MediaQuery final : public InheritedWidget {
 public:
  MediaQuery(MediaQueryData data, WidgetPtr child) : InheritedWidget(std::move(child)), data(data) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return !(static_cast<const MediaQuery&>(old).data == data);
  }
  // The nearest data; a default (size 0 x 0) when there is no MediaQuery above.
  static MediaQueryData of(BuildContext& context);
  const MediaQueryData data;
};

class LocaleScope final : public InheritedWidget {
 public:
  LocaleScope(std::string language, WidgetPtr child)
      : InheritedWidget(std::move(child)), language(std::move(language)) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const LocaleScope&>(old).language != language;
  }
  // The nearest language; "en" when there is no scope above.
  static std::string of(BuildContext& context);
  const std::string language;
};

}  // namespace kit::ui
