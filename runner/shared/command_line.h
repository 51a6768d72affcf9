// The process's command line split into its arguments, by the system's rules for a command line.
//
//   entryArguments(u"talvaris.exe a \"b c\" d")   // {"a", "b c", "d"}: UTF-8, without the program name
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvaris::runner {

// Every argument, the program name first. The program name runs to the first space or tab, or is the
// quoted text at the start. An argument runs to the next space or tab outside quotation marks; a quotation
// mark toggles quoting, and inside quotes two marks give one. Before a quotation mark, 2n backslashes give
// n and the mark quotes; 2n+1 give n and a literal mark. Other backslashes are kept as they are.
std::vector<std::u16string> splitCommandLine(std::u16string_view commandLine);

// The arguments after the program name, each in UTF-8 (ToUtf8: an unpaired surrogate gives "" in its
// place, an argument longer than the limit is cut), in their order.
std::vector<std::string> entryArguments(std::u16string_view commandLine);

}  // namespace talvaris::runner
