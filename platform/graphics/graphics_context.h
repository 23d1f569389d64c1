// The graphics library's one global state, reached through a current-context
// pointer so that each test can start from a fresh library. The old-style free
// functions of graphics.h all work on graphicsContext().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/printers/printer_driver.h"
#include "platform/graphics/stroke_font.h"
#include "platform/base/video.h"

struct BuiltinDriver {
    const char* name;
    int driverNumber;
};

struct BuiltinFont {
    const char* name;  // four-letter font name, as in the font file name
    const char* data;  // stroke font text (see stroke_font.h)
    std::size_t size;
};

namespace gfx {

// An open graphics device: a raster of colour numbers with its description.
class Device {
public:
    virtual ~Device() = default;
    // Called by closegraph before the device goes away.
    virtual void finish() {}
    // Called by every drawing operation that may have changed the raster.
    virtual void changed() {}

    int widthPx = 0;
    int heightPx = 0;
    int xasp = 10000;
    int yasp = 10000;
    int maxColor = 15;
    std::uint8_t colorMask = 0x0F;  // a colour number is stored as its masked bits
    std::uint8_t* pixels = nullptr; // row-major, stride widthPx
    bool isScreen = false;
};

struct UserDriver {
    std::string name;
};

struct TextStyle {
    int font = DEFAULT_FONT;
    int direction = HORIZ_DIR;
    int charSize = 1;
    int horiz = LEFT_TEXT;
    int vert = TOP_TEXT;
};

struct GraphicsContext {
    GraphicsContext();
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    unsigned char videoModeGuard = 0;
    std::uint8_t savedVideoMode = VIDEO_MODE_TEXT;

    // Driver table.
    bool displayDriverRegistered = false;
    std::vector<UserDriver> userDrivers;

    // Stroked fonts by number (1..10); registered from memory or loaded from a
    // font file on first selection.
    std::array<std::optional<StrokeFont>, 11> fonts{};

    std::unique_ptr<Device> device;  // null while no driver is open
    ports::PageResult lastPage;      // what became of the last printer page closed
    int result = grOk;

    // Drawing state (reset by graphdefaults).
    viewporttype viewport{0, 0, 0, 0, 1};
    int currentX = 0;
    int currentY = 0;
    int color = 15;
    int backgroundColor = 0;
    int fillPattern = SOLID_FILL;
    int fillColor = 15;
    std::array<std::uint8_t, 8> userFillPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int lineStyle = SOLID_LINE;
    unsigned lineUserPattern = 0xFFFF;
    int lineThickness = NORM_WIDTH;
    int writeMode = COPY_PUT;
    TextStyle text;
    int userMultX = 1, userDivX = 1, userMultY = 1, userDivY = 1;
    arccoordstype lastArc{};
};

// The current context. A process-wide context exists from the start.
GraphicsContext& graphicsContext();

// Makes a context current for the lifetime of the guard (tests, tools).
class ScopedGraphicsContext {
public:
    explicit ScopedGraphicsContext(GraphicsContext& context);
    ~ScopedGraphicsContext();
    ScopedGraphicsContext(const ScopedGraphicsContext&) = delete;
    ScopedGraphicsContext& operator=(const ScopedGraphicsContext&) = delete;

private:
    GraphicsContext* previous_;
};

// The eight-by-eight fill patterns, pattern number 0..11; row 0 first, bit 7
// the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 8>, 12> FILL_PATTERNS;

// The row of the current fill pattern that applies to device row deviceY.
std::uint8_t fillPatternRow(const GraphicsContext& context, int deviceY);

// Draws on the open device for one operation: holds the clip rectangle (device
// coordinates, inclusive) and the viewport origin. valid() is false while no
// device is open or the clip rectangle is empty; every operation is then a
// no-op.
class Painter {
public:
    explicit Painter(GraphicsContext& context);

    bool valid() const { return valid_; }
    int originX() const { return originX_; }
    int originY() const { return originY_; }
    int clipLeft() const { return left_; }
    int clipTop() const { return top_; }
    int clipRight() const { return right_; }
    int clipBottom() const { return bottom_; }
    bool inside(long long x, long long y) const { return x >= left_ && x <= right_ && y >= top_ && y <= bottom_; }

    std::uint8_t mask(int color) const { return static_cast<std::uint8_t>(color) & device_->colorMask; }
    std::uint8_t& at(int x, int y) { return device_->pixels[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x)]; }
    // How far apart in memory two pixels one above the other lie.
    std::ptrdiff_t rowStride() const { return static_cast<std::ptrdiff_t>(stride_); }

    // One device pixel, clipped; XOR_PUT combines with what is there.
    void plot(long long x, long long y, std::uint8_t value, bool xorMode)
    {
        if (!inside(x, y)) {
            return;
        }
        std::uint8_t& pixel = at(static_cast<int>(x), static_cast<int>(y));
        pixel = xorMode ? static_cast<std::uint8_t>(pixel ^ value) : value;
    }

    // Device row y from x1 to x2 (inclusive, any order) in the fill pattern:
    // set bits in the fill colour, clear bits in the background colour, the
    // pattern anchored to the device origin.
    void fillSpan(long long y, long long x1, long long x2);

    GraphicsContext& context() { return context_; }

private:
    GraphicsContext& context_;
    Device* device_ = nullptr;
    std::size_t stride_ = 0;
    bool valid_ = false;
    int originX_ = 0, originY_ = 0;
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
};

// A straight line in device coordinates: end points included, pattern bit 15
// first, thickness 1 or 3 (a thick line is three parallel lines across its
// minor axis).
void drawDeviceLine(Painter& painter, long long x1, long long y1, long long x2, long long y2, std::uint8_t value,
                    unsigned pattern, int thickness, bool xorMode);

}  // namespace gfx
