// The benchmarks' 16 MiB geometry document: nested arrays of coordinates, integers and reals of every size,
// exponents, escapes and non-ASCII names, the same bytes on every run.
//
//   const std::string text = talvaris::bench::makeGeometryText();
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace talvaris::bench {

// 16,777,216 bytes. makeGeometryText treats it as a minimum length, while makeGeometryContractText
// derives its vertex count from it.
inline constexpr std::size_t kGeometryBytes = std::size_t{16} << 20;

// A small deterministic generator, so every run sees the same bytes.
struct GeometryRandom {
  // The seed must not be zero: shifts and XORs of zero give zero, so the sequence would never
  // leave it.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result is
  // at least 0 and always below 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

// to_chars writes the shortest text that reads back as the same double, regardless of locale. It
// adds no terminator, so the returned pointer marks the end. A whole value such as 2.0 comes out
// as "2".
inline void appendGeometryDouble(std::string& out, double value) {
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

inline void appendGeometryInt(std::string& out, std::int64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

inline std::string makeGeometryText() {
  // These are pasted between quotes as they stand, so each entry must already be valid JSON string
  // content, with its escapes doubled in the source.
  static const char* const kNames[] = {
      "Blacha ø12 — gięta",         "Kątownik 40×40",  "Żebro \\\"A\\\"",
      "Straße \\u00fc\\u00df",      "Ösen\\tReihe",    "Профиль Z",
      "管道 \xF0\x9F\x94\xA7 支架", "Płyta\\nczołowa", "Rura \\ud83d\\ude00"};
  GeometryRandom random;
  std::string out;
  out.reserve(kGeometryBytes + 4096);
  out += R"({"schemaVersion":3,"units":"mm","ćwiczenie":"zażółć gęślą jaźń","parts":[)";
  // The size is tested only between parts, so the text always ends on a complete part and runs
  // past kGeometryBytes by at most that part and the closing brackets.
  for (int part = 0; out.size() < kGeometryBytes; ++part) {
    if (part > 0) out += ',';
    out += R"({"id":)";
    appendGeometryInt(out, part);
    out += R"(,"name":")";
    out += kNames[part % 9];
    out += R"(","serial":)";
    appendGeometryInt(out, static_cast<std::int64_t>(random.next() >> 11));  // up to 2^53
    out += R"(,"offset":)";
    appendGeometryInt(out, -static_cast<std::int64_t>(random.next() % 100000));
    out += R"(,"thickness":)";
    appendGeometryDouble(out, 0.5 + static_cast<double>(random.next() % 40) * 0.25);
    out += R"(,"density":7.85e3,"tolerance":1.5e-7,"scale":)";
    appendGeometryDouble(out, random.unit() * 1e21);
    out += R"(,"visible":)";
    out += part % 3 == 0 ? "false" : "true";
    out += R"(,"layer":null,"outline":[)";
    // One to three rings in turn: part 5 gets 1 + 5 % 3 = 3. Each ring then has 8 to 31 points.
    const int rings = 1 + part % 3;
    for (int ring = 0; ring < rings; ++ring) {
      if (ring > 0) out += ',';
      out += '[';
      const int points = 8 + static_cast<int>(random.next() % 24);
      for (int p = 0; p < points; ++p) {
        if (p > 0) out += ',';
        out += '[';
        appendGeometryDouble(out, random.unit() * 2000.0 - 1000.0);
        out += ',';
        appendGeometryDouble(out, random.unit() * 2000.0 - 1000.0);
        out += ',';
        if (p % 4 == 0) {
          appendGeometryInt(out, static_cast<std::int64_t>(random.next() % 5000));
        } else {
          // Dividing by 8 gives short, exact fractions, for example 5 / 8 = 0.625, next to the
          // long decimals of the first two coordinates.
          appendGeometryDouble(out, static_cast<double>(random.next() % 1000) / 8.0);
        }
        out += ']';
      }
      out += ']';
    }
    out += R"(],"holes":[{"r":)";
    appendGeometryDouble(out, random.unit() * 10.0);
    out += R"(,"at":[)";
    appendGeometryInt(out, part % 700);
    out += ',';
    appendGeometryInt(out, -(part % 300));
    out += R"(]}],"meta":{"zOrder":)";
    appendGeometryInt(out, part);
    // The two keys differ only in case. The raw literal keeps the second value's escape as
    // written, so both values decode to the same text from different bytes.
    out += R"(,"Author":"Łukasz","author":"\u0141ukasz"}})";
  }
  out += "]}";
  return out;
}

}  // namespace talvaris::bench
