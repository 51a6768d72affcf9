// A STEP model from outside through the stand-in sheet engine's import read (OpenCascade behind the
// reference check): it gives an outline or one of its failure codes, and nothing escapes it.
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "localbackend/areas/preflight_compare.h"

using talvaris::fuzz::require;

// OpenCascade keeps its STEP session's tables for the life of the process, and its STEP entity readers drop
// the coordinates they had read of an entity that fails to load (a few hundred bytes in the library).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libTKernel.so\nleak:libTKXSBase.so\nleak:libTKSTEPBase.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const char* const planes[] = {"xy", "xz", "yz"};
  const std::string bytes(talvaris::fuzz::asText(data + 1, size - 1));
  const talvaris::localbackend::StepOutline outline =
      talvaris::localbackend::readStepOutline(bytes, planes[data[0] % 3]);
  static const std::set<std::string> failures{"", "STEP_READ", "STEP_SOLID_COUNT", "STEP_PLANE"};
  require(failures.contains(outline.failure), "one of the read's failures");
  if (outline.failure.empty()) require(!outline.rings.empty(), "an outline when it reads");
  return 0;
}
