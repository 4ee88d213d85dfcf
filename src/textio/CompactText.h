#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace varn {

// A text in 16 bytes, half the size of a std::string: a collection keeps one key per member
// and a value keeps its text in one, and a large project has very many of both. Up to 15
// characters are kept in place (nearly every key and value); a longer text is kept on the
// heap with its length in front. It holds any bytes, a zero byte too.
class CompactText {
 public:
  CompactText() noexcept { bytes_[kTag] = 0; }
  // Converts like a string does.
  CompactText(std::string_view text) { Assign(text); }    // NOLINT
  CompactText(const std::string& text) { Assign(text); }  // NOLINT
  CompactText(const char* text) { Assign(text); }         // NOLINT
  CompactText(const CompactText& other) { Assign(other.view()); }
  CompactText(CompactText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
  }
  CompactText& operator=(const CompactText& other) {
    if (this != &other) {
      CompactText copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this != &other) {
      Free();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.bytes_[kTag] = 0;
    }
    return *this;
  }
  ~CompactText() { Free(); }

  std::string_view view() const noexcept {
    if (!OnHeap()) {
      return {bytes_, static_cast<std::size_t>(static_cast<unsigned char>(bytes_[kTag]))};
    }
    const char* block = Block();
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    return {block + sizeof size, size};
  }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  bool empty() const noexcept { return view().empty(); }
  std::size_t size() const noexcept { return view().size(); }

  friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const CompactText& a, std::string_view b) noexcept {
    return a.view() == b;
  }
  friend bool operator==(const CompactText& a, const std::string& b) noexcept {
    return a.view() == b;
  }
  friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }

 private:
  static constexpr std::size_t kTag = 15;  // the length in place, or kHeap
  static constexpr unsigned char kHeap = 0xFF;

  bool OnHeap() const noexcept { return static_cast<unsigned char>(bytes_[kTag]) == kHeap; }
  char* Block() const noexcept {
    char* block = nullptr;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  void Assign(std::string_view text) {
    if (text.size() < kTag + 1) {
      if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
      bytes_[kTag] = static_cast<char>(text.size());
      return;
    }
    const std::size_t size = text.size();
    char* block = static_cast<char*>(::operator new(sizeof size + size));
    std::memcpy(block, &size, sizeof size);
    std::memcpy(block + sizeof size, text.data(), size);
    std::memcpy(bytes_, &block, sizeof block);
    bytes_[kTag] = static_cast<char>(kHeap);
  }
  void Free() noexcept {
    if (OnHeap()) ::operator delete(Block());
    bytes_[kTag] = 0;
  }

  char bytes_[16];
};

}  // namespace varn
