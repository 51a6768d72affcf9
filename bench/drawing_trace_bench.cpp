// The trace mode on the decoded 2048 x 2048 drawing fixture (src/tools/drawing_to_dxf/testing):
// - tracer plus DXF writer against `potrace -b dxf` on the same bitmap as PBM, its process start included
//   (goal: no slower);
// - the DXF writer alone against ezdxf writing the same closed LWPOLYLINEs with `saveas`, timed inside the
//   interpreter, its start excluded (goal: at most 0.2x);
// - the whole trace run of the tool through the run controller (input check, Base64 decode, trace, output
//   recomputed and checked) on the fixture's input map, against the same `potrace -b dxf` (goal: at most 2x);
// - the output check of a 32 MiB delivery (six files against their descriptors) against a bare Base64
//   decode plus SHA-256 of the same files (goal: at most 1.3x).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/drawing_to_dxf/contour_tracer.h"
#include "src/tools/drawing_to_dxf/drawing_validation.h"
#include "src/tools/drawing_to_dxf/dxf_writer.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/tool_run_controller.h"

// POSIX leaves this declaration to the program. potraceDxf hands environ to posix_spawnp so that
// potrace starts with the benchmark's own environment.
extern char** environ;

namespace {

using namespace talvaris::drawing_to_dxf;
namespace fixture = talvaris::drawing_to_dxf::testing;

// The folder is made on the first call and its path is kept in a static, so every later call gets
// the same one. The process id in the name keeps two benchmark processes running at once from
// overwriting each other's files.
std::filesystem::path scratch() {
  static const std::filesystem::path folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("talvaris-trace-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Supplies the pixels already decoded, so traceAndWrite times tracing and writing without the
// Base64 step that wholeTraceRun includes.
DrawingInput decodedFixture() {
  DrawingInput input;
  input.width = input.height = fixture::kFixtureSide;
  input.rgba = std::make_shared<const std::string>(fixture::drawingFixtureRgba());
  input.threshold = 128;
  input.simplificationPx = 1;
  input.unitless = true;
  return input;
}

// Runs the asynchronous tracer to its end on a private loop. The loop has to be driven until idle
// before value() is read, since the result is taken from the future without waiting. The loop is
// declared first, so it is destroyed after the future.
std::vector<Contour> traced(const DrawingInput& input) {
  kit::ManualEventLoop loop;
  auto future = traceContours(input, {});
  loop.runUntilIdle();
  return future.value();
}

void traceAndWrite(benchmark::State& state) {
  const DrawingInput input = decodedFixture();
  for (auto _ : state) {
    std::vector<Contour> contours = traced(input);
    for (Contour& contour : contours) {
      // Image rows count downwards and DXF y grows upwards, so y is mirrored about the height: in
      // the 2048-pixel fixture, y = 0 becomes 2048 and y = 2000 becomes 48. The flip sits inside
      // the timed loop and is part of the measured cost.
      for (DrawingPoint& p : contour) p = {p.x, input.height - p.y};
    }
    benchmark::DoNotOptimize(writeDxf(contours, false));
  }
}
BENCHMARK(traceAndWrite)->Unit(benchmark::kMillisecond)->MinTime(2);

// Converts the fixture to a bitmap once, before timing starts. Each iteration then covers one
// complete potrace process, from spawn to exit.
void potraceDxf(benchmark::State& state) {
  const std::filesystem::path pbm = scratch() / "fixture.pbm";
  {
    // The inner block closes the stream, which flushes the bitmap to disk before potrace opens it.
    std::ofstream out(pbm, std::ios::binary);
    out << "P4\n" << fixture::kFixtureSide << " " << fixture::kFixtureSide << "\n";
    const std::string& rgba = fixture::drawingFixtureRgba();
    // Binary PBM packs eight pixels into a byte and pads each row to a whole byte, hence the
    // rounding up: (2048 + 7) / 8 gives 256 bytes.
    std::string row((fixture::kFixtureSide + 7) / 8, '\0');
    for (int y = 0; y < fixture::kFixtureSide; ++y) {
      // Bits are only ever OR-ed into the row, so the previous row's black pixels would stay set
      // without this reset.
      std::fill(row.begin(), row.end(), '\0');
      for (int x = 0; x < fixture::kFixtureSide; ++x) {
        // A set bit means black in PBM, and a pixel counts as black here when its first RGBA byte
        // is 0. The leftmost pixel takes the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in row[1].
        if (rgba[(static_cast<std::size_t>(y) * fixture::kFixtureSide + x) * 4] == '\0') {
          row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
      }
      out << row;
    }
  }
  const std::string output = (scratch() / "potrace.dxf").string();
  const std::string input = pbm.string();
  // The array borrows the buffers of output and input, so both strings must stay alive and
  // unchanged through the loop. The closing nullptr marks the end of the arguments.
  char* argv[] = {const_cast<char*>("potrace"),
                  const_cast<char*>("-b"),
                  const_cast<char*>("dxf"),
                  const_cast<char*>("-o"),
                  const_cast<char*>(output.c_str()),
                  const_cast<char*>(input.c_str()),
                  nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    // posix_spawnp looks potrace up in PATH and returns an error number directly, with 0 for
    // success.
    if (posix_spawnp(&pid, "potrace", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("potrace is not installed (scripts/setup)");
      return;
    }
    int status = 0;
    // Waiting here puts the child's whole run inside the iteration and reaps it before the next
    // one is spawned.
    waitpid(pid, &status, 0);
    // The exit code is meaningful only after a normal exit, so WIFEXITED is tested first. This
    // also catches a program that could not be executed, which POSIX allows to surface as exit
    // code 127 instead of a spawn error.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("potrace failed");
  }
}
BENCHMARK(potraceDxf)->Unit(benchmark::kMillisecond)->MinTime(2);

// Does the same trace and flip as traceAndWrite, but callers run it before their timed loops.
// writeOnly and ezdxfSaveas therefore start from the same contours.
std::vector<Contour> fixtureContours() {
  std::vector<Contour> contours = traced(decodedFixture());
  for (Contour& contour : contours) {
    for (DrawingPoint& p : contour) p = {p.x, fixture::kFixtureSide - p.y};
  }
  return contours;
}

void writeOnly(benchmark::State& state) {
  const std::vector<Contour> contours = fixtureContours();
  for (auto _ : state) benchmark::DoNotOptimize(writeDxf(contours, false));
}
BENCHMARK(writeOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

// ezdxf builds the document once, then saves it five times; the median saveas is this benchmark's time.
void ezdxfSaveas(benchmark::State& state) {
  const std::vector<Contour> contours = fixtureContours();
  const std::filesystem::path points = scratch() / "contours.txt";
  {
    // Each contour becomes one line of alternating x and y values. The script splits them again
    // with v[0::2] and v[1::2], so "1 2 3 4" becomes the points (1, 2) and (3, 4).
    std::ofstream out(points);
    for (const Contour& contour : contours) {
      for (const DrawingPoint& p : contour) out << p.x << ' ' << p.y << ' ';
      out << '\n';
    }
  }
  const std::filesystem::path script = scratch() / "saveas.py";
  // The unnamed stream is destroyed at the end of this statement, so the script is complete on
  // disk before python3 runs it.
  std::ofstream(script)
      << "import ezdxf, sys, time, statistics\n"
         "doc = ezdxf.new('R2000')\n"
         "doc.layers.add('TRACE')\n"
         "msp = doc.modelspace()\n"
         "for line in open(sys.argv[1]):\n"
         "    v = [float(t) for t in line.split()]\n"
         "    msp.add_lwpolyline(list(zip(v[0::2], v[1::2])), close=True, dxfattribs={'layer': 'TRACE'})\n"
         "times = []\n"
         "for _ in range(5):\n"
         "    start = time.perf_counter()\n"
         "    doc.saveas(sys.argv[2])\n"
         "    times.append(time.perf_counter() - start)\n"
         "print(statistics.median(times))\n";
  const std::string command = "/usr/bin/python3 " + script.string() + " " + points.string() + " " +
                              (scratch() / "ezdxf.dxf").string();
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[64] = {};
    // The script prints a single line, the median in seconds. No line means that the interpreter,
    // the import or the save failed, and the iteration is then not given a time.
    const bool read = pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    if (pipe != nullptr) pclose(pipe);
    if (!read) {
      state.SkipWithError("ezdxf failed");
      return;
    }
    // SetIterationTime expects seconds, which is the unit perf_counter differences already have.
    state.SetIterationTime(std::strtod(buffer, nullptr));
  }
}
// UseManualTime reports the time set in the loop, which leaves out interpreter start, import and
// document building. The fixed count of 2 means ten saves in total, five per process.
BENCHMARK(ezdxfSaveas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void wholeTraceRun(benchmark::State& state) {
  const kit::Json input =
      fixture::traceInput(fixture::kFixtureSide, fixture::kFixtureSide, fixture::drawingFixtureRgba(),
                          fixture::TraceOptions{.simplificationPx = 1});
  // Declared before the controller, so the loop outlives it.
  kit::ManualEventLoop loop;
  auto controller = talvaris::ToolRunController::create({}, makeDrawingToDxfTool());
  for (auto _ : state) {
    // spawn starts the run without waiting for it; runUntilIdle then carries it to its end, and
    // only after that does the status tell the outcome.
    kit::spawn(controller->run(input));
    loop.runUntilIdle();
    if (controller->state().status != talvaris::ToolRunStatus::success) {
      state.SkipWithError("the trace run failed");
      return;
    }
  }
  controller->dispose();
}
BENCHMARK(wholeTraceRun)->Unit(benchmark::kMillisecond)->MinTime(2);

// A delivery of 32 MiB of output: the DXF, the solid and four further exports of about 4 MiB each.
struct Delivery {
  kit::Json output;
  // base64 and sums run in parallel: index i in both belongs to the same file. Index 0 is the DXF,
  // 1 the solid and 2 to 5 the further exports.
  std::vector<std::string> base64;
  std::vector<std::string> sums;
};

const Delivery& delivery() {
  static const Delivery built = [] {
    Delivery d;
    // Besides returning the descriptor, each call appends to d.base64 and d.sums, so the order of
    // the calls fixes the indices used below. One file is 4,194,304 bytes and 5,592,408 Base64
    // characters; the six together make up the 32 MiB as encoded text.
    const auto file = [&](const std::string& id, const std::string& name, const std::string& mime,
                          char fill) {
      std::string bytes(4 * 1024 * 1024, fill);
      for (std::size_t i = 0; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(i % 251);
      d.base64.push_back(kit::base64Encode(bytes));
      d.sums.push_back(kit::sha256Hex(std::string_view(bytes)));
      return kit::Json::object({{"artifactId", id},
                                {"safeFileName", name},
                                {"mimeType", mime},
                                {"sha256", d.sums.back()},
                                {"byteLength", static_cast<std::int64_t>(bytes.size())}});
    };
    const kit::Json main = file("dxf", "drawing.dxf", "application/dxf", 'a');
    const kit::Json solid = file("solid", "sheet-metal-3d.dxf", "application/dxf", 'b');
    kit::JsonArrayBuilder exports;
    for (const auto& [id, name, mime] : {std::tuple{"step", "sheet-metal.step", "model/step"},
                                         {"stl", "sheet-metal.stl", "model/stl"},
                                         {"pdf", "drawing.pdf", "application/pdf"},
                                         {"svg", "drawing.svg", "image/svg+xml"}}) {
      // Has to come before the push, because base64.back() must be the encoding of this very file.
      const kit::Json artifact = file(id, name, mime, 'c');
      exports.push(kit::Json::object({{"artifact", artifact}, {"bytesBase64", d.base64.back()}}));
    }
    d.output = kit::Json::object({{"mode", "reconstruct"},
                                  {"document", talvaris::geometry::testing::baseDocument()},
                                  {"resultId", "r"},
                                  {"operationId", "o"},
                                  {"sheetSolid", nullptr},
                                  {"artifact", main},
                                  {"dxfBase64", d.base64[0]},
                                  {"additionalExports", std::move(exports).build()},
                                  {"solidArtifact", solid},
                                  {"solidBase64", d.base64[1]}});
    return d;
  }();
  return built;
}

// Any refusal ends the benchmark, so a fast rejection is never reported as the time of a full
// check.
void deliveryCheck(benchmark::State& state) {
  const Delivery& d = delivery();
  for (auto _ : state) {
    if (!validateDrawingOutput(d.output).isValid()) {
      state.SkipWithError("the delivery was refused");
      return;
    }
  }
}
BENCHMARK(deliveryCheck)->Unit(benchmark::kMillisecond)->MinTime(2);

// Decodes and hashes the same six strings that deliveryCheck validates, with no descriptor or
// document checks around them.
void bareDecodeAndHash(benchmark::State& state) {
  const Delivery& d = delivery();
  for (auto _ : state) {
    for (std::size_t i = 0; i < d.base64.size(); ++i) {
      const std::string bytes = kit::base64Decode(d.base64[i]);
      if (kit::sha256Hex(std::string_view(bytes)) != d.sums[i]) state.SkipWithError("hash");
    }
  }
}
BENCHMARK(bareDecodeAndHash)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
