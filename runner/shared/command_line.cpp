// Splitting a command line the way the system's own splitter does.
#include "runner/shared/command_line.h"

#include "runner/shared/utf8_argument.h"

namespace talvaris::runner {
namespace {

bool isBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t';
}

}  // namespace

std::vector<std::u16string> splitCommandLine(std::u16string_view line) {
  std::vector<std::u16string> arguments;
  std::size_t i = 0;
  // The program name: no escapes.
  std::u16string program;
  if (i < line.size() && line[i] == u'"') {
    ++i;
    while (i < line.size() && line[i] != u'"') program.push_back(line[i++]);
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !isBlank(line[i])) program.push_back(line[i++]);
  }
  // This push happens even for an empty line, which gives one empty program name, so the result
  // holds at least one entry; entryArguments relies on that.
  arguments.push_back(std::move(program));
  while (true) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::u16string argument;
    // Quoting is tracked per argument and the marks are not copied, so a"b c"d gives ab cd, and a
    // bare pair of marks still yields an empty argument.
    bool quoted = false;
    while (i < line.size() && (quoted || !isBlank(line[i]))) {
      if (line[i] == u'\\') {
        std::size_t backslashes = 0;
        while (i < line.size() && line[i] == u'\\') {
          ++backslashes;
          ++i;
        }
        // With an even count the mark stays unread, and the next pass handles it as a quoting
        // mark. Three backslashes and a mark give 3 / 2 = 1 backslash plus a literal mark,
        // consumed here.
        if (i < line.size() && line[i] == u'"') {
          argument.append(backslashes / 2, u'\\');
          if (backslashes % 2 == 1) {
            argument.push_back(u'"');
            ++i;
          }
        } else {
          argument.append(backslashes, u'\\');
        }
      } else if (line[i] == u'"') {
        // Outside quotes this test fails, so two marks there open and close quoting instead of
        // adding one.
        if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
          argument.push_back(u'"');
          i += 2;
        } else {
          quoted = !quoted;
          ++i;
        }
      } else {
        argument.push_back(line[i++]);
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

std::vector<std::string> entryArguments(std::u16string_view commandLine) {
  const std::vector<std::u16string> all = splitCommandLine(commandLine);
  std::vector<std::string> arguments;
  // The subtraction cannot wrap, because the program name is present even for an empty line.
  arguments.reserve(all.size() - 1);
  for (std::size_t i = 1; i < all.size(); ++i) arguments.push_back(ToUtf8(all[i].c_str()));
  return arguments;
}

}  // namespace talvaris::runner
