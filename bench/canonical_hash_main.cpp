// The canonical hash of a JSON file as one whole process, for timing against other tools on the same bytes:
// reads the file, prints the SHA-256 of its canonical form in lower-case hex and exits.
//
//   canonical-hash FILE               # the text read as it streams (the tools' road for text input)
//   canonical-hash --tree FILE        # the same through a kit::Json tree (parseStrict, toolInputHash)
//   canonical-hash --public FILE      # through the public API: parseStrict, canonicalize to a text, SHA-256
//   canonical-hash --write-geometry FILE   # writes the benchmarks' 16 MiB geometry document
#include <fcntl.h>
#include <sys/mman.h>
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
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace {

// The file's bytes, mapped where they lie in the page cache (no copy); read into memory where that fails.
class FileText {
 public:
  explicit FileText(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot open ") + path + ": " + std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) != 0) {
      close(fd);
      throw std::runtime_error(std::string("cannot read ") + path);
    }
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ > 0) {
      void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (mapped != MAP_FAILED) mapped_ = static_cast<const char*>(mapped);
    }
    if (mapped_ == nullptr) {
      read_.resize(size_);
      for (std::size_t done = 0; done < size_;) {
        const ssize_t n = read(fd, read_.data() + done, size_ - done);
        if (n <= 0) {
          close(fd);
          throw std::runtime_error(std::string("cannot read ") + path);
        }
        done += static_cast<std::size_t>(n);
      }
    }
    close(fd);
  }
  ~FileText() {
    if (mapped_ != nullptr) munmap(const_cast<char*>(mapped_), size_);
  }
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  std::string_view text() const { return mapped_ != nullptr ? std::string_view(mapped_, size_) : read_; }

 private:
  const char* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::string read_;
};

int usage() {
  std::fputs("usage: canonical-hash [--tree | --public] FILE | --write-geometry FILE\n", stderr);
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
    const bool publicApi = argc == 3 && std::strcmp(argv[1], "--public") == 0;
    if (argc != 2 && !tree && !publicApi) return usage();
    const FileText file(argv[argc - 1]);
    const std::string_view text = file.text();
    std::string hash;
    if (publicApi) {
      const std::string canonical = talvaris::canonicalize(kit::json::parseStrict(text, "input"));
      kit::Sha256 sha;
      sha.update(canonical);
      hash = sha.finishHex();
    } else if (tree) {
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
