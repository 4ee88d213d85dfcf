/*
 * Fingerprints a byte stream by passing each whole 8-byte word of it, read lowest byte first,
 * through Mix. Add carries up to seven leftover bytes in tail_ between calls. Value folds the
 * tail, its byte count and the total size into the state and scrambles the result with Finish.
 * Value does not change the state, so Add may go on after it.
 */
#include "textio/ContentHash.h"

#include <cstring>

namespace varn {

namespace {

std::uint64_t Finish(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDULL;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53ULL;
  value ^= value >> 33;
  return value;
}

}  // namespace

void ContentHash::Mix(std::uint64_t word) {
  state_ = (state_ ^ word) * 0x9FB21C651E98DF25ULL;
  state_ ^= state_ >> 29;
}

void ContentHash::Add(std::string_view bytes) {
  size_ += bytes.size();
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  // The words are taken from the whole stream, so a split inside one changes nothing.
  while (left > 0 && tailBytes_ != 0) {
    tail_ |= std::uint64_t{static_cast<unsigned char>(*at)} << (8 * tailBytes_);
    ++at;
    --left;
    if (++tailBytes_ == 8) {
      Mix(tail_);
      tail_ = 0;
      tailBytes_ = 0;
    }
  }
  for (; left >= 8; at += 8, left -= 8) {
    unsigned char word[8];
    std::memcpy(word, at, 8);
    std::uint64_t value = 0;
    // Assembling the word from the bytes gives the same value on any host byte order; bytes 01 to
    // 08 give 0x0807060504030201.
    for (int i = 7; i >= 0; --i) value = (value << 8) | word[i];
    Mix(value);
  }
  for (; left > 0; ++at, --left) {
    tail_ |= std::uint64_t{static_cast<unsigned char>(*at)} << (8 * tailBytes_);
    ++tailBytes_;
  }
}

std::uint64_t ContentHash::Value() const {
  // Adding tailBytes_ separates an empty tail (0) from one zero byte (1).
  return Finish(state_ ^ Finish(tail_ + tailBytes_) ^ (size_ * 0x9E3779B97F4A7C15ULL));
}

}  // namespace varn
