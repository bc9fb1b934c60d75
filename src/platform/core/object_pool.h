// Memory for the engine's objects (scene objects and components) in size classes
// of whole cache lines. The frame's passes walk them in the order they were made:
// taken from a few blocks, they sit side by side, each starting on a line of its
// own, and a spawn after a removal reuses what the removal gave back.
// Like the handle table, it belongs to the thread that runs the engine.
#pragma once

#include <cstddef>
#include <new>

namespace qv {

class ObjectPool {
 public:
  static constexpr std::size_t kLine = 64;
  // Aligned to kLine; what is released must come back with the size it was asked for.
  static void* allocate(std::size_t bytes);
  static void release(void* p, std::size_t bytes) noexcept;
};

// Gives a class, and every class derived from it, its memory from the pool. A
// type aligned beyond a cache line goes to the ordinary aligned allocation.
struct PooledAllocation {
  static void* operator new(std::size_t n) { return ObjectPool::allocate(n); }
  static void* operator new(std::size_t n, std::align_val_t a) {
    return static_cast<std::size_t>(a) <= ObjectPool::kLine ? ObjectPool::allocate(n) : ::operator new(n, a);
  }
  static void operator delete(void* p, std::size_t n) noexcept { ObjectPool::release(p, n); }
  static void operator delete(void* p, std::size_t n, std::align_val_t a) noexcept {
    if (static_cast<std::size_t>(a) <= ObjectPool::kLine)
      ObjectPool::release(p, n);
    else
      ::operator delete(p, a);
  }
};

}  // namespace qv
