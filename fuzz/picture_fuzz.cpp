// "door.img" and "press1.": a picture file loaded by the sprite loader and
// drawn at a few places, some of them partly or wholly off the screen.
#include "fuzz/fuzz_support.h"
#include "tests/support/scripted_pc.h"
#include "toolkit/screen.h"
#include "toolkit/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::enterPrivateFolder();
    // Both names go through the one loader; the name only decides which file.
    const char* name = (size % 2 == 0) ? "door.img" : "press1.";
    fuzzing::writeInput(name, data, size);

    ScriptedPc pc;
    graphicsScreen.InitGraphics();
    Sprite sprite;
    sprite.Init(0, 0);
    sprite.Load(name);
    if (!sprite.HasPicture()) {
        return 0;
    }
    constexpr int PLACES[][2] = {{0, 0}, {490, 115}, {600, 440}, {-20, -10}, {630, 200}, {100, 475}, {-1000, 300}};
    for (const auto& place : PLACES) {
        sprite.x = static_cast<std::int16_t>(place[0]);
        sprite.y = static_cast<std::int16_t>(place[1]);
        sprite.Draw();
    }
    return 0;
}
