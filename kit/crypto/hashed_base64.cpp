// Base64 and SHA-256 over the same blocks.
#include "kit/crypto/hashed_base64.h"

#include <algorithm>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"

namespace kit {

namespace {

// A multiple of 3, so that the blocks' texts join without padding between them; small enough for L1/L2.
constexpr std::size_t kBlock = 3 * 8192;

struct HashingEncoder {
  Sha256 hash;
  char* out;
  char carry[3] = {0, 0, 0};  // the start of a group of three that a piece left unfinished
  std::size_t carried = 0;

  void add(std::string_view piece) {
    std::size_t at = 0;
    if (carried > 0) {
      while (carried < 3 && at < piece.size()) carry[carried++] = piece[at++];
      hash.update(piece.substr(0, at));
      if (carried < 3) return;
      base64EncodeTo(std::string_view(carry, 3), out);
      out += 4;
      carried = 0;
    }
    while (at < piece.size()) {
      const std::string_view block = piece.substr(at, std::min(kBlock, piece.size() - at));
      hash.update(block);
      const std::size_t whole = block.size() / 3 * 3;
      base64EncodeTo(block.substr(0, whole), out);
      out += whole / 3 * 4;
      for (std::size_t i = whole; i < block.size(); ++i) carry[carried++] = block[i];
      at += block.size();
    }
  }

  std::string finish() {
    base64EncodeTo(std::string_view(carry, carried), out);
    return hash.finishHex();
  }
};

}  // namespace

std::string base64EncodeToHashing(std::span<const std::string> pieces, char* out) {
  HashingEncoder encoder{.hash = Sha256(), .out = out};
  for (const std::string& piece : pieces) encoder.add(piece);
  return encoder.finish();
}

std::string base64EncodeToHashing(std::string_view bytes, char* out) {
  HashingEncoder encoder{.hash = Sha256(), .out = out};
  encoder.add(bytes);
  return encoder.finish();
}

}  // namespace kit
