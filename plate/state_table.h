// The 51 plate designs (the 50 states and the District of Columbia), the six
// places a short text can take on a plate, the abbreviation lookup and the six
// texts of the plate being designed.
#pragma once

#include <array>
#include <cstdint>

#include "settings/printer_config.h"

// Where a short text stands on the plate; the renderers own the coordinates
// and draw nothing for a value outside 0 to 5.
enum class TextPosition : std::int16_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
};

// One plate design. The texts are constant strings owned by the table.
struct StateEntry {
    const char* abbreviation;  // two upper-case letters, as typed
    const char* name;          // drawn when Print State is on
    const char* motto;         // drawn when Print Motto is on; may be empty
    TextPosition namePosition;
    TextPosition mottoPosition;
    TextPosition yearPosition;
    TextPosition monthPosition;
    std::int16_t plateColor;  // a colour number, handed to the graphics library as it stands
    std::int16_t textColor;   // every text on the plate body
};

// The designs in the order the settings record's stateIndex counts them, so
// the order is part of "printer.cfg".
extern const std::array<StateEntry, STATE_COUNT> StateTable;

// The design of a plate whose State field is empty: a white plate with black
// text, month and year in their usual corners, no name and no motto. Not a row
// of StateTable; the index of no state is -1.
extern const StateEntry NO_STATE_ENTRY;

// The row whose abbreviation equals the whole of text, byte for byte and
// case-sensitive; -1 when none does, and for the empty text.
std::int16_t FindState(const char* text);

// StateTable's row for a state index, or NO_STATE_ENTRY for -1 and any other
// index outside the table.
const StateEntry& PlateDesign(int stateIndex);

// The six texts of a plate, each zero-terminated, all empty at first. The
// buffers hold the longest text the main screen's fields accept plus the
// terminator. Renderers take them in this order everywhere: state, license,
// year, month, topFrame, bottomFrame.
struct PlateSpec {
    char state[3] = {};
    char license[11] = {};
    char year[5] = {};
    char month[4] = {};
    char topFrame[21] = {};
    char bottomFrame[21] = {};
};
