// Draws the two pictures that come with the program with the program's own
// graphics library and writes each as an image block, as getimage takes it:
//
//   pictures OUTDIR     writes OUTDIR/door.img and OUTDIR/press1.
//
// The build runs this, so the pictures always follow this file. Each picture
// is drawn where its screen puts it, so the coordinates below read like the
// screen's: the press room's door at (490, 115), the printing window's press
// at (272, 200).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_context.h"

namespace {

// ---------------------------------------------------------------------------
// Shared pieces

// A filled box in one colour.
void box(int left, int top, int right, int bottom, int colour)
{
    setfillstyle(SOLID_FILL, colour);
    bar(left, top, right, bottom);
}

// A one-pixel bevel: light along the top and left, dark along the bottom and
// right, the dark edge taking the two far corners.
void bevel(int left, int top, int right, int bottom, int light, int dark)
{
    setcolor(light);
    line(left, top, right, top);
    line(left, top, left, bottom);
    setcolor(dark);
    line(left, bottom, right, bottom);
    line(right, top, right, bottom);
}

// A leg of the frame: from bottomLeft..bottomRight on row bottom up to
// topLeft..topRight on row top, with a black outline on its slanted sides.
void slantedBar(int bottomLeft, int bottomRight, int bottom, int topLeft, int topRight, int top, int colour)
{
    const int steps = bottomRight - bottomLeft;
    for (int i = 1; i < steps; ++i) {
        setcolor(colour);
        line(bottomLeft + i, bottom, topLeft + (topRight - topLeft) * i / steps, top);
    }
    setcolor(BLACK);
    line(bottomLeft, bottom, topLeft, top);
    line(bottomRight, bottom, topRight, top);
}

void filledCircle(int x, int y, int radius, int fill, int outline)
{
    setfillstyle(SOLID_FILL, fill);
    setcolor(outline);
    fillellipse(x, y, radius, radius);
}

// ---------------------------------------------------------------------------
// The press room's door

// Where the press room puts the door, and how large it is.
constexpr int DOOR_LEFT = 490;
constexpr int DOOR_TOP = 115;
constexpr int DOOR_RIGHT = 579;   // 90 wide
constexpr int DOOR_BOTTOM = 374;  // 260 high: it ends above the palette at row 380

// The knob, where the press room's knob test looks (x 554..569, y 178..192).
constexpr int KNOB_X = 561;
constexpr int KNOB_Y = 185;

// Streaks of grain down a wooden area: short dark runs of random length in
// every few columns, from a fixed seed so that every build draws the same.
void woodGrain(int left, int top, int right, int bottom)
{
    unsigned seed = 12345;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    setcolor(RED);
    for (int grainX = left; grainX <= right; grainX += 3 + static_cast<int>(next(3))) {
        for (int runTop = top + static_cast<int>(next(20)); runTop < bottom;) {
            const int runBottom = std::min(bottom, runTop + 8 + static_cast<int>(next(40)));
            line(grainX, runTop, grainX, runBottom);
            runTop = runBottom + 6 + static_cast<int>(next(30));
        }
    }
}

// A recessed, raised field of the door leaf: a groove (dark at the top and
// left, light at the bottom and right) around a field lit from the top left.
void doorPanel(int left, int top, int right, int bottom)
{
    bevel(left, top, right, bottom, BLACK, YELLOW);
    bevel(left + 1, top + 1, right - 1, bottom - 1, YELLOW, BLACK);
    box(left + 2, top + 2, right - 2, bottom - 2, BROWN);
    // A darker line around the flat middle marks the field's bevelled edge.
    setcolor(RED);
    rectangle(left + 5, top + 5, right - 5, bottom - 5);
}

// A plate on the door for the screen's sign text: one dark colour inside a
// coloured rim, set into the wood.
void signPlate(int left, int top, int right, int bottom, int face, int rim)
{
    box(left, top, right, bottom, face);
    setcolor(rim);
    rectangle(left, top, right, bottom);
    bevel(left - 1, top - 1, right + 1, bottom + 1, BLACK, YELLOW);
}

void drawDoor()
{
    // The casing: a painted frame around the leaf.
    box(DOOR_LEFT, DOOR_TOP, DOOR_RIGHT, DOOR_BOTTOM, LIGHTGRAY);
    bevel(DOOR_LEFT, DOOR_TOP, DOOR_RIGHT, DOOR_BOTTOM, WHITE, BLACK);
    bevel(DOOR_LEFT + 1, DOOR_TOP + 1, DOOR_RIGHT - 1, DOOR_BOTTOM - 1, WHITE, DARKGRAY);
    bevel(DOOR_LEFT + 5, DOOR_TOP + 5, DOOR_RIGHT - 5, DOOR_BOTTOM, DARKGRAY, WHITE);

    // The leaf, in wood with a faint grain.
    const int leafLeft = DOOR_LEFT + 6;
    const int leafTop = DOOR_TOP + 6;
    const int leafRight = DOOR_RIGHT - 6;
    const int leafBottom = DOOR_BOTTOM;
    box(leafLeft, leafTop, leafRight, leafBottom, BROWN);
    woodGrain(leafLeft + 2, leafTop + 1, leafRight - 2, leafBottom - 1);
    bevel(leafLeft, leafTop, leafRight, leafBottom, YELLOW, BLACK);

    // The sill under the leaf.
    box(DOOR_LEFT + 2, DOOR_BOTTOM - 3, DOOR_RIGHT - 2, DOOR_BOTTOM, DARKGRAY);
    bevel(DOOR_LEFT + 2, DOOR_BOTTOM - 3, DOOR_RIGHT - 2, DOOR_BOTTOM, LIGHTGRAY, BLACK);

    // Two tall panels below the signs, side by side.
    const int panelTop = 226;
    const int panelBottom = leafBottom - 12;
    const int middle = (leafLeft + leafRight) / 2;
    doorPanel(leafLeft + 6, panelTop, middle - 3, panelBottom);
    doorPanel(middle + 3, panelTop, leafRight - 6, panelBottom);

    // The name plate ("Press", "Setup", "Room" centred on x 530 at rows 140,
    // 150 and 160) and the warning plate below the knob ("Do Not", "Enter!"
    // centred on x 533 at rows 200 and 210).
    signPlate(504, 129, 555, 168, DARKGRAY, YELLOW);
    signPlate(503, 194, 561, 218, BLACK, RED);

    // The brass knob, lit from the top left, its lower right in shadow.
    filledCircle(KNOB_X, KNOB_Y, 7, YELLOW, BROWN);
    setcolor(BROWN);
    arc(KNOB_X, KNOB_Y, 250, 20, 5);
    putpixel(KNOB_X - 3, KNOB_Y - 3, WHITE);
    putpixel(KNOB_X - 2, KNOB_Y - 3, WHITE);
    putpixel(KNOB_X - 3, KNOB_Y - 2, WHITE);
}

// ---------------------------------------------------------------------------
// The printing window's press

// Where the printing screen puts the press, and how large it is: inside the
// light-grey window and above its caption.
constexpr int PRESS_LEFT = 272;
constexpr int PRESS_TOP = 200;
constexpr int PRESS_RIGHT = 367;   // 96 wide
constexpr int PRESS_BOTTOM = 251;  // 52 high

void drawPress()
{
    // Offsets below are from the picture's top-left corner.
    const int left = PRESS_LEFT;
    const int top = PRESS_TOP;
    box(left, top, PRESS_RIGHT, PRESS_BOTTOM, LIGHTGRAY);

    // The floor and the plinth the press stands on.
    setcolor(DARKGRAY);
    line(left + 1, top + 51, left + 94, top + 51);
    box(left + 10, top + 46, left + 76, top + 50, BLACK);
    setcolor(DARKGRAY);
    line(left + 11, top + 46, left + 75, top + 46);

    // The shaft from the frame to the flywheel, behind both.
    const int wheelX = left + 71;
    const int wheelY = top + 24;
    box(left + 38, wheelY - 2, wheelX, wheelY + 2, DARKGRAY);
    bevel(left + 38, wheelY - 2, wheelX, wheelY + 2, WHITE, BLACK);

    // The cast-iron side frame, wide at the foot, with an opening cast in it.
    slantedBar(left + 16, left + 46, top + 45, left + 24, left + 40, top + 14, DARKGRAY);
    setcolor(BLACK);
    line(left + 24, top + 14, left + 40, top + 14);
    filledCircle(left + 32, top + 32, 5, LIGHTGRAY, BLACK);
    setcolor(WHITE);
    line(left + 25, top + 15, left + 38, top + 15);

    // The ink disc on its pillar above the frame, tilted towards us.
    box(left + 30, top + 8, left + 33, top + 14, BLACK);
    setfillstyle(SOLID_FILL, BLACK);
    setcolor(BLACK);
    fillellipse(left + 31, top + 7, 13, 3);
    setcolor(DARKGRAY);
    ellipse(left + 31, top + 7, 20, 160, 10, 2);
    // The inking roller on its arm, down the face of the type.
    setcolor(BLACK);
    line(left + 38, top + 20, left + 26, top + 12);
    filledCircle(left + 26, top + 12, 2, RED, BLACK);

    // The bed, standing upright at the front of the frame, and the platen
    // with the sheet on it: a small plate just printed.
    box(left + 20, top + 12, left + 23, top + 44, BLACK);
    box(left + 8, top + 16, left + 17, top + 42, DARKGRAY);
    bevel(left + 8, top + 16, left + 17, top + 42, WHITE, BLACK);
    setcolor(BLACK);
    line(left + 17, top + 40, left + 20, top + 44);
    box(left + 3, top + 10, left + 15, top + 36, WHITE);
    setcolor(DARKGRAY);
    line(left + 4, top + 37, left + 16, top + 37);
    line(left + 16, top + 11, left + 16, top + 37);
    box(left + 5, top + 19, left + 13, top + 26, BLUE);
    box(left + 6, top + 21, left + 12, top + 24, YELLOW);
    setcolor(RED);
    line(left + 7, top + 22, left + 11, top + 22);
    line(left + 7, top + 23, left + 11, top + 23);

    // The big flywheel: a heavy rim, eight spokes and a hub.
    setcolor(BLACK);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    circle(wheelX, wheelY, 21);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(DARKGRAY);
    circle(wheelX, wheelY, 18);
    for (const auto& spoke : {std::pair{18, 0}, std::pair{13, 13}, std::pair{0, 18}, std::pair{-13, 13}}) {
        setcolor(BLACK);
        line(wheelX - spoke.first, wheelY - spoke.second, wheelX + spoke.first, wheelY + spoke.second);
    }
    filledCircle(wheelX, wheelY, 4, DARKGRAY, BLACK);
    putpixel(wheelX - 1, wheelY - 2, WHITE);
    putpixel(wheelX - 2, wheelY - 1, WHITE);
}

// ---------------------------------------------------------------------------
// Writing a picture

// Takes the block from the screen and writes it whole, padding included.
bool writePicture(const std::string& path, int left, int top, int right, int bottom)
{
    const unsigned size = imagesize(left, top, right, bottom);
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]);
    getimage(left, top, right, bottom, block.get());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "pictures: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(block.get(), 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pictures OUTDIR\n");
        return 2;
    }
    const std::string directory = argv[1];

    gfx::GraphicsContext context;
    gfx::ScopedGraphicsContext scope(context);
    if (registerbgidriver(&EGAVGA_driver) < 0) {
        return 1;
    }
    int driver = VGA;
    int mode = VGAHI;
    initgraph(&driver, &mode, "");
    if (graphresult() != grOk) {
        std::fprintf(stderr, "pictures: cannot open the screen\n");
        return 1;
    }

    drawDoor();
    if (!writePicture(directory + "/door.img", DOOR_LEFT, DOOR_TOP, DOOR_RIGHT, DOOR_BOTTOM)) {
        return 1;
    }
    cleardevice();
    drawPress();
    if (!writePicture(directory + "/press1.", PRESS_LEFT, PRESS_TOP, PRESS_RIGHT, PRESS_BOTTOM)) {
        return 1;
    }
    closegraph();
    return 0;
}
