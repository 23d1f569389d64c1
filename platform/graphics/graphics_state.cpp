// Driver table, opening and closing devices, and the settings of the graphics
// state.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>

#include "platform/graphics/graphics_context.h"
#include "platform/base/file_start.h"
#include "platform/base/resources.h"
#include "platform/base/zeroed_memory.h"
#include "platform/pc/pc.h"

// registerbgidriver accepts only the address of this object, so registering it is what lets
// initgraph open the VGA screen. Another object holding the same name and number is refused.
const BuiltinDriver EGAVGA_driver{"EGAVGA", VGA};

// initgraph passes any negative value from a printer driver's open straight into result and
// *graphdriver through failInit. This assertion pins the two values the drivers share with the
// library.
static_assert(PAGE_OPENED == grOk && PAGE_INVALID_MODE == grInvalidMode,
              "printer drivers answer open with the library's own codes");

namespace gfx {
namespace {

// Built on first call as a function-local static. graphicsContext falls back to it whenever no
// ScopedGraphicsContext is active.
GraphicsContext& defaultContext()
{
    static GraphicsContext context;
    return context;
}

// Target of the innermost live ScopedGraphicsContext, or null. Each scope saves the previous value
// and restores it when destroyed, so scopes must end in reverse order of construction.
GraphicsContext* current = nullptr;

// The 640 x 480 VGA screen: draws straight into the adapter's picture memory.
class ScreenDevice final : public Device {
public:
    // pixels points into the adapter's own frame, so every plot lands on the screen at once. The
    // device keeps a reference to the adapter, which must outlive it.
    explicit ScreenDevice(VideoAdapter& video) : video_(video)
    {
        widthPx = VideoAdapter::WIDTH_PX;
        heightPx = VideoAdapter::HEIGHT_PX;
        maxColor = 15;
        colorMask = 0x0F;
        pixels = video.frame();
        isScreen = true;
    }

    void changed() override { video_.dirty = true; }

private:
    VideoAdapter& video_;
};

// A printer page: a raster of the size the driver asked for, handed to the
// driver when the page is closed.
class PageDevice final : public Device {
public:
    // The raster holds widthPx * heightPx bytes, one colour per byte. The paper colour is masked
    // first: paperColor 0x1F with colorMask 0x0F fills with 15, while a masked value of 0 skips
    // the memset.
    PageDevice(std::unique_ptr<PrinterDriver> driver, const PageFormat& format)
        : driver_(std::move(driver)),
          raster_(static_cast<std::size_t>(format.widthPx) * static_cast<std::size_t>(format.heightPx))
    {
        if (const std::uint8_t paper = format.paperColor & format.colorMask; paper != 0) {
            std::memset(raster_.data(), paper,
                        static_cast<std::size_t>(format.widthPx) * static_cast<std::size_t>(format.heightPx));
        }
        widthPx = format.widthPx;
        heightPx = format.heightPx;
        xasp = format.xasp;
        yasp = format.yasp;
        maxColor = format.maxColor;
        colorMask = format.colorMask;
        pixels = raster_.data();
    }

    // closegraph calls this before destroying the device, while the raster is still alive. The
    // outcome goes to the active context's lastPage, where lastPageResult reads it.
    void finish() override
    {
        // No exception leaves a page: a driver that throws has failed it.
        try {
            graphicsContext().lastPage = driver_->printPage(PageRaster{raster_.data(), widthPx, heightPx});
        } catch (...) {
            graphicsContext().lastPage = {ports::PageOutcome::Failed, ports::SinkError::WriteFailed, {}};
        }
    }

private:
    // The page owns its driver, so the driver lives exactly as long as the open page.
    std::unique_ptr<PrinterDriver> driver_;
    ZeroedMemory raster_;
};

// Font file names of the stroked fonts 1..10.
constexpr const char* FONT_FILE_NAMES[11] = {
    "", "TRIP", "LITT", "SANS", "GOTH", "SCRI", "SIMP", "TSCR", "LCOM", "EURO", "BOLD",
};

// Exact, case-sensitive match against entries 1..10. Entry 0 is never compared. An unknown name
// gives -1, which registerbgifont turns into grInvalidFont.
int fontNumberForName(const char* name)
{
    for (int number = 1; number <= 10; ++number) {
        if (std::string_view(name) == FONT_FILE_NAMES[number]) {
            return number;
        }
    }
    return -1;
}

// Case-insensitive comparison of single bytes that first requires equal lengths. For example,
// "abc" matches "ABC", but "abc" never matches "abcd".
bool sameDriverName(const std::string& a, const char* b)
{
    const std::size_t length = std::char_traits<char>::length(b);
    if (a.size() != length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Page sizes beyond this are refused (about 40 000 x 40 000 pixels).
constexpr long long MAX_PAGE_PIXELS = 1LL << 31;

// Refuses non-positive or oversized sides, a non-positive aspect or fewer than two colours.
// initgraph checks this before allocating the raster, so a bad driver format costs no memory.
bool validPageFormat(const PageFormat& format)
{
    return format.widthPx > 0 && format.heightPx > 0 && format.widthPx <= 32768 && format.heightPx <= 32768 &&
           static_cast<long long>(format.widthPx) * format.heightPx <= MAX_PAGE_PIXELS && format.xasp > 0 &&
           format.yasp > 0 && format.maxColor >= 1;
}

// The failure code goes to both graphresult and the caller's driver variable, so a caller that
// only inspects *graphdriver also sees the negative code.
void failInit(GraphicsContext& context, int* graphdriver, int code)
{
    context.result = code;
    if (graphdriver != nullptr) {
        *graphdriver = code;
    }
}

}  // namespace

GraphicsContext::GraphicsContext() = default;
GraphicsContext::~GraphicsContext() = default;

// Every public function resolves its state through here, so all settings, fonts and the open
// device follow the active scope.
GraphicsContext& graphicsContext()
{
    return current != nullptr ? *current : defaultContext();
}

// Makes the given context current until this object is destroyed. The previous one, possibly null,
// is restored afterwards.
ScopedGraphicsContext::ScopedGraphicsContext(GraphicsContext& context) : previous_(current)
{
    current = &context;
}

ScopedGraphicsContext::~ScopedGraphicsContext()
{
    current = previous_;
}

// Bit patterns of the standard fills; a set bit paints the fill colour, a clear
// bit the background colour.
const std::array<std::array<std::uint8_t, 8>, 12> FILL_PATTERNS = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINE_FILL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // SLASH_FILL
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // BKSLASH_FILL
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // LTBKSLASH_FILL
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSE_DOT_FILL
}};

// Patterns repeat every 8 device rows. deviceY & 7 also maps negative rows into 0..7 (-1 gives 7),
// so the pattern stays continuous across y = 0.
std::uint8_t fillPatternRow(const GraphicsContext& context, int deviceY)
{
    const int row = deviceY & 7;
    if (context.fillPattern == USER_FILL) {
        return context.userFillPattern[static_cast<std::size_t>(row)];
    }
    return FILL_PATTERNS[static_cast<std::size_t>(context.fillPattern)][static_cast<std::size_t>(row)];
}

// A font of 95 glyphs, each of the 999 points a record holds, fills under
// 200 KB; the fonts that come with the program hold a few.
constexpr std::size_t MAX_FONT_FILE_BYTES = 1024 * 1024;

// Loads a stroked font from its font file on first use. False when the file is
// missing or unreadable; the result code says which.
bool ensureFontLoaded(GraphicsContext& context, int font)
{
    // Each font is loaded once per context. A successful load or a registerbgifont call fills the
    // slot, and later calls return at once without touching the file.
    if (context.fonts[static_cast<std::size_t>(font)].has_value()) {
        return true;
    }
    // The file name is the table entry with ".CHR" appended, found through findDataFile. A missing
    // file gives grFontNotFound.
    const auto path = findDataFile(std::string(FONT_FILE_NAMES[font]) + ".CHR");
    if (!path) {
        context.result = grFontNotFound;
        return false;
    }
    // One byte more than a font may hold tells a file that is too large.
    const std::optional<std::string> contents = readFileStart(*path, MAX_FONT_FILE_BYTES + 1);
    // An unreadable file is reported with the same code as a missing one.
    if (!contents) {
        context.result = grFontNotFound;
        return false;
    }
    // A file that reaches the one-byte-over limit is never parsed. It is treated like a parse
    // failure: reported as damaged and answered with grInvalidFont.
    auto parsed = contents->size() <= MAX_FONT_FILE_BYTES ? StrokeFont::parse(*contents) : std::nullopt;
    if (!parsed) {
        reportDamagedDataFile(*path);
        context.result = grInvalidFont;
        return false;
    }
    // On any failure the slot stays empty, so the next settextstyle for this font tries the file
    // again.
    context.fonts[static_cast<std::size_t>(font)] = std::move(*parsed);
    return true;
}

}  // namespace gfx

using gfx::GraphicsContext;
using gfx::graphicsContext;

// ---------------------------------------------------------------------------
// Registration and the driver table

int registerbgidriver(const BuiltinDriver* driver)
{
    // The comparison is by address, not by name. On success the driver's number (VGA) is returned.
    GraphicsContext& context = graphicsContext();
    if (driver != &EGAVGA_driver) {
        context.result = grInvalidDriver;
        return grInvalidDriver;
    }
    // initgraph's VGA branch checks this flag. Without it, opening the screen fails with
    // grFileNotFound.
    context.displayDriverRegistered = true;
    return driver->driverNumber;
}

// The font must carry one of the ten font file names and parse. It replaces whatever that slot
// held, so ensureFontLoaded never reads the file for that font afterwards.
int registerbgifont(const BuiltinFont* font)
{
    GraphicsContext& context = graphicsContext();
    if (font == nullptr || font->name == nullptr || font->data == nullptr) {
        context.result = grInvalidFont;
        return grInvalidFont;
    }
    const int number = gfx::fontNumberForName(font->name);
    auto parsed = StrokeFont::parse(std::string_view(font->data, font->size));
    if (number < 0 || !parsed) {
        context.result = grInvalidFont;
        return grInvalidFont;
    }
    context.fonts[static_cast<std::size_t>(number)] = std::move(*parsed);
    return number;
}

// detect is ignored. Installing a name already present, in any letter case, returns its existing
// number without error. For example, the third distinct name gets FIRST_USER_DRIVER + 2.
int installuserdriver(const char* name, int (*detect)(void))
{
    (void)detect;
    GraphicsContext& context = graphicsContext();
    if (name == nullptr || *name == '\0') {
        context.result = grError;
        return grError;
    }
    for (std::size_t i = 0; i < context.userDrivers.size(); ++i) {
        if (gfx::sameDriverName(context.userDrivers[i].name, name)) {
            return FIRST_USER_DRIVER + static_cast<int>(i);
        }
    }
    // Once all USER_DRIVER_SLOTS are used, a new name is refused with grError while known names
    // still resolve.
    if (context.userDrivers.size() >= static_cast<std::size_t>(USER_DRIVER_SLOTS)) {
        context.result = grError;
        return grError;
    }
    // The name is copied into the entry's string, so the caller's buffer need not outlive the
    // call.
    context.userDrivers.push_back({name});
    return FIRST_USER_DRIVER + static_cast<int>(context.userDrivers.size()) - 1;
}

// ---------------------------------------------------------------------------
// Opening and closing

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver)
{
    (void)pathtodriver;  // drivers and the built-in fonts never come from disk
    // A bad pointer sets grError without touching either variable, since there is nowhere to
    // report the code.
    GraphicsContext& context = graphicsContext();
    if (graphdriver == nullptr || graphmode == nullptr) {
        context.result = grError;
        return;
    }
    // An open device is closed first. That prints any pending page and restores the video mode
    // before the new device is opened.
    if (context.device) {
        closegraph();
    }
    int driver = *graphdriver;
    // Detection always chooses the VGA screen in VGAHI and writes both choices back to the caller.
    if (driver == DETECT) {
        driver = VGA;
        *graphdriver = VGA;
        *graphmode = VGAHI;
    }

    if (driver == VGA) {
        if (!context.displayDriverRegistered) {
            gfx::failInit(context, graphdriver, grFileNotFound);
            return;
        }
        if (*graphmode != VGAHI) {
            gfx::failInit(context, graphdriver, grInvalidMode);
            return;
        }
        VideoAdapter& video = pc::machine().video();
        // The mode is saved before switching so closegraph can restore it. While the guard is
        // held, nothing is saved and closegraph restores nothing.
        if (context.videoModeGuard != VIDEO_MODE_HELD) {
            context.savedVideoMode = video.mode();
        }
        video.setMode(VIDEO_MODE_VGA_HIGH);
        context.device = std::make_unique<gfx::ScreenDevice>(video);
    } else if (driver >= FIRST_USER_DRIVER &&
               driver < FIRST_USER_DRIVER + static_cast<int>(context.userDrivers.size())) {
        // The range test above makes this index a valid slot of userDrivers.
        const auto& entry = context.userDrivers[static_cast<std::size_t>(driver - FIRST_USER_DRIVER)];
        std::unique_ptr<PrinterDriver> printer = makePrinterDriver(entry.name);
        if (!printer) {
            gfx::failInit(context, graphdriver, grFileNotFound);
            return;
        }
        PageFormat format;
        // open fills the page format and returns a negative code on failure. That code is passed
        // on unchanged as the result.
        const int opened = printer->open(*graphmode, format);
        if (opened < 0) {
            gfx::failInit(context, graphdriver, opened);
            return;
        }
        if (!gfx::validPageFormat(format)) {
            gfx::failInit(context, graphdriver, grInvalidMode);
            return;
        }
        std::unique_ptr<gfx::Device> page;
        // Only a failed allocation of the page or its raster is caught here. It is reported as
        // grNoLoadMem and leaves no device open.
        try {
            page = std::make_unique<gfx::PageDevice>(std::move(printer), format);
        } catch (const std::bad_alloc&) {
            gfx::failInit(context, graphdriver, grNoLoadMem);
            return;
        }
        // The printer path never changes the video mode. It still saves the mode so closegraph's
        // restore works the same for both devices.
        if (context.videoModeGuard != VIDEO_MODE_HELD) {
            context.savedVideoMode = pc::machine().video().mode();
        }
        context.device = std::move(page);
        // The previous page's outcome is cleared, so lastPageResult only describes pages of this
        // device.
        context.lastPage = {};
    } else {
        gfx::failInit(context, graphdriver, grInvalidDriver);
        return;
    }
    // Runs after the device is set so the viewport and maximum colour come from the new device.
    // The result is then forced to grOk.
    graphdefaults();
    context.result = grOk;
}

// With no device open this does nothing and sets no error. The order is finish, then reset,
// because finish reads the raster that reset frees.
void closegraph()
{
    GraphicsContext& context = graphicsContext();
    if (!context.device) {
        return;
    }
    context.device->finish();
    context.device.reset();
    if (context.videoModeGuard != VIDEO_MODE_HELD) {
        pc::machine().video().setMode(context.savedVideoMode);
    }
}

const ports::PageResult& lastPageResult()
{
    return graphicsContext().lastPage;
}

// Read-and-clear: a second call right after an error returns grOk.
int graphresult()
{
    GraphicsContext& context = graphicsContext();
    const int result = context.result;
    context.result = grOk;
    return result;
}

// Codes outside the list, including positive ones, get the generic message.
const char* grapherrormsg(int errorcode)
{
    switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidPrnInitialize: return "Invalid Printer Initialize";
    case grPrinterNotLinked: return "Printer Module Not Linked";
    case grInvalidVersion: return "Invalid File Version Number";
    default: return "Unknown graphics error";
    }
}

// With no device, the viewport collapses to (0,0,0,0) and the colours default to 15. Fonts, user
// drivers, the video-mode guard and lastPage are left as they are.
void graphdefaults()
{
    GraphicsContext& context = graphicsContext();
    const int maxX = context.device ? context.device->widthPx - 1 : 0;
    const int maxY = context.device ? context.device->heightPx - 1 : 0;
    const int maxColor = context.device ? context.device->maxColor : 15;
    context.viewport = {0, 0, maxX, maxY, 1};
    context.currentX = 0;
    context.currentY = 0;
    context.color = maxColor;
    context.backgroundColor = 0;
    context.fillPattern = SOLID_FILL;
    context.fillColor = maxColor;
    // The user pattern is reset to all bits set, so a later USER_FILL without setfillpattern
    // paints solid.
    context.userFillPattern.fill(0xFF);
    context.lineStyle = SOLID_LINE;
    context.lineUserPattern = 0xFFFF;
    context.lineThickness = NORM_WIDTH;
    context.writeMode = COPY_PUT;
    context.text = gfx::TextStyle{};
    context.userMultX = context.userDivX = context.userMultY = context.userDivY = 1;
}

// Returns a reference into the active context. Setting it to VIDEO_MODE_HELD stops initgraph and
// closegraph from saving or restoring the video mode.
unsigned char& videomodeguard()
{
    return graphicsContext().videoModeGuard;
}

// ---------------------------------------------------------------------------
// Queries

int getmaxx()
{
    const GraphicsContext& context = graphicsContext();
    // Without a device these queries answer 0 and set no error.
    return context.device ? context.device->widthPx - 1 : 0;
}

int getmaxy()
{
    const GraphicsContext& context = graphicsContext();
    return context.device ? context.device->heightPx - 1 : 0;
}

int getmaxcolor()
{
    const GraphicsContext& context = graphicsContext();
    // Without a device this gives 0, although graphdefaults picks 15 in the same case.
    return context.device ? context.device->maxColor : 0;
}

// Either pointer may be null. Without a device both ratios read 10000.
void getaspectratio(int* xasp, int* yasp)
{
    const GraphicsContext& context = graphicsContext();
    if (xasp != nullptr) {
        *xasp = context.device ? context.device->xasp : 10000;
    }
    if (yasp != nullptr) {
        *yasp = context.device ? context.device->yasp : 10000;
    }
}

int getx()
{
    return graphicsContext().currentX;
}

int gety()
{
    return graphicsContext().currentY;
}

// ---------------------------------------------------------------------------
// Colours and styles

void setcolor(int color)
{
    // No range check here; drawing code masks the colour to the device, as the text drawing does
    // through painter.mask.
    graphicsContext().color = color;
}

int getcolor()
{
    return graphicsContext().color;
}

void setbkcolor(int color)
{
    graphicsContext().backgroundColor = color;
}

int getbkcolor()
{
    return graphicsContext().backgroundColor;
}

void setfillstyle(int pattern, int color)
{
    GraphicsContext& context = graphicsContext();
    // Out-of-range patterns set grError and leave both fill settings unchanged.
    if (pattern < EMPTY_FILL || pattern > USER_FILL) {
        context.result = grError;
        return;
    }
    context.fillPattern = pattern;
    context.fillColor = color;
}

void setfillpattern(const char* upattern, int color)
{
    GraphicsContext& context = graphicsContext();
    if (upattern == nullptr) {
        context.result = grError;
        return;
    }
    // Exactly eight bytes are read, one per pattern row. fillPatternRow picks the row with deviceY
    // & 7.
    for (std::size_t i = 0; i < 8; ++i) {
        context.userFillPattern[i] = static_cast<std::uint8_t>(upattern[i]);
    }
    context.fillPattern = USER_FILL;
    context.fillColor = color;
}

void getfillsettings(fillsettingstype* fillinfo)
{
    if (fillinfo != nullptr) {
        const GraphicsContext& context = graphicsContext();
        fillinfo->pattern = context.fillPattern;
        fillinfo->color = context.fillColor;
    }
}

void getfillpattern(char* pattern)
{
    // Copies the user pattern even while a standard pattern is active.
    if (pattern != nullptr) {
        const GraphicsContext& context = graphicsContext();
        for (std::size_t i = 0; i < 8; ++i) {
            pattern[i] = static_cast<char>(context.userFillPattern[i]);
        }
    }
}

void setlinestyle(int linestyle, unsigned upattern, int thickness)
{
    GraphicsContext& context = graphicsContext();
    // An invalid style or thickness is refused and the line settings stay.
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        context.result = grError;
        return;
    }
    context.lineStyle = linestyle;
    // Only the low 16 bits are kept; for example, 0x1F0F0 is stored as 0xF0F0.
    context.lineUserPattern = upattern & 0xFFFFu;
    context.lineThickness = thickness;
}

void getlinesettings(linesettingstype* lineinfo)
{
    if (lineinfo != nullptr) {
        const GraphicsContext& context = graphicsContext();
        lineinfo->linestyle = context.lineStyle;
        lineinfo->upattern = context.lineUserPattern;
        lineinfo->thickness = context.lineThickness;
    }
}

void setwritemode(int mode)
{
    // Any other mode is ignored without setting an error.
    if (mode == COPY_PUT || mode == XOR_PUT) {
        graphicsContext().writeMode = mode;
    }
}

void setviewport(int left, int top, int right, int bottom, int clip)
{
    GraphicsContext& context = graphicsContext();
    if (!context.device) {
        context.result = grNoInitGraph;
        return;
    }
    // The viewport must lie inside the device and be non-empty. On a 640 x 480 screen, right = 640
    // is refused with grError.
    if (left < 0 || top < 0 || right >= context.device->widthPx || bottom >= context.device->heightPx ||
        left > right || top > bottom) {
        context.result = grError;
        return;
    }
    context.viewport = {left, top, right, bottom, clip};
    // A successful change moves the current position to the new viewport's origin.
    context.currentX = 0;
    context.currentY = 0;
}

void getviewsettings(viewporttype* viewport)
{
    if (viewport != nullptr) {
        *viewport = graphicsContext().viewport;
    }
}

// ---------------------------------------------------------------------------
// Text style

void settextstyle(int font, int direction, int charsize)
{
    GraphicsContext& context = graphicsContext();
    // An unknown font number is refused with grInvalidFontNum and leaves every text setting as it
    // was.
    if (font < DEFAULT_FONT || font > BOLD_FONT) {
        context.result = grInvalidFontNum;
        return;
    }
    if (direction != HORIZ_DIR && direction != VERT_DIR) {
        direction = HORIZ_DIR;
    }
    // Sizes are clamped to 0..10, so 12 becomes 10 and -3 becomes 0. Size 0 makes stroked text use
    // the setusercharsize ratios.
    charsize = std::clamp(charsize, 0, 10);
    if (font != DEFAULT_FONT && !gfx::ensureFontLoaded(context, font)) {
        // A font that cannot be had falls back to the 8 x 8 font at size 1.
        font = DEFAULT_FONT;
        // The result code that ensureFontLoaded set stays for graphresult, even though the style
        // is still changed.
        charsize = 1;
    }
    context.text.font = font;
    context.text.direction = direction;
    context.text.charSize = charsize;
}

void settextjustify(int horiz, int vert)
{
    GraphicsContext& context = graphicsContext();
    // A value outside either range sets grError and leaves both justifications unchanged.
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        context.result = grError;
        return;
    }
    context.text.horiz = horiz;
    context.text.vert = vert;
}

void setusercharsize(int multx, int divx, int multy, int divy)
{
    GraphicsContext& context = graphicsContext();
    // All four values must be positive, because the text scale divides each multiplier by its
    // divisor. For example, 3/2 by 1/1 widens stroked text by half when charsize is 0.
    if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) {
        context.result = grError;
        return;
    }
    context.userMultX = multx;
    context.userDivX = divx;
    context.userMultY = multy;
    context.userDivY = divy;
}

void gettextsettings(textsettingstype* texttypeinfo)
{
    if (texttypeinfo != nullptr) {
        const GraphicsContext& context = graphicsContext();
        texttypeinfo->font = context.text.font;
        texttypeinfo->direction = context.text.direction;
        texttypeinfo->charsize = context.text.charSize;
        texttypeinfo->horiz = context.text.horiz;
        texttypeinfo->vert = context.text.vert;
    }
}
