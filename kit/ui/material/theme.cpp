// Colour schemes from a seed, the standard text theme and the derived component themes.
#include "kit/ui/material/theme.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace kit::ui::material {

namespace {

// Working form for the seed, tone and hue changes below: toHsl fills it, one component is changed,
// and fromHsl turns it back. It has no alpha, so the alpha of the source colour does not survive
// the trip.
struct Hsl {
  double h = 0, s = 0, l = 0;  // h in degrees, s and l in 0..1
};

// Splits a colour by its largest and smallest channel. 0xFF2E7D32 has the channels 46, 125 and 50,
// so l is 171 / 510 = 0.335, s is 79 / 171 = 0.46 and h is (4 / 79 + 2) * 60 = 123 degrees.
Hsl toHsl(Color c) {
  double r = c.red() / 255.0, g = c.green() / 255.0, b = c.blue() / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsl out;
  out.l = (mx + mn) / 2;
  double d = mx - mn;
  // Greys, black and white leave here with hue and saturation 0. Past this point d is positive,
  // which keeps the divisions by d, mx + mn and 2 - mx - mn away from zero.
  if (d <= 0) return out;
  out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == r) {
    // With red on top, g < b would give a negative angle. Adding 6 sectors keeps the hue in
    // 0..360: channels 255, 0, 128 give -0.5 + 6 = 5.5 sectors, about 330 degrees.
    out.h = std::fmod((g - b) / d + (g < b ? 6 : 0), 6) * 60;
  } else if (mx == g) {
    out.h = ((b - r) / d + 2) * 60;
  } else {
    out.h = ((r - g) / d + 4) * 60;
  }
  return out;
}

// One channel as a function of the hue t in turns: it climbs from p to q in the first sixth, stays
// at q up to one half, falls back to p by two thirds and stays there. A single wrap each way is
// enough, because fromHsl passes a hue of 0..1 shifted by at most a third.
double hueToChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

// Clamping comes before the cast, since rounding errors slightly outside 0..1 would otherwise wrap
// around in eight bits. Rounding is to the nearest step: 0.5 becomes 127.5 and then 128.
std::uint8_t channel(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

Color fromHsl(Hsl c) {
  if (c.s <= 0) return Color::fromRgb(channel(c.l), channel(c.l), channel(c.l));
  // q is the largest and p the smallest channel of the result, with l halfway between them. For l
  // 0.4 and s 0.5, q is 0.6 and p is 0.2.
  double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  double p = 2 * c.l - q;
  double h = c.h / 360;
  // Red, green and blue read the same curve a third of a turn apart.
  return Color::fromRgb(channel(hueToChannel(p, q, h + 1.0 / 3)), channel(hueToChannel(p, q, h)),
                        channel(hueToChannel(p, q, h - 1.0 / 3)));
}

Color rotated(Color c, double degrees) {
  Hsl h = toHsl(c);
  // The extra 360 keeps the left operand of fmod from going negative for turns down to -360
  // degrees, as fmod keeps the sign. A hue of 300 turned by 60 gives fmod(720, 360) = 0.
  h.h = std::fmod(h.h + degrees + 360, 360);
  return fromHsl(h);
}

// Takes the line height in the same unit as the size and stores it as a multiple of the size: 64
// for size 57 becomes about 1.12. Passing a ready multiple here would squeeze the lines.
TextStyle style(const std::string& family, Color color, double size, int weight, double height,
                double spacing) {
  return TextStyle{.fontFamily = family,
                   .fontSize = size,
                   .fontWeight = weight,
                   .color = color,
                   .height = height / size,
                   .letterSpacing = spacing};
}

}  // namespace

// Only hue and saturation of the input count; its own lightness is replaced by the tone. The tone
// is HSL lightness, not perceived brightness, so two hues of equal tone can differ in contrast. A
// grey input has saturation 0 and stays grey whatever the chroma.
Color toneOf(Color color, double tone, double chroma) {
  Hsl h = toHsl(color);
  h.s = std::clamp(h.s * chroma, 0.0, 1.0);
  h.l = std::clamp(tone / 100, 0.0, 1.0);
  return fromHsl(h);
}

// Each channel is converted from its sRGB encoding to linear light before weighting, and alpha is
// not looked at. Ordering by max and min makes the argument order irrelevant. The 0.05 terms avoid
// a division by zero for black: black on white gives 1.05 / 0.05 = 21.
double contrastRatio(Color a, Color b) {
  auto luminance = [](Color c) {
    auto linear = [](std::uint8_t v) {
      double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
  };
  double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Crosses the six plain and state texts with every ground the theme has, then adds the fixed
// pairs. A theme straight from from() has the grounds surface, page and card, so it yields 3 * 6 +
// 10 = 28 pairs.
std::vector<ThemeData::TextPair> ThemeData::textPairs() const {
  const ColorScheme& s = colorScheme;
  std::vector<TextPair> out;
  const std::pair<const char*, Color> texts[] = {
      {"onSurface", s.onSurface}, {"onSurfaceVariant", s.onSurfaceVariant},
      {"primary", s.primary},     {"error", s.error},
      {"success", s.success},     {"warning", s.warning}};
  std::vector<std::pair<std::string, Color>> grounds = {{"surface", s.surface},
                                                        {"page", scaffoldBackgroundColor}};
  if (cardTheme.color) grounds.emplace_back("card", *cardTheme.color);
  // Both conditions are needed: from() sets a fill colour even though filled stays false by
  // default, and an unfilled field shows no ground of its own.
  if (inputDecorationTheme.filled && inputDecorationTheme.fillColor)
    grounds.emplace_back("field", *inputDecorationTheme.fillColor);
  for (const auto& [ground, background] : grounds) {
    for (const auto& [text, color] : texts)
      out.push_back({std::string(text) + " / " + ground, color, background});
  }
  // Neutral chips and containers carry plain texts only.
  const std::tuple<const char*, Color, Color> own[] = {
      {"onSurface / surfaceContainerHighest", s.onSurface, s.surfaceContainerHighest},
      {"onSurfaceVariant / surfaceContainerHighest", s.onSurfaceVariant, s.surfaceContainerHighest},
      {"onPrimary / primary", s.onPrimary, s.primary},
      {"onPrimaryContainer / primaryContainer", s.onPrimaryContainer, s.primaryContainer},
      {"onSecondaryContainer / secondaryContainer", s.onSecondaryContainer, s.secondaryContainer},
      {"onError / error", s.onError, s.error},
      {"onErrorContainer / errorContainer", s.onErrorContainer, s.errorContainer},
      {"onSuccessContainer / successContainer", s.onSuccessContainer, s.successContainer},
      {"onWarningContainer / warningContainer", s.onWarningContainer, s.warningContainer},
      {"onInverseSurface / inverseSurface", s.onInverseSurface, s.inverseSurface}};
  for (const auto& [name, text, background] : own) out.push_back({name, text, background});
  return out;
}

Color lerpColor(Color a, Color b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (static_cast<double>(y) - x) * t));
  };
  return Color::fromArgb(mix(a.alpha(), b.alpha()), mix(a.red(), b.red()), mix(a.green(), b.green()),
                         mix(a.blue(), b.blue()));
}

ColorScheme ColorScheme::fromSeed(Color seed, Brightness brightness) {
  const bool light = brightness == Brightness::light;
  // Tones of the primary, secondary (less saturated), tertiary (hue turned) and neutral palettes.
  auto p = [&](double tone) { return toneOf(seed, tone, 1); };
  auto s = [&](double tone) { return toneOf(seed, tone, 0.35); };
  // Only the turned hue and the saturation of this colour matter, because toneOf sets the
  // lightness anew for each role.
  Color tertiarySeed = rotated(seed, 60);
  auto t = [&](double tone) { return toneOf(tertiarySeed, tone, 0.6); };
  // The neutrals keep a trace of the seed's saturation, so surfaces are faintly tinted; a grey
  // seed gives pure greys.
  auto n = [&](double tone) { return toneOf(seed, tone, 0.08); };
  auto nv = [&](double tone) { return toneOf(seed, tone, 0.16); };
  // The error, success and warning palettes start from fixed colours, so these states keep their
  // meaning whatever seed is chosen.
  const Color errorSeed = Color{0xFFB3261E};
  auto e = [&](double tone) { return toneOf(errorSeed, tone, 1); };
  auto g = [&](double tone) { return toneOf(Color{0xFF2E7D32}, tone, 1); };
  auto o = [&](double tone) { return toneOf(Color{0xFFEF6C00}, tone, 1); };
  // Every palette role goes through here with its light tone first and its dark tone second.
  // Swapping the two still compiles but gives a role the lightness meant for the other brightness.
  auto pick = [&](auto palette, double lightTone, double darkTone) {
    return palette(light ? lightTone : darkTone);
  };
  ColorScheme c;
  c.brightness = brightness;
  c.primary = pick(p, 40, 80);
  c.onPrimary = pick(p, 100, 20);
  c.primaryContainer = pick(p, 90, 30);
  c.onPrimaryContainer = pick(p, 10, 90);
  c.secondary = pick(s, 40, 80);
  c.onSecondary = pick(s, 100, 20);
  c.secondaryContainer = pick(s, 90, 30);
  c.onSecondaryContainer = pick(s, 10, 90);
  c.tertiary = pick(t, 40, 80);
  c.onTertiary = pick(t, 100, 20);
  c.tertiaryContainer = pick(t, 90, 30);
  c.onTertiaryContainer = pick(t, 10, 90);
  c.error = pick(e, 40, 80);
  c.onError = pick(e, 100, 20);
  c.errorContainer = pick(e, 90, 30);
  c.onErrorContainer = pick(e, 10, 90);
  // Green and orange are light for their tone: 28 (not 40) reads on light surfaces.
  c.success = pick(g, 28, 80);
  c.successContainer = pick(g, 90, 25);
  c.onSuccessContainer = pick(g, 10, 90);
  c.warning = pick(o, 28, 80);
  c.warningContainer = pick(o, 90, 25);
  c.onWarningContainer = pick(o, 10, 90);
  // The container levels move away from the surface in opposite directions: from Low to Highest
  // they darken from 96 to 90 in a light scheme and lighten from 10 to 22 in a dark one. Lowest
  // lies on the other side of the surface, at 100 or 4.
  c.surface = pick(n, 98, 6);
  c.onSurface = pick(n, 10, 90);
  c.onSurfaceVariant = pick(nv, 30, 80);
  c.surfaceContainerLowest = pick(n, 100, 4);
  c.surfaceContainerLow = pick(n, 96, 10);
  c.surfaceContainer = pick(n, 94, 12);
  c.surfaceContainerHigh = pick(n, 92, 17);
  c.surfaceContainerHighest = pick(n, 90, 22);
  c.outline = pick(nv, 50, 60);
  c.outlineVariant = pick(nv, 80, 30);
  c.inverseSurface = pick(n, 20, 90);
  c.onInverseSurface = pick(n, 95, 20);
  // These are the tones of primary swapped, because this colour is drawn on the inverse surface,
  // which is dark in a light scheme.
  c.inversePrimary = pick(p, 80, 40);
  // Shadow and scrim are black in both schemes; how strong a shadow looks is set by shadowOpacity
  // in ThemeData::from.
  c.shadow = Color::black();
  c.scrim = Color::black();
  return c;
}

// The numbers are size, weight, line height and letter spacing; style() turns the line height into
// a multiple, so 14 with 20 is stored as about 1.43.
TextTheme TextTheme::standard(const std::string& f, Color c) {
  TextTheme t;
  t.displayLarge = style(f, c, 57, 400, 64, -0.25);
  t.displayMedium = style(f, c, 45, 400, 52, 0);
  t.displaySmall = style(f, c, 36, 400, 44, 0);
  t.headlineLarge = style(f, c, 32, 400, 40, 0);
  t.headlineMedium = style(f, c, 28, 400, 36, 0);
  t.headlineSmall = style(f, c, 24, 400, 32, 0);
  t.titleLarge = style(f, c, 22, 400, 28, 0);
  t.titleMedium = style(f, c, 16, 500, 24, 0.15);
  t.titleSmall = style(f, c, 14, 500, 20, 0.1);
  t.bodyLarge = style(f, c, 16, 400, 24, 0.5);
  t.bodyMedium = style(f, c, 14, 400, 20, 0.25);
  t.bodySmall = style(f, c, 12, 400, 16, 0.4);
  t.labelLarge = style(f, c, 14, 500, 20, 0.1);
  t.labelMedium = style(f, c, 12, 500, 16, 0.5);
  t.labelSmall = style(f, c, 11, 500, 16, 0.5);
  return t;
}

// Copies values out of the scheme into the component themes. Changing colorScheme or textTheme on
// the result later does not reach them, so override the scheme before calling this. Themes not
// touched here, such as the chip theme, keep their defaults.
ThemeData ThemeData::from(const ColorScheme& scheme, const std::string& fontFamily) {
  ThemeData d;
  d.brightness = scheme.brightness;
  d.colorScheme = scheme;
  d.fontFamily = fontFamily;
  d.textTheme = TextTheme::standard(fontFamily, scheme.onSurface);
  d.scaffoldBackgroundColor = scheme.surface;
  d.shadowOpacity = scheme.brightness == Brightness::light ? 0.3 : 0.6;

  d.inputDecorationTheme.fillColor = scheme.surfaceContainerHighest;
  d.inputDecorationTheme.enabledBorder = {scheme.outline, 1};
  d.inputDecorationTheme.focusedBorder = {scheme.primary, 2};
  d.inputDecorationTheme.errorBorder = {scheme.error, 1};
  // Alpha 0x1F is 31 / 255, about 12 percent.
  d.inputDecorationTheme.disabledBorder = {scheme.onSurface.withAlpha(0x1F), 1};

  d.filledButtonTheme.backgroundColor = scheme.primary;
  d.filledButtonTheme.foregroundColor = scheme.onPrimary;
  d.outlinedButtonTheme.foregroundColor = scheme.primary;
  d.outlinedButtonTheme.side = BorderSide{scheme.outline, 1};
  d.textButtonTheme.foregroundColor = scheme.primary;
  d.textButtonTheme.padding = EdgeInsets::symmetric(12, 0);
  d.elevatedButtonTheme.backgroundColor = scheme.surfaceContainerLow;
  d.elevatedButtonTheme.foregroundColor = scheme.primary;
  d.elevatedButtonTheme.elevation = 1;
  for (ButtonStyle* b :
       {&d.filledButtonTheme, &d.outlinedButtonTheme, &d.textButtonTheme, &d.elevatedButtonTheme}) {
    // The text theme must be filled before this loop, as the style is copied. It carries onSurface
    // as its colour, while the button's own text colour is kept separately in foregroundColor.
    b->textStyle = d.textTheme.labelLarge;
  }

  d.cardTheme.color = scheme.surfaceContainerLow;
  d.dividerTheme.color = scheme.outlineVariant;
  d.appBarTheme.backgroundColor = scheme.surface;
  d.appBarTheme.foregroundColor = scheme.onSurface;
  d.appBarTheme.titleTextStyle = d.textTheme.titleLarge;
  d.dialogTheme.backgroundColor = scheme.surfaceContainerHigh;
  d.snackBarTheme.backgroundColor = scheme.inverseSurface;
  d.snackBarTheme.contentColor = scheme.onInverseSurface;
  d.snackBarTheme.actionColor = scheme.inversePrimary;
  return d;
}

ThemeData ThemeData::light() {
  return from(ColorScheme::fromSeed(Color{0xFF6750A4}, Brightness::light));
}

ThemeData ThemeData::dark() {
  return from(ColorScheme::fromSeed(Color{0xFF6750A4}, Brightness::dark));
}

namespace {

// The overloads let lerpTheme use one call for plain colours, optional colours and text styles;
// the member's type picks the right one.
void lerpInto(Color& out, Color a, Color b, double t) {
  out = lerpColor(a, b, t);
}
void lerpInto(std::optional<Color>& out, const std::optional<Color>& a, const std::optional<Color>& b,
              double t) {
  // With one side unset there is nothing to blend, so out keeps what lerpTheme copied from the
  // nearer theme, which may be unset as well.
  if (a && b) out = lerpColor(*a, *b, t);
}
void lerpInto(TextStyle& out, const TextStyle& a, const TextStyle& b, double t) {
  // Size, weight, family and spacing are not blended; they stay those of the theme that out was
  // copied from.
  out.color = lerpColor(a.color, b.color, t);
}

}  // namespace

ThemeData lerpTheme(const ThemeData& a, const ThemeData& b, double t) {
  // The ends return the inputs untouched, so a finished transition compares equal to its target,
  // and a t outside 0..1 never extrapolates.
  if (t <= 0) return a;
  if (t >= 1) return b;
  // The copy supplies everything that is not blended below: radii, paddings, flags and text sizes
  // switch at once at t 0.5.
  ThemeData out = t < 0.5 ? a : b;
  const ColorScheme& x = a.colorScheme;
  const ColorScheme& y = b.colorScheme;
  ColorScheme& o = out.colorScheme;
  // A role is blended only if it is listed here; any other keeps the value from the copy and
  // switches at the midpoint. The sources are read from a and b, never from out, which already
  // equals one of them.
  for (auto member : {&ColorScheme::primary,
                      &ColorScheme::onPrimary,
                      &ColorScheme::primaryContainer,
                      &ColorScheme::onPrimaryContainer,
                      &ColorScheme::secondary,
                      &ColorScheme::onSecondary,
                      &ColorScheme::secondaryContainer,
                      &ColorScheme::onSecondaryContainer,
                      &ColorScheme::tertiary,
                      &ColorScheme::onTertiary,
                      &ColorScheme::error,
                      &ColorScheme::onError,
                      &ColorScheme::errorContainer,
                      &ColorScheme::onErrorContainer,
                      &ColorScheme::success,
                      &ColorScheme::successContainer,
                      &ColorScheme::onSuccessContainer,
                      &ColorScheme::warning,
                      &ColorScheme::warningContainer,
                      &ColorScheme::onWarningContainer,
                      &ColorScheme::surface,
                      &ColorScheme::onSurface,
                      &ColorScheme::onSurfaceVariant,
                      &ColorScheme::surfaceContainerLow,
                      &ColorScheme::surfaceContainer,
                      &ColorScheme::surfaceContainerHigh,
                      &ColorScheme::surfaceContainerHighest,
                      &ColorScheme::outline,
                      &ColorScheme::outlineVariant,
                      &ColorScheme::inverseSurface,
                      &ColorScheme::onInverseSurface,
                      &ColorScheme::inversePrimary}) {
    lerpInto(o.*member, x.*member, y.*member, t);
  }
  lerpInto(out.scaffoldBackgroundColor, a.scaffoldBackgroundColor, b.scaffoldBackgroundColor, t);
  for (auto member : {&TextTheme::displayLarge, &TextTheme::displayMedium, &TextTheme::displaySmall,
                      &TextTheme::headlineLarge, &TextTheme::headlineMedium, &TextTheme::headlineSmall,
                      &TextTheme::titleLarge, &TextTheme::titleMedium, &TextTheme::titleSmall,
                      &TextTheme::bodyLarge, &TextTheme::bodyMedium, &TextTheme::bodySmall,
                      &TextTheme::labelLarge, &TextTheme::labelMedium, &TextTheme::labelSmall}) {
    lerpInto(out.textTheme.*member, a.textTheme.*member, b.textTheme.*member, t);
  }
  lerpInto(out.inputDecorationTheme.fillColor, a.inputDecorationTheme.fillColor,
           b.inputDecorationTheme.fillColor, t);
  lerpInto(out.cardTheme.color, a.cardTheme.color, b.cardTheme.color, t);
  // Only the optional colours can share this list, as its member pointers must have one type; the
  // label weights switch with the copy.
  for (auto member :
       {&ChipTheme::backgroundColor, &ChipTheme::selectedColor, &ChipTheme::disabledColor,
        &ChipTheme::labelColor, &ChipTheme::selectedLabelColor, &ChipTheme::disabledLabelColor}) {
    lerpInto(out.chipTheme.*member, a.chipTheme.*member, b.chipTheme.*member, t);
  }
  lerpInto(out.appBarTheme.backgroundColor, a.appBarTheme.backgroundColor, b.appBarTheme.backgroundColor, t);
  lerpInto(out.appBarTheme.foregroundColor, a.appBarTheme.foregroundColor, b.appBarTheme.foregroundColor, t);
  lerpInto(out.dividerTheme.color, a.dividerTheme.color, b.dividerTheme.color, t);
  return out;
}

const ThemeData& Theme::of(BuildContext& context) {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // when there is no Theme above.
  static const ThemeData fallback = ThemeData::light();
  const auto* t = context.dependOnInheritedWidgetOfExactType<Theme>();
  // The reference points into the data held by the Theme widget, so it lives only as long as
  // something shares that data. Copy what must outlast the build.
  return t ? *t->data : fallback;
}

}  // namespace kit::ui::material
