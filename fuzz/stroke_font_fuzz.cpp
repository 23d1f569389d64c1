// "BOLD.CHR": the bold stroked font parsed, then, as the graphics library
// loads it from the current directory, every character drawn at several sizes
// and in both directions, with its width and height asked for.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/stroke_font.h"
#include "tests/support/scripted_pc.h"
#include "toolkit/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::enterPrivateFolder();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto font = StrokeFont::parse(text);
    if (font) {
        (void)font->advanceUnits(text);
    }
    fuzzing::writeInput("BOLD.CHR", data, size);

    // A fresh graphics library loads the file again.
    ScriptedPc pc;
    graphicsScreen.InitGraphics();
    std::string everyCharacter;
    for (int code = 1; code < 256; ++code) {
        everyCharacter += static_cast<char>(code);
    }
    constexpr int SIZES[] = {1, 4, 10, 0};
    constexpr int PLACES[][2] = {{320, 240}, {0, 0}, {630, 470}, {-50, 100}};
    for (const int direction : {HORIZ_DIR, VERT_DIR}) {
        for (const int charSize : SIZES) {
            settextstyle(BOLD_FONT, direction, charSize);
            if (graphresult() != grOk) {
                return 0;  // the font was refused; nothing more to draw with
            }
            if (charSize == 0) {
                setusercharsize(7, 3, 1, 5);
            }
            (void)textwidth(everyCharacter.c_str());
            (void)textheight(everyCharacter.c_str());
            for (const auto& place : PLACES) {
                outtextxy(place[0], place[1], everyCharacter.c_str());
            }
        }
    }
    return 0;
}
