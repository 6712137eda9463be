#pragma once
// Where components live: blocks of one size class each, handed out in turn from large slabs,
// so the components of one kind made one after another lie side by side in memory. A frame walks
// its Update list in creation order, and then reads memory front to back instead of hopping
// across the heap. Freed blocks are kept for the next component of their size class.

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace cc::component_memory {

// Largest size served from the slabs; a larger component goes to the ordinary heap.
inline constexpr std::size_t kLargestPooled = 1024;
// Sizes are rounded up to this, which is also every block's alignment.
inline constexpr std::size_t kGrain = alignof(std::max_align_t);

// Blocks by size class, from slabs of 64 KiB kept for the pool's life. Safe across threads.
class BlockPool {
 public:
  // A block of at least `size` bytes (1..kLargestPooled). Never null (throws std::bad_alloc).
  void* Allocate(std::size_t size);
  // Gives back a block from Allocate with the same size.
  void Free(void* memory, std::size_t size) noexcept;
  std::size_t inUse() const;  // blocks handed out and not given back

 private:
  static constexpr std::size_t kClasses = kLargestPooled / kGrain;
  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* freed = nullptr;
    char* cursor = nullptr;  // the rest of the newest slab
    char* end = nullptr;
  };
  mutable std::mutex mutex_;  // components are made and freed on the main thread almost always, not only
  std::array<SizeClass, kClasses> classes_{};
  std::vector<std::unique_ptr<char[]>> slabs_;
  std::size_t inUse_ = 0;
};

// The components' own: `size` bytes from the pool, or from the heap when larger than
// kLargestPooled or when the address sanitizer watches (then every component has a heap block
// of its own, so a use after free or an overrun is still caught).
void* Allocate(std::size_t size);
void Free(void* memory, std::size_t size) noexcept;

}  // namespace cc::component_memory
