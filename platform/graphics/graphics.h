// The old-style graphics interface the program is written against: one global
// graphics state behind lower-case free functions and capital constants.
//
// Coordinates given to drawing operations are relative to the current viewport;
// right and bottom edges are inclusive. Drawing while no device is open does
// nothing and sets the result to grNoInitGraph.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Drivers, modes and results

enum graphics_drivers {
    DETECT = 0,
    CGA = 1,
    MCGA = 2,
    EGA = 3,
    EGA64 = 4,
    EGAMONO = 5,
    IBM8514 = 6,
    HERCMONO = 7,
    ATT400 = 8,
    VGA = 9,
    PC3270 = 10,
};

enum graphics_modes {
    VGALO = 0,
    VGAMED = 1,
    VGAHI = 2,
};

enum graphics_errors {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidPrnInitialize = -15,
    grPrinterNotLinked = -16,
    grInvalidVersion = -17,
};

// Numbers handed out by installuserdriver: the first user driver gets this one.
inline constexpr int FIRST_USER_DRIVER = 16;
// How many user drivers the table holds at once. All eight printer drivers
// must fit, so a run that prints through every printer still prints.
inline constexpr int USER_DRIVER_SLOTS = 10;

// The library's video-mode guard holds this value while the display's video
// mode is neither read by initgraph nor restored by closegraph.
inline constexpr unsigned char VIDEO_MODE_HELD = 0xA5;

// ---------------------------------------------------------------------------
// Colours, lines, fills, write modes

enum COLORS {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

enum line_styles { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };

enum fill_patterns {
    EMPTY_FILL = 0,
    SOLID_FILL = 1,
    LINE_FILL = 2,
    LTSLASH_FILL = 3,
    SLASH_FILL = 4,
    BKSLASH_FILL = 5,
    LTBKSLASH_FILL = 6,
    HATCH_FILL = 7,
    XHATCH_FILL = 8,
    INTERLEAVE_FILL = 9,
    WIDE_DOT_FILL = 10,
    CLOSE_DOT_FILL = 11,
    USER_FILL = 12,
};

enum putimage_ops { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

// ---------------------------------------------------------------------------
// Text

enum font_names {
    DEFAULT_FONT = 0,
    TRIPLEX_FONT = 1,
    SMALL_FONT = 2,
    SANS_SERIF_FONT = 3,
    GOTHIC_FONT = 4,
    SCRIPT_FONT = 5,
    SIMPLEX_FONT = 6,
    TRIPLEX_SCR_FONT = 7,
    COMPLEX_FONT = 8,
    EUROPEAN_FONT = 9,
    BOLD_FONT = 10,
};

enum text_directions { HORIZ_DIR = 0, VERT_DIR = 1 };

enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// ---------------------------------------------------------------------------
// Settings records

struct viewporttype {
    int left, top, right, bottom;
    int clip;
};

struct linesettingstype {
    int linestyle;
    unsigned upattern;
    int thickness;
};

struct fillsettingstype {
    int pattern;
    int color;
};

struct textsettingstype {
    int font;
    int direction;
    int charsize;
    int horiz;
    int vert;
};

struct arccoordstype {
    int x, y;
    int xstart, ystart, xend, yend;
};

// A display driver or stroked font built into the program, registered from
// memory with registerbgidriver / registerbgifont.
struct BuiltinDriver;
struct BuiltinFont;

extern const BuiltinDriver EGAVGA_driver;
extern const BuiltinFont triplex_font;
extern const BuiltinFont small_font;

// ---------------------------------------------------------------------------
// Set-up and tear-down

int registerbgidriver(const BuiltinDriver* driver);
int registerbgifont(const BuiltinFont* font);
// Names a printer driver (the ".BGI" file name without extension); returns its
// driver number, the same number again for a name already installed, or
// grError when the table is full. The detect function is not used.
int installuserdriver(const char* name, int (*detect)(void));
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void closegraph();
int graphresult();
const char* grapherrormsg(int errorcode);
void graphdefaults();
// The library's video-mode guard byte (see VIDEO_MODE_HELD).
unsigned char& videomodeguard();

// ---------------------------------------------------------------------------
// Device and state queries

int getmaxx();
int getmaxy();
int getmaxcolor();
void getaspectratio(int* xasp, int* yasp);
int getx();
int gety();

// ---------------------------------------------------------------------------
// Colours and styles

void setcolor(int color);
int getcolor();
void setbkcolor(int color);
int getbkcolor();
void setfillstyle(int pattern, int color);
void setfillpattern(const char* upattern, int color);
void getfillsettings(fillsettingstype* fillinfo);
void getfillpattern(char* pattern);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(linesettingstype* lineinfo);
void setwritemode(int mode);
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* viewport);

// ---------------------------------------------------------------------------
// Drawing

void cleardevice();
void clearviewport();
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void moveto(int x, int y);
void moverel(int dx, int dy);
void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void linerel(int dx, int dy);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void circle(int x, int y, int radius);
void arc(int x, int y, int stangle, int endangle, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void fillellipse(int x, int y, int xradius, int yradius);
void getarccoords(arccoordstype* arccoords);
void floodfill(int x, int y, int border);

// ---------------------------------------------------------------------------
// Images: blocks of W-1, H-1 (16-bit each), rows of four planes (intensity,
// red, green, blue) of ceil(W/8) bytes each, and two bytes of padding.

unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// ---------------------------------------------------------------------------
// Text

void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void setusercharsize(int multx, int divx, int multy, int divy);
void gettextsettings(textsettingstype* texttypeinfo);
void outtextxy(int x, int y, const char* textstring);
void outtext(const char* textstring);
int textwidth(const char* textstring);
int textheight(const char* textstring);
