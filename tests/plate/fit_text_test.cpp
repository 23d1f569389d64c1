#include "plate/fit_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"
#include "platform/printers/printer_driver.h"
#include "tests/support/scripted_pc.h"
#include "tests/support/scoped_printer_drivers.h"
#include "toolkit/screen.h"

namespace {

// A printer page whose pixels are not square, so that the aspect correction
// shows: 8000:10000 means a pixel is 0.8 as wide as it is high.
constexpr const char* NARROW_PIXEL_PAGE = "FITPAGE";
constexpr int PAGE_XASP = 8000;
constexpr int PAGE_YASP = 10000;

class NarrowPixelPrinter final : public PrinterDriver {
public:
    int open(int, PageFormat& format) override
    {
        format = PageFormat{2000, 1500, PAGE_XASP, PAGE_YASP, 255, 0xFF};
        return grOk;
    }
    ports::PageResult printPage(const PageRaster&) override { return {}; }
};

std::unique_ptr<PrinterDriver> makeNarrowPixelPrinter()
{
    return std::make_unique<NarrowPixelPrinter>();
}

struct UserSize {
    int multX, divX, multY, divY;
    bool operator==(const UserSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const UserSize& size)
{
    return out << size.multX << "/" << size.divX << " x " << size.multY << "/" << size.divY;
}

class FitTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicsScreen.InitGraphics();
        ASSERT_GE(registerbgifont(&triplex_font), 0);
        ASSERT_GE(registerbgifont(&small_font), 0);
    }
    void openNarrowPixelPage()
    {
        narrowPixelPrinter_.emplace(NARROW_PIXEL_PAGE, &makeNarrowPixelPrinter);
        int driver = installuserdriver(NARROW_PIXEL_PAGE, nullptr);
        int mode = 0;
        initgraph(&driver, &mode, "");
        ASSERT_EQ(graphresult(), grOk);
        int xasp = 0, yasp = 0;
        getaspectratio(&xasp, &yasp);
        ASSERT_EQ(xasp, PAGE_XASP);
        ASSERT_EQ(yasp, PAGE_YASP);
    }

    UserSize userSize() const
    {
        return {pc_.graphics.userMultX, pc_.graphics.userDivX, pc_.graphics.userMultY, pc_.graphics.userDivY};
    }

    // The font's own height (textheight of "H" at 1:1 user scaling).
    static int naturalHeight(int font)
    {
        settextstyle(font, HORIZ_DIR, 0);
        setusercharsize(1, 1, 1, 1);
        return textheight("H");
    }

    ScriptedPc pc_;
    std::optional<ScopedPrinterDriver> narrowPixelPrinter_;
};

TEST_F(FitTextTest, TheFontsOwnHeightOnASquarePixelDeviceGivesOneToOne)
{
    for (int font : {TRIPLEX_FONT, SMALL_FONT, BOLD_FONT}) {
        SCOPED_TRACE(font);
        const int h = naturalHeight(font);
        ASSERT_GT(h, 0);
        settextstyle(font, HORIZ_DIR, 7);
        setusercharsize(3, 7, 5, 9);  // stale sizes must not survive
        FitText(static_cast<std::int16_t>(h), 600, "H");
        EXPECT_EQ(userSize(), (UserSize{100, 100, 100, 100}));
        EXPECT_EQ(textheight("H"), h);
    }
}

TEST_F(FitTextTest, KeepsFontDirectionAndJustificationAndLeavesUserScaling)
{
    settextstyle(BOLD_FONT, VERT_DIR, 7);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    FitText(100, 400, "AB");
    textsettingstype settings{};
    gettextsettings(&settings);
    EXPECT_EQ(settings.font, BOLD_FONT);
    EXPECT_EQ(settings.direction, VERT_DIR);
    EXPECT_EQ(settings.charsize, 0);
    EXPECT_EQ(settings.horiz, RIGHT_TEXT);
    EXPECT_EQ(settings.vert, TOP_TEXT);
}

TEST_F(FitTextTest, NarrowPixelsWidenHorizontalTextAndNarrowVerticalText)
{
    openNarrowPixelPage();
    const int h = naturalHeight(TRIPLEX_FONT);
    // Twice the font's height gives ysize 200; the ratio is 10000/8000 = 1.25
    // along horizontal text and 0.8 for vertical text.
    struct Case {
        int direction;
        UserSize expected;
    } cases[] = {
        {HORIZ_DIR, {250, 100, 200, 100}},
        {VERT_DIR, {160, 100, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        settextstyle(TRIPLEX_FONT, c.direction, 1);
        FitText(static_cast<std::int16_t>(2 * h), 30000, "Plate");
        EXPECT_EQ(userSize(), c.expected);
    }
}

TEST_F(FitTextTest, SizesAreTruncatedNotRounded)
{
    // On square pixels, one pixel more than the font's height: the exact
    // ysize is 100 + 100/h, a fraction, and is cut to its whole part.
    const int h = naturalHeight(TRIPLEX_FONT);
    ASSERT_NE(100 % h, 0) << "pick a font whose height does not divide 100";
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
    FitText(static_cast<std::int16_t>(h + 1), 30000, "H");
    const int ysize = (h + 1) * 100 / h;
    EXPECT_EQ(userSize(), (UserSize{ysize, 100, ysize, 100}));

    // On narrow pixels, one and a half font heights: ysize 150 exactly, and
    // 1.25 x 150 = 187.5 is cut to 187.
    openNarrowPixelPage();
    ASSERT_EQ(naturalHeight(TRIPLEX_FONT) % 2, 0) << "pick a font of even height";
    FitText(static_cast<std::int16_t>(naturalHeight(TRIPLEX_FONT) * 3 / 2), 30000, "H");
    EXPECT_EQ(userSize(), (UserSize{187, 100, 150, 100}));
}

TEST_F(FitTextTest, AWideTextIsNarrowedToTheLimitAndKeepsItsHeight)
{
    settextstyle(BOLD_FONT, HORIZ_DIR, 7);
    FitText(177, 544, "W");
    const UserSize unnarrowed = userSize();
    const int height = textheight("H");

    settextstyle(BOLD_FONT, HORIZ_DIR, 7);
    FitText(177, 544, "WWWWWWWWWW");
    const UserSize narrowed = userSize();
    EXPECT_EQ(narrowed.multY, unnarrowed.multY) << "the height is never reduced";
    EXPECT_EQ(textheight("H"), height);
    EXPECT_LT(narrowed.multX, unnarrowed.multX);
    const int width = textwidth("WWWWWWWWWW");
    EXPECT_LE(width, 544);
    EXPECT_GE(width, 544 - 10) << "narrowed in proportion, not further";
}

TEST_F(FitTextTest, TextsThatFitAndTheEmptyTextAreNeverNarrowed)
{
    const int h = naturalHeight(BOLD_FONT);
    for (const char* text : {"", "I"}) {
        SCOPED_TRACE(text);
        settextstyle(BOLD_FONT, HORIZ_DIR, 1);
        // A width limit of 0: only a text that measures more than 0 is narrowed.
        FitText(static_cast<std::int16_t>(h), text[0] == '\0' ? 0 : 600, text);
        EXPECT_EQ(userSize(), (UserSize{100, 100, 100, 100}));
    }
    // A text exactly as wide as the limit fits.
    const int width = textwidth("Plate");
    FitText(static_cast<std::int16_t>(h), static_cast<std::int16_t>(width), "Plate");
    EXPECT_EQ(userSize(), (UserSize{100, 100, 100, 100}));
}

}  // namespace
