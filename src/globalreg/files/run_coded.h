// The run-coded form of one-byte register data ("simple for random access"):
// a 4-byte total size, a 4-byte block count B, B 4-byte block offsets into
// the stream, then the stream. Each block covers 2,048 entries; in it a byte
// 0..127 or 255 is one entry of that value and a byte r of 128..254 stands
// for r - 127 further entries equal to the previous one. A run never crosses
// a block, so every block starts with a value byte.
#pragma once
#include <cstdint>
#include <vector>

// Codes `count` one-byte entries; false (nothing written) when an entry is
// 128..254 or the structure would not fit its 32-bit size fields.
bool EncodeRunCoded(const uint8_t* entries, uint64_t count, std::vector<uint8_t>& out);
// The structure holds `count` entries: its sizes agree, every offset lies in
// the stream, and every block decodes to exactly its number of entries.
bool IsValidRunCoded(const uint8_t* data, uint64_t size, uint64_t count);
// The entry at `index`; false when the structure does not reach it.
bool ReadRunCodedEntry(const uint8_t* data, uint64_t size, uint64_t index, uint8_t& value);
