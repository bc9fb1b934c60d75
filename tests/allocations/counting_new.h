// Heap allocations counted by this program's own global operator new, which is
// why the allocation checks are a program of their own.
#pragma once

namespace qvtest {

// Allocations made by the process so far.
[[nodiscard]] unsigned long long allocationsSoFar() noexcept;

}  // namespace qvtest
