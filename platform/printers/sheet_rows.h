// The page as a printer lays it on the sheet, read a row at a time as bit
// rows (8 pixels a byte, the leftmost in bit 7) in one or more planes, and
// the packing of colour numbers into such rows.
//
// Drivers spend most of a page here, so it runs many pixels at a time: rows
// are packed 64 pixels a step, and a landscape page is packed as it lies in
// memory and then turned 8 x 8 bits at a time (a page column read directly
// is a cache line a pixel).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/zeroed_memory.h"
#include "platform/printers/printer_driver.h"

// Which pixels of a row get a set bit: those whose colour number, masked,
// differs from a value (or equals it).
struct BitTest {
    enum class When { Differs, Equals };
    std::uint8_t mask = 0xFF;
    std::uint8_t value = 0;
    When when = When::Differs;
};

// Ink where the colour number is not paperColor.
constexpr BitTest inkUnless(std::uint8_t paperColor, std::uint8_t mask = 0xFF)
{
    return {mask, paperColor, BitTest::When::Differs};
}

// Bit `bit` of the colour number: one plane of a colour index.
constexpr BitTest colourBit(int bit)
{
    return {static_cast<std::uint8_t>(1u << bit), 0, BitTest::When::Differs};
}

// Packs count pixels into (count + 7) / 8 bytes, the first pixel in bit 7 of
// the first byte; bits past the row's end are 0.
void packRowBits(const std::uint8_t* colours, int count, BitTest test, std::uint8_t* bits);

// Packs count pixels into planeCount planes at once, plane p taking bit p of
// each colour number, (count + 7) / 8 bytes each, as packRowBits would.
void packRowPlanes(const std::uint8_t* colours, int count, int planeCount, std::uint8_t* const planes[]);

// Eight bit rows of `bytes` bytes turned into the columns a dot-matrix head
// prints, one byte a column with the top row in bit 7: column c goes to
// columns[c * stride]. Only the 8 columns of a byte e of the rows that holds
// a bit in some row are written, and inked[e] (where inked is given) is set
// to 1 for them; the others are left as they were. The columns need room for
// 8 * bytes of them.
void turnRowsToColumns(const std::uint8_t* const rows[8], std::size_t bytes, std::uint8_t* columns,
                       std::size_t stride, std::uint8_t* inked);

// How much of the sheet's width the page uses: up to and including the
// rightmost pixel where test holds (0 where it holds nowhere), with the page
// laid on the sheet as SheetBits lays it.
int usedSheetWidth(const PageRaster& page, bool landscape, BitTest test);

// The rows of the sheet a page is printed on, packed. Portrait, the sheet is
// the page. Landscape, the page is turned a quarter to the left: its top row
// runs up the sheet's left edge, so sheet (x, y) is page (page width - 1 - y, x).
class SheetBits {
public:
    // One plane, a bit set where test holds.
    SheetBits(const PageRaster& page, bool landscape, BitTest test);
    // planeCount planes (1 to 4), plane p taking bit p of the colour number.
    SheetBits(const PageRaster& page, bool landscape, int planeCount);

    int widthPx() const { return landscape_ ? page_.heightPx : page_.widthPx; }
    int heightPx() const { return landscape_ ? page_.widthPx : page_.heightPx; }
    std::size_t rowBytes() const { return (static_cast<std::size_t>(widthPx()) + 7) / 8; }

    // Packs row y of the sheet (0 <= y < heightPx()) into planes[p], rowBytes()
    // bytes each; bits past the row's end are 0. A landscape sheet is turned
    // whole when it is made; its rows are then only copied.
    void row(int y, std::uint8_t* const planes[]);

private:
    void packPageRow(const std::uint8_t* colours, std::uint8_t* const planes[]) const;
    void packPage();
    // Landscape: the page's columns, as many as its packed rows have bits.
    std::size_t turnedRows() const { return 8 * pageRowBytes_; }

    PageRaster page_;
    bool landscape_;
    bool byTest_;
    BitTest test_;
    int planeCount_;
    std::size_t pageRowBytes_;
    // Landscape: the whole sheet turned from the page, plane after plane,
    // each page column as the sheet row it becomes (the sheet's last row
    // first), written only where a bit is set.
    std::unique_ptr<ZeroedMemory> turned_;
};
