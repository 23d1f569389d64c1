// The PCL raster compressions (ESC*b#M) the PCL drivers send, besides TIFF
// PackBits (method 2, platform/base/run_length.h). Each appends the code of
// one plane of one row to out.
//
// Methods 3 and 9 send a row as its changes from the seed row: the plane's
// previous row, zero at the start of the raster and after a move down with
// ESC*b#Y. Both count their offsets from the byte after the previous change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Method 1 (run-length): pairs (n - 1, byte) for n = 1..256 repeats.
void encodeRunPairs(const std::uint8_t* row, std::size_t count, std::vector<std::uint8_t>& out);

// Method 3 (delta row): for each stretch of 1..8 changed bytes, a command
// byte (count - 1) << 5 | offset, offset 31 followed by the rest of the
// offset in bytes that go on while they are 255, then the bytes.
void encodeDeltaRow(const std::uint8_t* row, const std::uint8_t* seed, std::size_t count,
                    std::vector<std::uint8_t>& out);

// Method 9 (compressed replacement delta row): each change is either
// literal (command bit 7 clear: offset in bits 6..3, count - 1 in bits 2..0,
// then the bytes) or one byte repeated (bit 7 set: offset in bits 6..5,
// count - 2 in bits 4..0, then the byte). A field at its largest value is
// followed by more of it in bytes that go on while they are 255, offset
// bytes first.
void encodeCompressedDelta(const std::uint8_t* row, const std::uint8_t* seed, std::size_t count,
                           std::vector<std::uint8_t>& out);
