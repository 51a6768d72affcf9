// Theme data of the material library: colour scheme (from a seed, with explicit overrides), typography with
// named styles, and the component themes; the Theme widget makes it the subtree's theme.
//
//   ColorScheme scheme = ColorScheme::fromSeed(Color{0xFF2589E8}, Brightness::light);
//   scheme.primary = Color{0xFF176DBB};
//   ThemeData theme = ThemeData::from(scheme, "Inter");
//   theme.cardTheme.borderRadius = BorderRadius::circular(18);
//   make<Theme>(theme, child);  ...  Theme::of(context).colorScheme.primary
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/paint/color.h"
#include "kit/paint/geometry.h"
#include "kit/paint/text_style.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/media_query.h"

namespace kit::ui::material {

// The colour roles every control draws with.
struct ColorScheme {
  Brightness brightness = Brightness::light;
  Color primary, onPrimary, primaryContainer, onPrimaryContainer;
  Color secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  Color tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  Color error, onError, errorContainer, onErrorContainer;
  // States shown as text or chips: done or working (green), waiting or low (orange).
  Color success, successContainer, onSuccessContainer;
  Color warning, warningContainer, onWarningContainer;
  Color surface, onSurface, onSurfaceVariant;
  Color surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  Color outline, outlineVariant;
  Color inverseSurface, onInverseSurface, inversePrimary;
  Color shadow, scrim;

  // Tonal roles generated from the hue and saturation of `seed` for `brightness`.
  static ColorScheme fromSeed(Color seed, Brightness brightness);
  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

// The contrast ratio of two opaque colours by their relative luminance: 1 (the same) to 21 (black on white).
// Readable text needs 4.5.
double contrastRatio(Color a, Color b);

// The colour of `tone` (0 black .. 100 white) in the hue of `color`, with its saturation scaled by `chroma`.
Color toneOf(Color color, double tone, double chroma = 1);
// Linear blend: t 0 is `a`, 1 is `b`.
Color lerpColor(Color a, Color b, double t);

// Named text styles from the largest display text to the smallest label.
struct TextTheme {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;

  // The standard sizes and weights in `fontFamily`, drawn in `color`.
  static TextTheme standard(const std::string& fontFamily, Color color);
  friend bool operator==(const TextTheme&, const TextTheme&) = default;
};

struct InputDecorationTheme {
  bool filled = false;
  std::optional<Color> fillColor{};
  BorderRadius borderRadius = BorderRadius::circular(4);
  BorderSide enabledBorder{};
  BorderSide focusedBorder{};
  BorderSide errorBorder{};
  BorderSide disabledBorder{};
  EdgeInsets contentPadding = EdgeInsets::symmetric(12, 12);
  std::optional<TextStyle> labelStyle{}, hintStyle{}, helperStyle{}, errorStyle{};
  friend bool operator==(const InputDecorationTheme&, const InputDecorationTheme&) = default;
};

// How one kind of button looks; unset colours come from the colour scheme.
struct ButtonStyle {
  std::optional<Color> backgroundColor{};
  std::optional<Color> foregroundColor{};
  std::optional<BorderSide> side{};
  BorderRadius borderRadius = BorderRadius::circular(20);
  Size minimumSize{64, 40};
  EdgeInsets padding = EdgeInsets::symmetric(24, 0);
  std::optional<TextStyle> textStyle{};
  double elevation = 0;  // the shadow's height (see elevation.h); 0 casts none
  friend bool operator==(const ButtonStyle&, const ButtonStyle&) = default;
};

struct CardTheme {
  std::optional<Color> color{};
  BorderRadius borderRadius = BorderRadius::circular(12);
  std::optional<BorderSide> side{};
  EdgeInsets margin = EdgeInsets::all(4);
  double elevation = 1;
  friend bool operator==(const CardTheme&, const CardTheme&) = default;
};

// Chips by state; what is unset takes the colour scheme's defaults.
struct ChipTheme {
  std::optional<Color> backgroundColor{};     // enabled and not selected (default: none)
  std::optional<Color> selectedColor{};       // default: the secondary container
  std::optional<Color> disabledColor{};       // default: none
  std::optional<Color> labelColor{};          // default: on-surface variant
  std::optional<Color> selectedLabelColor{};  // default: on-secondary container
  std::optional<Color> disabledLabelColor{};  // default: on-surface at 38 %
  std::optional<int> labelWeight{};           // default: the label style's
  std::optional<int> selectedLabelWeight{};
  double borderRadius = 8;
  std::optional<BorderSide> side{};  // on every chip; default: outline variant, none when selected
  friend bool operator==(const ChipTheme&, const ChipTheme&) = default;
};

struct ExpansionTileTheme {
  std::optional<BorderSide> expandedBottomBorder{};  // drawn under an expanded tile; none: no border
  friend bool operator==(const ExpansionTileTheme&, const ExpansionTileTheme&) = default;
};

struct DividerTheme {
  std::optional<Color> color{};
  double thickness = 1;
  double space = 16;
  friend bool operator==(const DividerTheme&, const DividerTheme&) = default;
};

struct AppBarTheme {
  std::optional<Color> backgroundColor{};
  std::optional<Color> foregroundColor{};
  double elevation = 0;
  bool centerTitle = false;
  double toolbarHeight = 64;
  std::optional<TextStyle> titleTextStyle{};
  friend bool operator==(const AppBarTheme&, const AppBarTheme&) = default;
};

struct DialogTheme {
  std::optional<Color> backgroundColor{};
  BorderRadius borderRadius = BorderRadius::circular(28);
  Color barrierColor = Color{0x8A000000};
  double elevation = 6;
  friend bool operator==(const DialogTheme&, const DialogTheme&) = default;
};

struct SnackBarTheme {
  std::optional<Color> backgroundColor{};
  std::optional<Color> contentColor{};
  std::optional<Color> actionColor{};
  double elevation = 6;
  friend bool operator==(const SnackBarTheme&, const SnackBarTheme&) = default;
};

struct TooltipTheme {
  // How long the mouse rests on a control before its tooltip shows (0: at once).
  std::chrono::milliseconds waitDuration{0};
  friend bool operator==(const TooltipTheme&, const TooltipTheme&) = default;
};

// Popup menus, dropdown menus and autocomplete options.
struct MenuTheme {
  double elevation = 3;
  friend bool operator==(const MenuTheme&, const MenuTheme&) = default;
};

struct DrawerTheme {
  double elevation = 1;
  friend bool operator==(const DrawerTheme&, const DrawerTheme&) = default;
};

struct FloatingActionButtonTheme {
  double elevation = 6;
  friend bool operator==(const FloatingActionButtonTheme&, const FloatingActionButtonTheme&) = default;
};

struct ThemeData {
  Brightness brightness = Brightness::light;
  ColorScheme colorScheme;
  std::string fontFamily;
  TextTheme textTheme;
  Color scaffoldBackgroundColor;
  InputDecorationTheme inputDecorationTheme;
  ButtonStyle filledButtonTheme, outlinedButtonTheme, textButtonTheme, elevatedButtonTheme;
  CardTheme cardTheme;
  ChipTheme chipTheme;
  ExpansionTileTheme expansionTileTheme;
  DividerTheme dividerTheme;
  AppBarTheme appBarTheme;
  DialogTheme dialogTheme;
  SnackBarTheme snackBarTheme;
  MenuTheme menuTheme;
  TooltipTheme tooltipTheme;
  DrawerTheme drawerTheme;
  FloatingActionButtonTheme floatingActionButtonTheme;
  // Opacity of the scheme's shadow colour under raised surfaces (deeper on dark surfaces to show at all).
  double shadowOpacity = 0.3;

  // The pairs of roles this theme draws as text on a background, named "text / background", for contrast
  // checks: plain and state texts on surfaces, the page and input fields, and each "on" role on its own.
  struct TextPair {
    std::string name;
    Color text, background;
  };
  std::vector<TextPair> textPairs() const;

  // Every component theme derived from `scheme`, text in `fontFamily` (empty: the host's default).
  static ThemeData from(const ColorScheme& scheme, const std::string& fontFamily = {});
  static ThemeData light();
  static ThemeData dark();
  friend bool operator==(const ThemeData&, const ThemeData&) = default;
};

// Interpolates every colour of two themes (the rest is taken from `b` once t > 0.5).
ThemeData lerpTheme(const ThemeData& a, const ThemeData& b, double t);

class Theme final : public InheritedWidget {
 public:
  Theme(ThemeData data, WidgetPtr child)
      : InheritedWidget(std::move(child)), data(std::make_shared<const ThemeData>(std::move(data))) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return !(*static_cast<const Theme&>(old).data == *data);
  }
  // The nearest theme, or the default light theme without one.
  static const ThemeData& of(BuildContext& context);
  const std::shared_ptr<const ThemeData> data;
};

// The material library's time unit for implicit transitions.
inline constexpr std::chrono::microseconds kThemeChangeDuration{200'000};

}  // namespace kit::ui::material
