#pragma once
// The program's operator new, replaced in this test binary alone: counted while armed,
// and failing once at the allocation asked for.

namespace candil::testing {

// From now on, count allocations; the `fail_at`-th one (1 for the next) throws
// std::bad_alloc (or gives nullptr to a nothrow new). 0 only counts.
void ArmAllocationFailure(long fail_at);
// Stops counting and failing; the allocations counted since the arming.
long DisarmAllocationFailure();
// Whether the armed failure has happened.
bool AllocationFailed();

}  // namespace candil::testing
