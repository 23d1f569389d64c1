// Draws every font at every size and every fill pattern onto a tall page and
// writes it as a PNG, so that a person can look at them.
//
//   font_sheet [OUT.png]     (default: font_sheet.png)
#include <cstdio>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/base/video.h"
#include "platform/export/picture_export.h"

namespace {

// The sheet is drawn on a page device of its own, 1280 pixels wide.
class SheetPage final : public PrinterDriver {
public:
    // Reports a fixed page of 1280 x 2700 pixels in 16 colours (colours 0 to 15, mask 0x0F) and
    // ignores its first argument. Returning grOk lets initgraph accept this driver.
    int open(int, PageFormat& format) override
    {
        format.widthPx = 1280;
        format.heightPx = 2700;
        format.maxColor = 15;
        format.colorMask = 0x0F;
        return grOk;
    }
    // Receives the finished raster and writes it as a PNG in the VGA palette. It records the
    // outcome in the shared written flag, which main reads after closegraph. A failed write is
    // reported as Failed with WriteFailed.
    ports::PageResult printPage(const PageRaster& page) override
    {
        written = writePngFile(path, {page.pixels, page.widthPx, page.heightPx, VGA_PALETTE});
        return {written ? ports::PageOutcome::Printed : ports::PageOutcome::Failed,
                written ? ports::SinkError::None : ports::SinkError::WriteFailed, path};
    }
    // The factory builds each SheetPage with no arguments, so the output path and the result are
    // statics. main sets path before the driver is installed and reads written after the graph is
    // closed.
    static inline std::string path;
    static inline bool written = false;
};

}  // namespace

int main(int argc, char** argv)
{
    SheetPage::path = argc > 1 ? argv[1] : "font_sheet.png";
    addPrinterDriver("FONTSHEET", [] { return std::unique_ptr<PrinterDriver>(new SheetPage); });
    // The small and triplex stroke fonts must be registered before their styles are selected. If
    // either fails, the program exits with 1 and prints nothing.
    if (registerbgifont(&small_font) < 0 || registerbgifont(&triplex_font) < 0) {
        return 1;
    }
    // The driver number from installuserdriver goes to initgraph, which leaves a negative value in
    // driver when the page cannot be opened.
    int driver = installuserdriver("FONTSHEET", nullptr);
    int mode = 0;
    initgraph(&driver, &mode, "");
    if (driver < 0) {
        std::fprintf(stderr, "font_sheet: cannot open the page (%d)\n", driver);
        return 1;
    }
    setbkcolor(BLUE);
    cleardevice();

    // y is the top of the next section and grows downwards through the whole sheet.
    int y = 10;
    // Fill patterns, each in a bar with its number.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(WHITE);
    // Each pattern gets a column 96 pixels apart, holding an 88-pixel bar. For pattern 3, x is 298
    // and the bar spans 298 to 386, with its number printed 12 pixels above the bar.
    for (int pattern = EMPTY_FILL; pattern <= USER_FILL; ++pattern) {
        // USER_FILL takes its eight rows from setfillpattern rather than from setfillstyle.
        if (pattern == USER_FILL) {
            const char checker[8] = {char(0xF0), char(0xF0), char(0xF0), char(0xF0), 0x0F, 0x0F, 0x0F, 0x0F};
            setfillpattern(checker, YELLOW);
        } else {
            setfillstyle(pattern, YELLOW);
        }
        const int x = 10 + pattern * 96;
        bar(x, y + 12, x + 88, y + 60);
        rectangle(x, y + 12, x + 88, y + 60);
        char label[8];
        std::snprintf(label, sizeof label, "%d", pattern);
        outtextxy(x, y, label);
    }
    // 80 pixels clears the bars, which end 60 below y, and leaves a gap.
    y += 80;

    const char* sample = "Tagsmith 1993 ABCXYZ abcxyz 0123456789 .,;:!?";
    const struct {
        int font;
        const char* name;
    } fonts[] = {{DEFAULT_FONT, "DEFAULT"}, {TRIPLEX_FONT, "TRIPLEX"}, {SMALL_FONT, "SMALL"}, {BOLD_FONT, "BOLD"}};
    // Each font is shown at sizes 1 to 10. The break leaves only the size loop, so once a line
    // would pass row 2400 the rest of that font is skipped and the next font is still tried.
    for (const auto& font : fonts) {
        for (int size = 1; size <= 10; ++size) {
            settextstyle(font.font, HORIZ_DIR, size);
            // The height is measured in the sample's own style, so the style is set again after
            // the label, which is always in the default font at size 1.
            const int height = textheight("H");
            if (y + height + 20 > 2400) {
                break;
            }
            setcolor(LIGHTGRAY);
            settextjustify(LEFT_TEXT, TOP_TEXT);
            char label[64];
            std::snprintf(label, sizeof label, "%s %d", font.name, size);
            settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
            outtextxy(10, y, label);
            settextstyle(font.font, HORIZ_DIR, size);
            setcolor(WHITE);
            outtextxy(110, y, sample);
            // The text box as the library reports it.
            setcolor(LIGHTRED);
            // The red box comes from textwidth and textheight, so any gap between the drawn glyphs
            // and the reported metrics shows on the sheet.
            rectangle(110, y, 110 + textwidth(sample) - 1, y + height - 1);
            // For example, the default font at size 2 is 16 pixels high, so y advances by 30.
            y += height + 14;
        }
        y += 10;
    }
    // Vertical text and the nine justifications, each around a cross at its point.
    const int justY = y + 60;
    for (int font : {DEFAULT_FONT, TRIPLEX_FONT, BOLD_FONT}) {
        // The three fonts get columns starting at x 40, 440 and 840.
        const int x0 = 40 + (font == DEFAULT_FONT ? 0 : font == TRIPLEX_FONT ? 1 : 2) * 400;
        for (int horiz = LEFT_TEXT; horiz <= RIGHT_TEXT; ++horiz) {
            for (int vert = BOTTOM_TEXT; vert <= TOP_TEXT; ++vert) {
                const int px = x0 + 40 + horiz * 110;
                // Higher vert values go higher on the page. With BOTTOM_TEXT through TOP_TEXT as 0
                // to 2, the TOP_TEXT row sits at justY + 20 and the BOTTOM_TEXT row at justY +
                // 140.
                const int py = justY + 20 + (2 - vert) * 60;
                setcolor(LIGHTRED);
                line(px - 4, py, px + 4, py);
                line(px, py - 4, px, py + 4);
                settextstyle(font, HORIZ_DIR, font == BOLD_FONT ? 1 : font == TRIPLEX_FONT ? 2 : 1);
                settextjustify(horiz, vert);
                setcolor(WHITE);
                outtextxy(px, py, "Hg");
            }
        }
        // The vertical "Up" stands to the right of each grid, its baseline at justY + 180.
        settextstyle(font, VERT_DIR, font == DEFAULT_FONT ? 2 : 3);
        settextjustify(LEFT_TEXT, BOTTOM_TEXT);
        setcolor(LIGHTGREEN);
        outtextxy(x0 + 350, justY + 180, "Up");
    }
    // Restores top-left justification; otherwise the bottom-left justification set for the
    // vertical text would shift the character table.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    y = justY + 200;

    // All 256 characters of the 8 x 8 font.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    setcolor(YELLOW);
    for (int row = 0; row < 8; ++row) {
        char line[33];
        for (int i = 0; i < 32; ++i) {
            const int code = row * 32 + i;
            // Code 0 is drawn as a space because a 0 byte would end row 0's string before it
            // starts. Rows are 18 pixels apart, which fits 16-pixel glyphs at size 2.
            line[i] = static_cast<char>(code == 0 ? ' ' : code);
        }
        line[32] = 0;
        outtextxy(10, y + row * 18, line);
    }
    // The page is delivered through printPage while the graph is closed, so written can only be
    // checked afterwards.
    closegraph();
    if (!SheetPage::written) {
        std::fprintf(stderr, "font_sheet: cannot write %s\n", SheetPage::path.c_str());
        return 1;
    }
    std::printf("wrote %s\n", SheetPage::path.c_str());
    return 0;
}
