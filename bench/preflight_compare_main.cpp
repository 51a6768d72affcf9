// The stand-in's DXF/STEP comparison of two files as one whole process, for timing against `ezdxf audit`
// of the same DXF: prints the report's status, the drawing's hole count and the SHA-256 of the report's
// compact JSON (so that two builds can be shown to write the same report).
//
//   preflight-compare DXF STEP
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "localbackend/areas/preflight_compare.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"

namespace {

std::string fileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot open ") + path);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: preflight-compare DXF STEP\n", stderr);
    return 2;
  }
  try {
    namespace preflight = talvaris::dxf_step_preflight;
    talvaris::localbackend::silenceOpenCascade();
    const kit::Json input = preflight::makePreflightInput(
        preflight::PreflightSource("part.dxf", fileBytes(argv[1])), preflight::defaultPreflightOptions(),
        preflight::PreflightSource("part.step", fileBytes(argv[2])));
    const talvaris::localbackend::PreflightComparison comparison =
        talvaris::localbackend::comparePreflight(input);
    kit::Sha256 hash;
    hash.update(kit::json::compact(comparison.report));
    const kit::Json& holes = comparison.report["metrics"]["dxf_holes"];
    std::printf("%s %s %s\n", std::string(comparison.report["status"].asString()).c_str(),
                holes.isInteger() ? std::to_string(holes.asInt()).c_str() : "-", hash.finishHex().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "preflight-compare: %s\n", e.what());
    return 1;
  }
}
