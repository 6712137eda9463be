// Component memory: size classes of 16 bytes, each with its slabs and its list of freed blocks.

#include "platform/core/component_memory.h"

#include <new>

namespace cc::component_memory {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kSlabBytes = 64 * 1024;

// With a grain of 16, sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives 63. Size 0 would wrap
// around, so callers raise it to 1 first.
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

BlockPool& ComponentsPool() {
  // Never destroyed: components of objects kept to the very end are freed after static teardown.
  static BlockPool* pool = new BlockPool;
  return *pool;
}

// Allocate and Free both decide by this test, so a block returns to where it came from only if
// both are given the same size.
bool Pooled(std::size_t size) { return kPooled && size > 0 && size <= kLargestPooled; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t index = ClassOf(size < 1 ? 1 : size);
  const std::size_t block = (index + 1) * kGrain;
  std::lock_guard lock(mutex_);
  SizeClass& sizeClass = classes_[index];
  // Freed blocks go first, the latest one freed at the head, before the slab is cut further.
  if (FreeBlock* reused = sizeClass.freed) {
    sizeClass.freed = reused->next;
    ++inUse_;
    return reused;
  }
  // A class without a slab has both pointers null, so the difference is 0 and its first request
  // makes one. A tail too short for a block is left unused: 48-byte blocks fit 1365 times in 65536
  // bytes, leaving 16.
  if (static_cast<std::size_t>(sizeClass.end - sizeClass.cursor) < block) {
    auto& slab = slabs_.emplace_back(new char[kSlabBytes]);
    sizeClass.cursor = slab.get();
    sizeClass.end = slab.get() + kSlabBytes;
  }
  void* memory = sizeClass.cursor;
  sizeClass.cursor += block;
  ++inUse_;
  return memory;
}

void BlockPool::Free(void* memory, std::size_t size) noexcept {
  if (memory == nullptr) return;
  std::lock_guard lock(mutex_);
  SizeClass& sizeClass = classes_[ClassOf(size < 1 ? 1 : size)];
  // The list link is written into the freed block itself, overwriting its first bytes; every block
  // is at least one grain, so it fits.
  sizeClass.freed = new (memory) FreeBlock{sizeClass.freed};
  --inUse_;
}

std::size_t BlockPool::inUse() const {
  std::lock_guard lock(mutex_);
  return inUse_;
}

void* Allocate(std::size_t size) {
  return Pooled(size) ? ComponentsPool().Allocate(size) : ::operator new(size);
}

void Free(void* memory, std::size_t size) noexcept {
  if (Pooled(size))
    ComponentsPool().Free(memory, size);
  else
    ::operator delete(memory);
}

}  // namespace cc::component_memory
