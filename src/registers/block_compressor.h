// The program's own block compressor. A block ("LZ4 ", 16-bit offsets, or
// "LZ4e", offsets up to 16 MiB) is a 16-byte header and a run of sequences
// (token, literals, back-reference); a container ("lz4 ") puts blocks
// compressed on parallel threads behind one 32-byte header. The encoder is a
// hash-chain match finder whose choices fix the output bytes; the decoder
// checks every length and offset against its input and output.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t LZ4_BLOCK_HEADER_SIZE = 16;
constexpr uint32_t LZ4_CONTAINER_HEADER_SIZE = 32;
// Inputs above this size go to a container when there is more than one core.
constexpr uint64_t LZ4_CONTAINER_THRESHOLD = 2097151;

// The largest block a block header can describe: its size field has 32 bits.
constexpr uint64_t LZ4_MAX_BLOCK_SIZE = UINT32_MAX;

// One block each; `out` receives the block. False (and `out` empty) on
// failure, also when the block would be larger than LZ4_MAX_BLOCK_SIZE (an
// input of nearly 4 GiB that does not compress). With shrinkToFit false the
// buffer keeps the room it was given, for a caller that compresses block
// after block into one buffer.
bool CompressLZ4(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out);
bool CompressLZ4e(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out, bool shrinkToFit = true);
// The same with the format chosen by `extended` ("LZ4e"), and the largest
// block the caller can store (never more than a header describes).
bool CompressLZ4Block(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out, bool extended,
                      bool shrinkToFit = true, uint64_t maxBlockSize = LZ4_MAX_BLOCK_SIZE);
// One "LZ4 " block, or a container for large inputs on several cores.
bool CompressLZ4Parallel(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out);
// A container of `cores` blocks (0: the physical cores of the machine).
bool CompressLZ4Container(const uint8_t* data, uint64_t size, std::vector<uint8_t>& out, unsigned cores = 0);

// Decodes a block or a container. False (and `out` empty) when the data is
// damaged: a length, offset or count that does not fit, or an output that
// does not reach its stated length.
bool DecompressLZ4(const uint8_t* data, uint64_t length, std::vector<uint8_t>& out);

// The largest block the encoder can write for `size` input bytes.
uint64_t LZ4BlockBound(uint64_t size);
