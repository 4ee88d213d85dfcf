#include "textio/SmallObjectPool.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>

namespace varn::pool {

namespace {

// The system's large page; blocks are that size and aligned to it.
constexpr std::size_t kBlock = std::size_t{2} << 20;

// The free memory of one object size: a list of returned objects (each holds the address
// of the next) and the uncut rest of the newest block.
struct SizeClass {
  void* Returned = nullptr;
  char* Rest = nullptr;
  std::size_t RestBytes = 0;
  std::size_t Blocks = 0;
};

std::array<SizeClass, kLargest / kAlign + 1>& Classes() {
  static std::array<SizeClass, kLargest / kAlign + 1> classes;
  return classes;
}

// A new block of kBlock bytes on a kBlock boundary, offered large pages when LargePages.
char* NewBlock(bool largePages) {
  void* mapped =
      ::mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kBlock - 1) & ~(kBlock - 1);
  // The unaligned head and tail go back to the system.
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::uintptr_t tail = aligned + kBlock;
  const std::uintptr_t end = start + 2 * kBlock;
  if (end > tail) ::munmap(reinterpret_cast<void*>(tail), end - tail);
  auto* block = reinterpret_cast<char*>(aligned);
  // Only a hint: without large pages the block is used as it is.
  if (largePages) ::madvise(block, kBlock, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* Take(std::size_t size) {
  SizeClass& sizeClass = Classes()[size / kAlign];
  if (sizeClass.Returned != nullptr) {
    void* memory = sizeClass.Returned;
    sizeClass.Returned = *static_cast<void**>(memory);
    return memory;
  }
  if (sizeClass.RestBytes < size) {
    // A large page is taken whole at the first touch, so a size that only a few objects
    // have keeps to small pages, which come as they are used; only a size that has filled
    // a block already is given large ones.
    sizeClass.Rest = NewBlock(sizeClass.Blocks > 0);
    ++sizeClass.Blocks;
    sizeClass.RestBytes = kBlock;
  }
  void* memory = sizeClass.Rest;
  sizeClass.Rest += size;
  sizeClass.RestBytes -= size;
  return memory;
}

void Give(void* memory, std::size_t size) noexcept {
  SizeClass& sizeClass = Classes()[size / kAlign];
  *static_cast<void**>(memory) = sizeClass.Returned;
  sizeClass.Returned = memory;
}

}  // namespace varn::pool
