#pragma once

// The digest of a list of texts, as the golden files of the digits hold it:
// 64-bit FNV-1a over the bytes of each text, each text followed by a newline.
// Any change of a byte, or of where one text ends, changes it (with all but
// certainty); the texts themselves are printed by the programs that digest
// them, for the block whose digest moved.
#include <cstdint>
#include <string_view>

namespace decay::testing {

class TextDigest {
 public:
  void Add(std::string_view text) {
    for (const char c : text) Mix(static_cast<unsigned char>(c));
    Mix('\n');
  }
  std::uint64_t value() const { return hash_; }

 private:
  static constexpr std::uint64_t kOffset = 0xcbf2'9ce4'8422'2325u;
  static constexpr std::uint64_t kPrime = 0x100'0000'01b3u;

  void Mix(unsigned char byte) { hash_ = (hash_ ^ byte) * kPrime; }

  std::uint64_t hash_ = kOffset;
};

}  // namespace decay::testing
