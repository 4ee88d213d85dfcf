#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace varn {

// Memory for the many small objects of a large project (the values of the entries, the
// nested entries): they are cut from large blocks, without the bookkeeping the general
// heap adds to each one, and the blocks ask the system for large pages where it offers
// them, so that reading a big file does not fault in its memory one small page at a time.
// A freed object's memory is kept for the next object of the same size; the blocks stay
// with the process. Not for use from more than one thread.
//
// Built with AddressSanitizer, every object comes from the general heap instead, so that
// a use after free is still caught.
namespace pool {

// Memory for one object of Size bytes (a multiple of kAlign), and its return.
void* Take(std::size_t size);
void Give(void* memory, std::size_t size) noexcept;

inline constexpr std::size_t kAlign = 16;
// Objects up to this size come from the pool.
inline constexpr std::size_t kLargest = 512;

constexpr std::size_t Rounded(std::size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kEnabled = false;
#else
inline constexpr bool kEnabled = true;
#endif
#else
inline constexpr bool kEnabled = true;
#endif

}  // namespace pool

// A standard allocator over the pool, for std::allocate_shared and for the short arrays of
// a collection's members; a longer array comes from the general heap.
template <class T>
class SmallObjectAllocator {
 public:
  using value_type = T;

  SmallObjectAllocator() = default;
  template <class U>
  SmallObjectAllocator(const SmallObjectAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (Pooled(n)) return static_cast<T*>(pool::Take(pool::Rounded(n * sizeof(T))));
    return std::allocator<T>().allocate(n);
  }

  void deallocate(T* memory, std::size_t n) noexcept {
    if (Pooled(n)) {
      pool::Give(memory, pool::Rounded(n * sizeof(T)));
    } else {
      std::allocator<T>().deallocate(memory, n);
    }
  }

  template <class U>
  bool operator==(const SmallObjectAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static bool Pooled(std::size_t n) {
    return pool::kEnabled && n >= 1 && n <= pool::kLargest / sizeof(T) &&
           alignof(T) <= pool::kAlign;
  }
};

// std::make_shared with the object and its count in pool memory.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(SmallObjectAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace varn
