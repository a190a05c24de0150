#pragma once
// The C library's file calls (open, openat, read, write, fsync, fdatasync, rename,
// renameat, close), replaced in this test binary alone: counted while armed, and the one
// asked for failing with EIO, as a disk that gives up would. The rest go to the kernel.

namespace candil::testing {

// From now on, count file calls; the `fail_at`-th one (1 for the next) fails. 0 only counts.
void ArmFileCallFailure(long fail_at);
// Stops counting and failing; the calls counted since the arming.
long DisarmFileCallFailure();

}  // namespace candil::testing
