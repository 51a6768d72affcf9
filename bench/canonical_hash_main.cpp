// The canonical hash of a JSON file as one whole process, for timing against other tools on the same bytes:
// reads the file, prints the SHA-256 of its canonical form in lower-case hex and exits.
//
//   canonical-hash FILE               # the text read as it streams (the tools' road for text input)
//   canonical-hash --tree FILE        # the same through a kit::Json tree (parseStrict, toolInputHash)
//   canonical-hash --write-geometry FILE   # writes the benchmarks' 16 MiB geometry document
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/geometry_document.h"
#include "kit/json/document.h"
#include "src/tools_sdk/tool_input_hash.h"

namespace {

std::string readFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot open ") + path + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    close(fd);
    throw std::runtime_error(std::string("cannot read ") + path);
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      close(fd);
      throw std::runtime_error(std::string("cannot read ") + path);
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  return bytes;
}

int usage() {
  std::fputs("usage: canonical-hash [--tree] FILE | --write-geometry FILE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "--write-geometry") == 0) {
      std::ofstream(argv[2], std::ios::binary) << talvaris::bench::makeGeometryText();
      return 0;
    }
    const bool tree = argc == 3 && std::strcmp(argv[1], "--tree") == 0;
    if (argc != 2 && !tree) return usage();
    const std::string text = readFile(argv[argc - 1]);
    std::string hash;
    if (tree) {
      hash = talvaris::toolInputHash(kit::json::parseStrict(text, "input"));
    } else {
      hash = talvaris::toolInputHashOfText(text, "input");
    }
    std::printf("%s\n", hash.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "canonical-hash: %s\n", e.what());
    return 1;
  }
}
