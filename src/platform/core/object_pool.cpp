// The size classes behind ObjectPool.
#include "platform/core/object_pool.h"

#include <array>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

// Under AddressSanitizer every object gets an allocation of its own, so that a
// use after removal is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define QV_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_POOL_BYPASS 1
#endif
#endif

namespace qv {
namespace {

constexpr std::align_val_t kLineAlign{ObjectPool::kLine};

}  // namespace

#ifdef QV_POOL_BYPASS

void* ObjectPool::allocate(std::size_t bytes) { return ::operator new(bytes, kLineAlign); }

void ObjectPool::release(void* ptr, std::size_t) noexcept { ::operator delete(ptr, kLineAlign); }

#else

namespace {

constexpr std::size_t kLargest = 16 * ObjectPool::kLine;  // above: an allocation of its own
constexpr std::size_t kClasses = kLargest / ObjectPool::kLine;
// A class's blocks double from the first size to the last: a small scene keeps
// little memory, and a large one gets blocks that huge pages can back (a frame
// over 100,000 objects otherwise waits on address translation as well).
constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kHugeBlock = 2 * 1024 * 1024;
constexpr std::align_val_t kHugeAlign{kHugeBlock};

struct FreeCell {
  FreeCell* next;
};

struct SizeClass {
  std::size_t blockBytes = kFirstBlock;  // the next block's
  FreeCell* free = nullptr;              // given back, newest first
  char* next = nullptr;                  // not yet handed out, up to end
  char* end = nullptr;
};

struct Pools {
  std::array<SizeClass, kClasses> classes{};
  std::vector<void*> blocks;  // kept, so the memory stays reachable until the process ends
};

// Never destroyed: an object may be freed after main's statics are gone.
Pools& pools() {
  static Pools* p = new Pools;
  return *p;
}

std::size_t classOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / ObjectPool::kLine; }

void* newBlock(std::size_t bytes) {
  if (bytes < kHugeBlock) return ::operator new(bytes, kLineAlign);
  void* block = ::operator new(bytes, kHugeAlign);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without it, ordinary pages
#endif
  return block;
}

}  // namespace

void* ObjectPool::allocate(std::size_t bytes) {
  if (bytes > kLargest) return ::operator new(bytes, kLineAlign);
  SizeClass& c = pools().classes[classOf(bytes)];
  if (FreeCell* f = c.free) {
    c.free = f->next;
    return f;
  }
  const std::size_t cell = (classOf(bytes) + 1) * kLine;
  if (static_cast<std::size_t>(c.end - c.next) < cell) {
    Pools& p = pools();
    if (p.blocks.size() == p.blocks.capacity()) p.blocks.reserve(p.blocks.empty() ? 64 : 2 * p.blocks.size());
    c.next = static_cast<char*>(newBlock(c.blockBytes));
    c.end = c.next + c.blockBytes;
    p.blocks.push_back(c.next);
    if (c.blockBytes < kHugeBlock) c.blockBytes *= 2;
  }
  void* out = c.next;
  c.next += cell;
  return out;
}

void ObjectPool::release(void* ptr, std::size_t bytes) noexcept {
  if (!ptr) return;
  if (bytes > kLargest) {
    ::operator delete(ptr, kLineAlign);
    return;
  }
  SizeClass& c = pools().classes[classOf(bytes)];
  auto* f = static_cast<FreeCell*>(ptr);
  f->next = c.free;
  c.free = f;
}

#endif

}  // namespace qv
