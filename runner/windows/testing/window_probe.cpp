// The Windows runner's test driver, run under Wine beside the program it starts:
//   window_probe launch [--show normal|min|max] [--cwd DIR] [--pause] [--font-change] [--resize WxH]
//                       [--answer-dialog] -- PROGRAM "COMMAND-LINE TAIL"
// starts PROGRAM with that command-line tail and show command, waits for its first visible window (or a
// message box), prints what it sees ("shown ...", "dialog ..."), acts on it and prints "exit <code>".
//   window_probe time RUNS -- PROGRAM...
// starts the programs in turn, RUNS times each, and prints "startup-ms <program index> <ms>" per start:
// from the process's start to its first visible window; then it closes the window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/windows/testing/system_utf8.h"

namespace {

std::string utf8(const std::wstring& text) {
  return talvaris::runner::testing::systemUtf8(text);
}

// Flushed line by line: a test reading through a pipe must get "paused" before the probe blocks on
// its input.
void say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::wstring className(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// For another process's window the system returns the stored caption without sending a message, so
// a hung program cannot block the probe here.
std::wstring windowText(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

// `process` is the filter that look sets before the enumeration; the two handles are what collect
// finds, null when there is none.
struct Found {
  DWORD process = 0;
  HWND main = nullptr;
  HWND dialog = nullptr;
};

// Returns TRUE even after a match so that the enumeration goes on, since a dialog may come after
// the main window. The first ordinary window is kept, while a later dialog replaces an earlier
// one.
BOOL CALLBACK collect(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != found->process || !IsWindowVisible(window)) return TRUE;
  // The system's own class for dialogs, message boxes included.
  if (className(window) == L"#32770") {
    found->dialog = window;
  } else if (found->main == nullptr) {
    found->main = window;
  }
  return TRUE;
}

Found look(DWORD process) {
  Found found;
  found.process = process;
  EnumWindows(collect, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Left, top, width and height, not the four edges: edges 10, 10, 1290, 730 read "10,10,1280,720".
std::string rectText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right - rect.left) + "," + std::to_string(rect.bottom - rect.top);
}

// A client rectangle starts at 0, 0, so its right and bottom are the width and height. The origin
// is given in screen coordinates, which shows how far the frame pushes the content in.
std::string layout(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::string line = "client=" + std::to_string(client.right) + "," + std::to_string(client.bottom) +
                     " client-origin=" + std::to_string(origin.x) + "," + std::to_string(origin.y);
  HWND child = GetWindow(window, GW_CHILD);
  if (child != nullptr) {
    RECT view{};
    GetWindowRect(child, &view);
    // Maps both corners from the screen to the window's client area, so a view that fills the
    // window reads "0,0" followed by the client size.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&view), 2);
    line += " view=" + rectText(view) + " view-class=" + utf8(className(child));
  } else {
    line += " view=none";
  }
  return line;
}

// The tail is appended as it stands, which leaves its quoting to the test. CreateProcessW may
// write into the command line, hence the mutable buffer. The caller owns the returned handles; a
// failed start ends the probe with code 2.
PROCESS_INFORMATION start(const std::wstring& program, const std::wstring& tail, const wchar_t* folder,
                          WORD show) {
  std::wstring line = L"\"" + program + L"\"";
  if (!tail.empty()) line += L" " + tail;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // Without this flag the started program would not be given the show command.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                      &process)) {
    say("cannot-start " + std::to_string(GetLastError()));
    std::exit(2);
  }
  return process;
}

// Waits (a guard against a hung program, not a measure) for a visible window or the process's end.
Found waitForWindow(const PROCESS_INFORMATION& process) {
  // Each round waits up to a millisecond for the process to end, so the limit is about 30 seconds
  // or somewhat more. A process that ends first, or the limit itself, gives a result without
  // windows, which launch prints as "no-window".
  for (int i = 0; i < 30000; ++i) {
    Found found = look(process.dwProcessId);
    if (found.main != nullptr || found.dialog != nullptr) return found;
    if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) return found;
  }
  return {};
}

// Returns 0 once the program has ended, whatever its exit code, which is printed for the test to
// judge. A program still running after 30 seconds is terminated, and the probe returns 2.
int finish(const PROCESS_INFORMATION& process) {
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    say("still-running");
    TerminateProcess(process.hProcess, 99);
    return 2;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  say("exit " + std::to_string(code));
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return 0;
}

int launch(const std::vector<std::wstring>& options, const std::wstring& program, const std::wstring& tail) {
  WORD show = SW_SHOWNORMAL;
  std::wstring folder;
  bool pause = false, fontChange = false, answerDialog = false;
  int resizeWidth = 0, resizeHeight = 0;
  // An option that takes a value counts only when another entry follows it; unknown options are
  // skipped.
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::wstring& option = options[i];
    if (option == L"--show" && i + 1 < options.size()) {
      const std::wstring& value = options[++i];
      show = value == L"min" ? SW_SHOWMINIMIZED : value == L"max" ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    } else if (option == L"--cwd" && i + 1 < options.size()) {
      folder = options[++i];
    } else if (option == L"--pause") {
      pause = true;
    } else if (option == L"--font-change") {
      fontChange = true;
    } else if (option == L"--answer-dialog") {
      answerDialog = true;
    } else if (option == L"--resize" && i + 1 < options.size()) {
      // "1000x700" sets 1000 and 700. Text that does not start with a number leaves the width 0,
      // and then no resize takes place.
      swscanf(options[++i].c_str(), L"%dx%d", &resizeWidth, &resizeHeight);
    }
  }
  PROCESS_INFORMATION process = start(program, tail, folder.empty() ? nullptr : folder.c_str(), show);
  const Found found = waitForWindow(process);
  // A dialog takes precedence over a main window seen in the same look.
  if (found.dialog != nullptr) {
    HWND dialog = found.dialog;
    wchar_t text[2048] = {};
    GetDlgItemTextW(dialog, 0xFFFF, text, 2048);
    std::wstring body = text;
    for (wchar_t& c : body) {
      // Keeps the report on one line; a \r\n pair becomes "||".
      if (c == L'\n' || c == L'\r') c = L'|';
    }
    say("dialog title=[" + utf8(windowText(dialog)) + "] text=[" + utf8(body) + "]");
    // Posts what a click on OK would send. Without this option the box has to be closed by someone
    // else before finish gives up.
    if (answerDialog) PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  } else if (found.main != nullptr) {
    HWND window = found.main;
    RECT outer{};
    GetWindowRect(window, &outer);
    say("shown title=[" + utf8(windowText(window)) + "] class=" + utf8(className(window)) + " outer=" +
        rectText(outer) + " " + layout(window) + " iconic=" + std::to_string(IsIconic(window) ? 1 : 0) +
        " zoomed=" + std::to_string(IsZoomed(window) ? 1 : 0));
    if (pause) {
      // What the window drew reaches the screen before the test looks at it.
      RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      say("paused");
      char line[16];
      // Waits for a line; the end of the input lets the probe go on as well.
      if (std::fgets(line, sizeof(line), stdin) == nullptr) {
      }
    }
    if (fontChange) {
      // SendMessageW returns after the window has handled the message, so the line below also says
      // that the handling is over.
      SendMessageW(window, WM_FONTCHANGE, 0, 0);
      say("sent WM_FONTCHANGE");
    }
    if (resizeWidth > 0) {
      // The size is the outer one, frame included; the layout printed next shows what the client
      // area and the view made of it.
      SetWindowPos(window, nullptr, 0, 0, resizeWidth, resizeHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      say("resized " + layout(window));
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
  } else {
    say("no-window");
  }
  return finish(process);
}

// The programs take turns within each run, so a slow spell of the machine is spread over them and
// does not fall on one.
int timeStartups(int runs, const std::vector<std::wstring>& programs) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (int run = 0; run < runs; ++run) {
    for (std::size_t index = 0; index < programs.size(); ++index) {
      LARGE_INTEGER begun, shown;
      QueryPerformanceCounter(&begun);
      PROCESS_INFORMATION process = start(programs[index], L"", nullptr, SW_SHOWNORMAL);
      Found found;
      // Polls without sleeping, since a pause would be added to the measured time; the wait of 0
      // merely tests whether the process has ended.
      while (found.main == nullptr) {
        found = look(process.dwProcessId);
        if (found.main == nullptr && WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) break;
      }
      QueryPerformanceCounter(&shown);
      if (found.main == nullptr) {
        say("no-window");
        return 2;
      }
      // Ticks divided by ticks per second: 1,234,500 ticks at 10,000,000 per second are 123.45 ms.
      const double ms = 1000.0 * static_cast<double>(shown.QuadPart - begun.QuadPart) /
                        static_cast<double>(frequency.QuadPart);
      char line[64];
      std::snprintf(line, sizeof(line), "startup-ms %zu %.2f", index, ms);
      say(line);
      PostMessageW(found.main, WM_CLOSE, 0, 0);
      // Lets the program close before the next start, so that two starts do not compete.
      WaitForSingleObject(process.hProcess, 30000);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::wstring> arguments(argv + 1, argv + argc);
  std::size_t dashes = 0;
  while (dashes < arguments.size() && arguments[dashes] != L"--") ++dashes;
  // Without "--" the index equals the number of arguments, so this also catches a missing
  // separator.
  if (arguments.empty() || dashes + 1 >= arguments.size()) {
    say("usage: window_probe launch|time ... -- PROGRAM [TAIL]");
    return 2;
  }
  const std::wstring program = arguments[dashes + 1];
  const std::wstring tail = dashes + 2 < arguments.size() ? arguments[dashes + 2] : L"";
  // For `launch --show max -- P T` the separator has index 3: the options are "--show" and "max",
  // the program is P and the tail is T.
  const std::vector<std::wstring> options(arguments.begin() + 1,
                                          arguments.begin() + static_cast<long>(dashes));
  if (arguments[0] == L"launch") return launch(options, program, tail);
  if (arguments[0] == L"time" && !options.empty()) {
    // Here each entry after "--" is a program, with no tail. A run count that is not a number
    // reads as 0, and nothing is started.
    return timeStartups(
        _wtoi(options[0].c_str()),
        std::vector<std::wstring>(arguments.begin() + static_cast<long>(dashes) + 1, arguments.end()));
  }
  say("usage: window_probe launch|time ... -- PROGRAM [TAIL]");
  return 2;
}
