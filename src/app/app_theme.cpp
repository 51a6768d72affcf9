// The theme recipe: a scheme from the seed with the brand's fixed roles, Inter, flat bars and cards,
// filled inputs and 12-radius buttons.
#include "src/app/app_theme.h"

namespace talvaris {

namespace {

using kit::ui::BorderRadius;
using kit::ui::BorderSide;
using kit::ui::Brightness;
using kit::ui::Color;
using kit::ui::EdgeInsets;
using kit::ui::material::ColorScheme;
using kit::ui::material::ThemeData;

// Both themes come from one recipe, which differs only in the brightness and in the six colours
// held here. The recipe derives a full colour scheme from a fixed seed, replaces five of its
// roles, builds the theme from the result and then adjusts the single component themes. The page
// background isn't a scheme role and is applied to the theme directly. A change of shape or
// spacing in the recipe therefore reaches light and dark alike.
struct ThemeRoles {
  Color primary, onPrimary, surface, onSurface, outlineVariant, pageBackground;
};

ThemeData themeRecipe(Brightness brightness, const ThemeRoles& roles) {
  ColorScheme scheme = ColorScheme::fromSeed(Color{0xFF2589E8}, brightness);
  // These replacements must come before ThemeData::from, which takes its colours from the scheme.
  // Roles not named here keep the values derived from the seed.
  scheme.primary = roles.primary;
  scheme.onPrimary = roles.onPrimary;
  scheme.surface = roles.surface;
  scheme.onSurface = roles.onSurface;
  scheme.outlineVariant = roles.outlineVariant;
  ThemeData theme = ThemeData::from(scheme, "Inter");
  theme.scaffoldBackgroundColor = roles.pageBackground;

  theme.appBarTheme.elevation = 0;
  theme.appBarTheme.backgroundColor = roles.surface;
  theme.appBarTheme.foregroundColor = roles.onSurface;
  theme.appBarTheme.centerTitle = false;

  theme.cardTheme.color = roles.surface;
  // Without a shadow, a card is set off from the page by its one-pixel outline and its surface
  // colour.
  theme.cardTheme.elevation = 0;
  theme.cardTheme.borderRadius = BorderRadius::circular(18);
  theme.cardTheme.side = BorderSide{roles.outlineVariant, 1};
  theme.cardTheme.margin = EdgeInsets{};

  theme.inputDecorationTheme.filled = true;
  // Inputs are filled with the page colour, so they stand out against a card, which has the
  // surface colour.
  theme.inputDecorationTheme.fillColor = roles.pageBackground;
  theme.inputDecorationTheme.borderRadius = BorderRadius::circular(12);
  theme.inputDecorationTheme.enabledBorder = BorderSide{roles.outlineVariant, 1};
  theme.inputDecorationTheme.focusedBorder = BorderSide{roles.primary, 2};

  // The loop goes through pointers so that it changes the theme's own button styles and not
  // copies.
  for (kit::ui::material::ButtonStyle* button : {&theme.filledButtonTheme, &theme.outlinedButtonTheme}) {
    button->borderRadius = BorderRadius::circular(12);
    button->minimumSize = kit::ui::Size{48, 48};
  }

  theme.textTheme.headlineSmall.fontWeight = 700;
  theme.textTheme.headlineSmall.letterSpacing = -0.6;
  theme.textTheme.titleLarge.fontWeight = 700;
  theme.textTheme.titleLarge.letterSpacing = -0.3;
  // Copied only now, after titleLarge has its weight and spacing; taken earlier, the bar title
  // would miss both.
  theme.appBarTheme.titleTextStyle = theme.textTheme.titleLarge;

  theme.dividerTheme.color = roles.outlineVariant;
  return theme;
}

}  // namespace

// White on this primary has a contrast of about 5.3 to 1, while on the brighter seed colour it
// would have only about 3.6. The theme test demands at least 4.5 for each text pair, so new values
// have to keep to that.
ThemeData AppTheme::lightTheme() {
  return themeRecipe(Brightness::light, ThemeRoles{.primary = Color{0xFF176DBB},
                                                   .onPrimary = Color{0xFFFFFFFF},
                                                   .surface = Color{0xFFFFFFFF},
                                                   .onSurface = Color{0xFF071B35},
                                                   .outlineVariant = Color{0xFFD7E5F2},
                                                   .pageBackground = Color{0xFFF4F8FC}});
}

// The primary is light here, so the text on it is dark: onPrimary has the same value as the page
// background.
ThemeData AppTheme::darkTheme() {
  return themeRecipe(Brightness::dark, ThemeRoles{.primary = Color{0xFF73C6FF},
                                                  .onPrimary = Color{0xFF071B35},
                                                  .surface = Color{0xFF0C294B},
                                                  .onSurface = Color{0xFFEDF6FF},
                                                  .outlineVariant = Color{0xFF28496C},
                                                  .pageBackground = Color{0xFF071B35}});
}

}  // namespace talvaris
