// The LZ4e bucket file (".packed.lz4"): the raw entries of a register cut
// into buckets of 16 MiB, each compressed alone with the LZ4e block codec,
// behind the packed-table header and one offset per bucket.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace RandomAccessLZWBuffer {

constexpr uint32_t BUCKET_SOURCE_BYTES = 16777216;

// Packs `entryCount` entries read from `source` (at its current position;
// two bytes each when `flags` has the two-byte value) into `name`, and keeps
// a one-line progress log in name + ".log". The file appears under its name
// only when complete.
bool CompressRegisterBuckets(const std::string& name, std::FILE* source, uint64_t entryCount, uint16_t flags);

} // namespace RandomAccessLZWBuffer
