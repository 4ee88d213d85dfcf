#pragma once

#include <cstdint>
#include <string_view>

namespace varn {

// A fingerprint of a file's bytes, built piece by piece as they are read or written, so
// that a large file is recognised later without being kept in memory. The same bytes give
// the same value however they were split. Not meant to withstand a deliberate collision.
class ContentHash {
 public:
  void Add(std::string_view bytes);
  std::uint64_t Value() const;
  std::uint64_t Size() const { return size_; }

  static std::uint64_t Of(std::string_view bytes) {
    ContentHash hash;
    hash.Add(bytes);
    return hash.Value();
  }

 private:
  void Mix(std::uint64_t word);

  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
  // The bytes after the last whole eight, lowest first.
  std::uint64_t tail_ = 0;
  unsigned tailBytes_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace varn
