// The engine objects' memory: cells on cache lines of their own that never overlap,
// whatever the size, over more than one block and past the largest size class.
#include "platform/core/object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/engine.h"

namespace {

bool onLine(const void* p, std::size_t align = qv::ObjectPool::kLine) {
  return reinterpret_cast<std::uintptr_t>(p) % align == 0;
}

TEST(ObjectPool, CellsAreLineAlignedAndKeepTheirBytesUntilReleased) {
  struct Cell {
    void* p;
    std::size_t size;
    unsigned char fill;
  };
  // Sizes at the edges of the classes and one above the largest, enough of each
  // to need several blocks, and of one class enough to reach the largest blocks.
  const struct {
    std::size_t size;
    int count;
  } runs[] = {{1, 300},     {63, 300},   {64, 300},   {65, 300},  {200, 300},
              {448, 12000}, {1024, 300}, {1025, 300}, {4000, 300}};
  std::vector<Cell> cells;
  for (int round = 0; round < 2; ++round) {
    for (const auto& [size, count] : runs)
      for (int i = 0; i < count; ++i) {
        const auto fill = static_cast<unsigned char>(cells.size() * 7 + 1);
        void* p = qv::ObjectPool::allocate(size);
        ASSERT_TRUE(onLine(p)) << size;
        std::memset(p, fill, size);
        cells.push_back({p, size, fill});
      }
    for (const Cell& c : cells) {
      const auto* b = static_cast<const unsigned char*>(c.p);
      for (std::size_t k = 0; k < c.size; ++k) ASSERT_EQ(b[k], c.fill) << c.size << " bytes, byte " << k;
    }
    // Half of them go back, and the second round takes their room among the rest.
    std::vector<Cell> kept;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i % 2)
        qv::ObjectPool::release(cells[i].p, cells[i].size);
      else
        kept.push_back(cells[i]);
    }
    cells = kept;
  }
  for (const Cell& c : cells) qv::ObjectPool::release(c.p, c.size);
}

struct alignas(256) WideComponent : qv::Behaviour<WideComponent> {
  float samples[8] = {};
};
struct SmallComponent : qv::Behaviour<SmallComponent> {};

TEST(ObjectPool, ObjectsAndComponentsGetTheirAlignment) {
  qv::Engine engine;
  qv::GameObject& o = engine.createObject("o");
  auto& wide = o.addComponent<WideComponent>();
  auto& small = o.addComponent<SmallComponent>();
  EXPECT_TRUE(onLine(&o));
  EXPECT_TRUE(onLine(&small));
  EXPECT_TRUE(onLine(&wide, alignof(WideComponent)));
  engine.destroy(o);
  engine.tick(1.0f / 60);
}

}  // namespace
