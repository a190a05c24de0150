/*
 * Routes the global new and delete through malloc and free, and makes one chosen allocation fail
 * for a test. Arming resets atomics that every form of new reaches through FailsNow; the array
 * forms forward to the single-object ones, so one request counts once. A run armed with 0 yields
 * the total, which a sweep can then use as its range of failure points.
 */
#include "faults/failing_allocation.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace candil::testing {
namespace {

std::atomic<bool> armed{false};
std::atomic<long> counted{0};
std::atomic<long> fail_at_count{0};
std::atomic<bool> failed{false};

// Whether this allocation is the one to fail.
bool FailsNow() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  // Numbers start at 1: armed with 3, the third allocation gets n = 3 and fails, the fourth gets 4
  // and goes through. Armed with 0, no n matches.
  const long n = counted.fetch_add(1) + 1;
  if (n != fail_at_count.load()) return false;
  failed = true;
  return true;
}

void* Allocate(std::size_t size, std::size_t alignment) {
  // malloc(0) may return null, which the throwing forms would take for exhausted memory.
  if (size == 0) size = 1;
  // aligned_alloc is given a whole multiple of the alignment: 40 bytes at 32 become (40 + 31) / 32
  // * 32 = 64.
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  return p;
}

}  // namespace

void ArmAllocationFailure(long fail_at) {
  counted = 0;
  failed = false;
  fail_at_count = fail_at;
  // Armed last, after the count and target of an earlier arming are replaced.
  armed = true;
}

long DisarmAllocationFailure() {
  armed = false;
  return counted.load();
}

bool AllocationFailed() { return failed.load(); }

}  // namespace candil::testing

using candil::testing::Allocate;
using candil::testing::FailsNow;

// Every form of new and delete, so that nothing mixes this malloc with another
// library's free (the sanitizers' own operators included).
void* operator new(std::size_t size) {
  if (FailsNow()) throw std::bad_alloc();
  if (void* p = Allocate(size, alignof(std::max_align_t))) return p;
  // Real exhaustion throws too, but leaves `failed` unset.
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (FailsNow()) throw std::bad_alloc();
  if (void* p = Allocate(size, static_cast<std::size_t>(alignment))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (FailsNow()) return nullptr;
  return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  if (FailsNow()) return nullptr;
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return operator new(size, alignment, std::nothrow);
}
// free takes blocks from both malloc and aligned_alloc, so no form of delete needs the size or
// alignment it is given.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
