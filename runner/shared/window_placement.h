// The main window's place on a monitor: logical pixels (1/96 inch) scaled by the monitor's DPI.
//
//   scaleToDpi({.x = 10, .y = 10, .width = 1280, .height = 720}, 144)   // {15, 15, 1920, 1080}
#pragma once

namespace talvaris::runner {

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The window the runner asks for: "Talvaris" at (10, 10), 1280 x 720 logical pixels, frame included.
inline constexpr WindowRect kMainWindowRequest{.x = 10, .y = 10, .width = 1280, .height = 720};

// Each of the rectangle's numbers times dpi / 96, truncated toward zero. A DPI of 0 (unknown) counts as 96.
WindowRect scaleToDpi(const WindowRect& logical, unsigned dpi);

}  // namespace talvaris::runner
