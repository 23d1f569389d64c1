#include "platform/printers/sheet_rows.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint64_t LOW_BITS = 0x0101010101010101ULL;
constexpr std::uint64_t LOW_SEVEN_BITS = 0x7F7F7F7F7F7F7F7FULL;

// Eight bytes as one word, the first byte lowest, whatever the machine's order.
std::uint64_t loadWord(const std::uint8_t* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

void storeWord(std::uint8_t* bytes, std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    std::memcpy(bytes, &word, sizeof word);
}

// Bit 0 of each byte of a word, gathered into one byte with the first byte's
// bit in bit 7. The multiply moves bit 8k to bit 63 - k and no two products
// meet, so nothing carries into the top byte.
std::uint8_t gatherLowBits(std::uint64_t word)
{
    return static_cast<std::uint8_t>(((word & LOW_BITS) * 0x8040201008040201ULL) >> 56);
}

// 1 in each byte of the word that is not zero, 0 in the others.
std::uint64_t nonZeroBytes(std::uint64_t word)
{
    return ((word | ((word & LOW_SEVEN_BITS) + LOW_SEVEN_BITS)) >> 7) & LOW_BITS;
}

// Turns an 8 x 8 square of bytes (eight words, byte t of word i the element
// of row i, column t) about its diagonal, in three rounds of swapping ever
// larger sub-squares.
void transposeBytes8x8(std::uint64_t words[8])
{
    const auto swap = [&](int first, int distance, int shift, std::uint64_t keep) {
        const std::uint64_t a = words[first];
        const std::uint64_t b = words[first + distance];
        words[first] = (a & keep) | ((b << shift) & ~keep);
        words[first + distance] = ((a >> shift) & keep) | (b & ~keep);
    };
    for (int i : {0, 2, 4, 6}) {
        swap(i, 1, 8, 0x00FF00FF00FF00FFULL);
    }
    for (int i : {0, 1, 4, 5}) {
        swap(i, 2, 16, 0x0000FFFF0000FFFFULL);
    }
    for (int i : {0, 1, 2, 3}) {
        swap(i, 4, 32, 0x00000000FFFFFFFFULL);
    }
}

// An 8 x 8 bit square as one word, row r in byte r (the first byte lowest),
// turned about its diagonal: column c comes back in byte c. With row 0 in
// the top byte, three rounds swap ever larger sub-squares across the diagonal.
std::uint64_t transposeSquare(std::uint64_t rows)
{
    std::uint64_t x = __builtin_bswap64(rows);
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x ^= t ^ (t << 28);
    return __builtin_bswap64(x);
}

}  // namespace

namespace {

#if defined(__SSE2__)
// Where the machine has SSE2 (every x86-64 does), rows are packed 64 pixels
// at a time with movemask, which puts the first pixel of each byte's 8 in
// its lowest bit; the bits of each byte are then reversed into the
// printers' order, the first pixel in bit 7.
__m128i loadSixteen(const std::uint8_t* colours)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours));
}

std::uint64_t reverseBitsOfBytes(std::uint64_t word)
{
    word = ((word >> 1) & 0x5555555555555555ULL) | ((word & 0x5555555555555555ULL) << 1);
    word = ((word >> 2) & 0x3333333333333333ULL) | ((word & 0x3333333333333333ULL) << 2);
    return ((word >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((word & 0x0F0F0F0F0F0F0F0FULL) << 4);
}
#endif

// A bit where the masked colour number differs from (or equals) a value.
struct TestBits {
    explicit TestBits(BitTest test)
        : mask(test.mask * LOW_BITS), value(test.value * LOW_BITS),
          flip(test.when == BitTest::When::Equals ? 0xFF : 0x00)
#if defined(__SSE2__)
          ,
          maskVector(_mm_set1_epi8(static_cast<char>(test.mask))),
          valueVector(_mm_set1_epi8(static_cast<char>(test.value)))
#endif
    {
    }
    std::uint8_t eight(std::uint64_t word, int) const
    {
        return static_cast<std::uint8_t>(gatherLowBits(nonZeroBytes((word & mask) ^ value)) ^ flip);
    }
#if defined(__SSE2__)
    unsigned sixteen(__m128i pixels, int) const
    {
        const auto equal =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(pixels, maskVector), valueVector)));
        return flip != 0 ? equal : ~equal;
    }
#endif

    std::uint64_t mask;
    std::uint64_t value;
    std::uint8_t flip;
#if defined(__SSE2__)
    __m128i maskVector;
    __m128i valueVector;
#endif
};

// Bit p of the colour number in plane p.
struct ColourBits {
    std::uint8_t eight(std::uint64_t word, int p) const { return gatherLowBits(word >> p); }
#if defined(__SSE2__)
    unsigned sixteen(__m128i pixels, int p) const
    {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_sll_epi16(pixels, _mm_cvtsi32_si128(7 - p))));
    }
#endif
};

// Packs a row into PLANES bit rows: 16 pixels at a time with SSE2, else 64
// at a time, eight bytes gathered into one word before they are stored; the
// rest 8 at a time, and the last few padded.
template <int PLANES, typename Bits>
void packPlanes(const std::uint8_t* colours, int count, std::uint8_t* const planes[], const Bits& bits)
{
    std::uint8_t* out[PLANES];
    for (int p = 0; p < PLANES; ++p) {
        out[p] = planes[p];
    }
    int eight = 0;  // the next byte of the planes
#if defined(__SSE2__)
    for (; eight * 8 + 64 <= count; eight += 8) {
        std::uint64_t words[PLANES] = {};
        for (int k = 0; k < 4; ++k) {
            const __m128i pixels = loadSixteen(colours + static_cast<std::size_t>(eight) * 8 + 16 * k);
            for (int p = 0; p < PLANES; ++p) {
                words[p] |= std::uint64_t{bits.sixteen(pixels, p) & 0xFFFFu} << (16 * k);
            }
        }
        for (int p = 0; p < PLANES; ++p) {
            storeWord(out[p] + eight, reverseBitsOfBytes(words[p]));
        }
    }
#else
    for (; eight * 8 + 64 <= count; eight += 8) {
        std::uint64_t words[PLANES] = {};
        for (int k = 0; k < 8; ++k) {
            const std::uint64_t word = loadWord(colours + static_cast<std::size_t>(eight + k) * 8);
            for (int p = 0; p < PLANES; ++p) {
                words[p] |= std::uint64_t{bits.eight(word, p)} << (8 * k);
            }
        }
        for (int p = 0; p < PLANES; ++p) {
            storeWord(out[p] + eight, words[p]);
        }
    }
#endif
    for (; eight < count / 8; ++eight) {
        const std::uint64_t word = loadWord(colours + static_cast<std::size_t>(eight) * 8);
        for (int p = 0; p < PLANES; ++p) {
            out[p][eight] = bits.eight(word, p);
        }
    }
    if (const int rest = count % 8; rest != 0) {
        std::uint8_t last[8] = {};
        std::memcpy(last, colours + static_cast<std::size_t>(count - rest), static_cast<std::size_t>(rest));
        const std::uint64_t word = loadWord(last);
        for (int p = 0; p < PLANES; ++p) {
            // Bits past the row's end are 0.
            out[p][count / 8] = static_cast<std::uint8_t>(bits.eight(word, p) & (0xFF00 >> rest));
        }
    }
}

}  // namespace

void packRowBits(const std::uint8_t* colours, int count, BitTest test, std::uint8_t* bits)
{
    std::uint8_t* const planes[1] = {bits};
    packPlanes<1>(colours, count, planes, TestBits(test));
}

void packRowPlanes(const std::uint8_t* colours, int count, int planeCount, std::uint8_t* const planes[])
{
    switch (planeCount) {
    case 1: packPlanes<1>(colours, count, planes, ColourBits{}); break;
    case 2: packPlanes<2>(colours, count, planes, ColourBits{}); break;
    case 3: packPlanes<3>(colours, count, planes, ColourBits{}); break;
    case 4: packPlanes<4>(colours, count, planes, ColourBits{}); break;
    default: assert(false && "packRowPlanes: 1 to 4 planes");
    }
}

// Mostly the rows are blank: 64 columns are looked at in one go, and only
// the squares holding a bit are turned and stored.
void turnRowsToColumns(const std::uint8_t* const rows[8], std::size_t bytes, std::uint8_t* columns,
                       std::size_t stride, std::uint8_t* inked)
{
    const auto put = [&](std::size_t eight, std::uint64_t square) {
        const std::uint64_t turned = transposeSquare(square);
        std::uint8_t* column = columns + eight * 8 * stride;
        for (std::size_t c = 0; c < 8; ++c) {
            column[c * stride] = static_cast<std::uint8_t>(turned >> (8 * c));
        }
        if (inked != nullptr) {
            inked[eight] = 1;
        }
    };
    std::size_t eight = 0;
    for (; eight + 8 <= bytes; eight += 8) {
        std::uint64_t words[8];
        std::uint64_t any = 0;
        for (std::size_t r = 0; r < 8; ++r) {
            words[r] = loadWord(rows[r] + eight);
            any |= words[r];
        }
        if (any == 0) {
            continue;
        }
        transposeBytes8x8(words);  // word t: the square of byte eight + t
        for (std::size_t t = 0; t < 8; ++t) {
            if (words[t] != 0) {
                put(eight + t, words[t]);
            }
        }
    }
    for (; eight < bytes; ++eight) {
        std::uint64_t square = 0;
        for (std::size_t r = 0; r < 8; ++r) {
            square |= std::uint64_t{rows[r][eight]} << (8 * r);
        }
        if (square != 0) {
            put(eight, square);
        }
    }
}

namespace {

// Whether test holds for any of count pixels, eight at a time.
bool holdsAnywhere(const std::uint8_t* colours, std::size_t count, BitTest test)
{
    const std::uint64_t mask = test.mask * LOW_BITS;
    const std::uint64_t value = test.value * LOW_BITS;
    const bool differs = test.when == BitTest::When::Differs;
    std::size_t i = 0;
    if (differs) {
        for (; i + 8 <= count; i += 8) {
            if (((loadWord(colours + i) & mask) ^ value) != 0) {
                return true;
            }
        }
    }
    for (; i < count; ++i) {
        if (((colours[i] & test.mask) != test.value) == differs) {
            return true;
        }
    }
    return false;
}

}  // namespace

int usedSheetWidth(const PageRaster& page, bool landscape, BitTest test)
{
    const auto width = static_cast<std::size_t>(page.widthPx);
    const auto pageRow = [&](int y) { return page.pixels + static_cast<std::size_t>(y) * width; };
    if (landscape) {
        // Sheet column x is page row x: the lowest page row with a pixel.
        for (int y = page.heightPx - 1; y >= 0; --y) {
            if (holdsAnywhere(pageRow(y), width, test)) {
                return y + 1;
            }
        }
        return 0;
    }
    // Each row is searched only to the right of the widest row found so far.
    std::size_t used = 0;
    for (int y = 0; y < page.heightPx && used < width; ++y) {
        const std::uint8_t* row = pageRow(y);
        std::size_t end = width;
        constexpr std::size_t STEP = 64;
        while (end > used) {
            const std::size_t start = end - std::min(STEP, end - used);
            if (holdsAnywhere(row + start, end - start, test)) {
                while (!holdsAnywhere(row + end - 1, 1, test)) {
                    --end;
                }
                used = end;
                break;
            }
            end = start;
        }
    }
    return static_cast<int>(used);
}

SheetBits::SheetBits(const PageRaster& page, bool landscape, BitTest test)
    : page_(page), landscape_(landscape), byTest_(true), test_(test), planeCount_(1),
      pageRowBytes_((static_cast<std::size_t>(page.widthPx) + 7) / 8)
{
    if (landscape_) {
        packPage();
    }
}

SheetBits::SheetBits(const PageRaster& page, bool landscape, int planeCount)
    : page_(page), landscape_(landscape), byTest_(false), planeCount_(planeCount),
      pageRowBytes_((static_cast<std::size_t>(page.widthPx) + 7) / 8)
{
    assert(planeCount >= 1 && planeCount <= 4 && "SheetBits: 1 to 4 planes");
    if (landscape_) {
        packPage();
    }
}

void SheetBits::packPageRow(const std::uint8_t* colours, std::uint8_t* const planes[]) const
{
    if (byTest_) {
        packRowBits(colours, page_.widthPx, test_, planes[0]);
    } else {
        packRowPlanes(colours, page_.widthPx, planeCount_, planes);
    }
}

// Page rows are packed 8 at a time and turned 8 x 8 bits at a time straight
// into the sheet rows they cross; squares with no bit are left as the
// zeroed memory holds them.
void SheetBits::packPage()
{
    const auto height = static_cast<std::size_t>(page_.heightPx);
    const auto planeCount = static_cast<std::size_t>(planeCount_);
    const std::size_t bytes = rowBytes();
    turned_ = std::make_unique<ZeroedMemory>(planeCount * turnedRows() * bytes);
    // 8 page rows, plane after plane.
    std::vector<std::uint8_t> eightRows(8 * planeCount * pageRowBytes_, 0);
    const auto packed = [&](std::size_t p, std::size_t r) {
        return eightRows.data() + (p * 8 + r) * pageRowBytes_;
    };
    for (std::size_t top = 0; top < height; top += 8) {
        const std::size_t rows = std::min<std::size_t>(8, height - top);
        for (std::size_t r = 0; r < 8; ++r) {
            std::uint8_t* planes[4];
            for (std::size_t p = 0; p < planeCount; ++p) {
                planes[p] = packed(p, r);
            }
            if (r < rows) {
                packPageRow(page_.pixels + (top + r) * static_cast<std::size_t>(page_.widthPx), planes);
            } else {
                for (std::size_t p = 0; p < planeCount; ++p) {
                    std::memset(planes[p], 0, pageRowBytes_);  // rows past the page: no bits
                }
            }
        }
        for (std::size_t p = 0; p < planeCount; ++p) {
            const std::uint8_t* eight[8];
            for (std::size_t r = 0; r < 8; ++r) {
                eight[r] = packed(p, r);
            }
            turnRowsToColumns(eight, pageRowBytes_, turned_->data() + p * turnedRows() * bytes + top / 8, bytes,
                              nullptr);
        }
    }
}

void SheetBits::row(int y, std::uint8_t* const planes[])
{
    assert(y >= 0 && y < heightPx() && "SheetBits::row: row outside the sheet");
    if (!landscape_) {
        packPageRow(page_.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(page_.widthPx), planes);
        return;
    }
    const auto column = static_cast<std::size_t>(page_.widthPx - 1 - y);  // the page column this sheet row is
    const std::size_t bytes = rowBytes();
    for (int p = 0; p < planeCount_; ++p) {
        std::memcpy(planes[p], turned_->data() + (static_cast<std::size_t>(p) * turnedRows() + column) * bytes, bytes);
    }
}
