/*
 * Holds the 51 designs as a compile-time table and resolves them two ways. FindState maps a typed
 * abbreviation to its row index by a linear scan. PlateDesign maps an index back to a design,
 * falling back to NO_STATE_ENTRY for anything outside the table. Both objects are constinit, so
 * they are ready before any dynamic initialiser could look them up.
 */
#include "plate/state_table.h"

#include <cassert>
#include <cstring>

namespace {

// Short aliases keep each row on one line; BottomLeft and BottomRight have none because no row
// places a text there.
constexpr TextPosition TL = TextPosition::TopLeft;
constexpr TextPosition TC = TextPosition::TopCenter;
constexpr TextPosition TR = TextPosition::TopRight;
constexpr TextPosition BC = TextPosition::BottomCenter;

}  // namespace

// std::to_array takes its size from the rows, so a missing or extra row does
// not compile.
constinit const std::array<StateEntry, STATE_COUNT> StateTable = std::to_array<StateEntry>({
    // clang-format off
    {"AL", "ALABAMA", "Heart Of Dixie", TC, BC, TR, TL, 4, 14},  // 0
    {"AK", "ALASKA", "", TC, BC, TR, TL, 4, 14},  // 1
    {"AZ", "ARIZONA", "Grand Canyon State", TC, BC, TR, TL, 4, 14},  // 2
    {"AR", "ARKANSAS", "The Natural State", TC, BC, TR, TL, 4, 14},  // 3
    {"CA", "CALIFORNIA", "The Golden State", TC, BC, TR, TL, 1, 14},  // 4
    {"CO", "COLORADO", "", TC, BC, TR, TL, 2, 15},  // 5
    {"CT", "CONNECTICUT", "Constitution State", TC, BC, TR, TL, 4, 14},  // 6
    {"DE", "DELAWARE", "The First State", TC, BC, TR, TL, 1, 14},  // 7
    {"DC", "DISTRICT OF COLUMBIA", "", TC, BC, TR, TL, 4, 14},  // 8
    {"FL", "FLORIDA", "", TC, BC, TR, TL, 4, 14},  // 9
    {"GA", "GEORGIA", "", TC, BC, TR, TL, 4, 14},  // 10
    {"HI", "HAWAII", "Aloha State", TC, BC, TR, TL, 4, 14},  // 11
    {"ID", "IDAHO", "Famous Potatoes", TC, BC, TR, TL, 4, 14},  // 12
    {"IL", "ILLINOIS", "Land Of Lincoln", TC, BC, TR, TL, 7, 1},  // 13
    {"IN", "INDIANA", "Amber Waves Of Grain", TC, BC, TR, TL, 15, 4},  // 14
    {"IA", "IOWA", "", TC, BC, TR, TL, 15, 1},  // 15
    {"KS", "KANSAS", "", TC, BC, TR, TL, 4, 14},  // 16
    {"KY", "KENTUCKY", "Blue Grass State", TC, BC, TR, TL, 4, 14},  // 17
    {"LA", "LOUISIANA", "Sportsman's Paradise", BC, TC, TR, TL, 63, 0},  // 18
    {"ME", "MAINE", "Vacation Paradise", TC, BC, TR, TL, 4, 14},  // 19
    {"MD", "MARYLAND", "Treasure The Chesapeake", TC, BC, TR, TL, 4, 14},  // 20
    {"MA", "MASSACHUSETTS", "The Spirit Of America", TC, BC, TR, TL, 4, 14},  // 21
    {"MI", "MICHIGAN", "Great Lakes", TC, BC, TR, TL, 1, 15},  // 22
    {"MN", "MINNESOTA", "Land Of 10,000 Lakes", TC, BC, TR, TL, 4, 14},  // 23
    {"MS", "MISSISSIPPI", "", TC, BC, TR, TL, 4, 14},  // 24
    {"MO", "MISSOURI", "Show Me State", TC, BC, TR, TL, 4, 14},  // 25
    {"MT", "MONTANA", "Big Sky Country", TC, BC, TR, TL, 4, 14},  // 26
    {"NE", "NEBRASKA", "", TC, BC, TR, TL, 4, 14},  // 27
    {"NV", "NEVADA", "The Silver State", TC, BC, TR, TL, 4, 14},  // 28
    {"NH", "NEW HAMPSHIRE", "Live Free or Die", TC, BC, TR, TL, 4, 14},  // 29
    {"NJ", "NEW JERSEY", "The Garden State", TC, BC, TR, TL, 1, 6},  // 30
    {"NM", "NEW MEXICO", "Land of Enchantment", TC, BC, TR, TL, 4, 14},  // 31
    {"NY", "NEW YORK", "", TC, BC, TR, TL, 15, 1},  // 32
    {"NC", "NORTH CAROLINA", "First In Flight", TC, BC, TR, TL, 4, 14},  // 33
    {"ND", "NORTH DAKOTA", "Peace Garden State", TC, BC, TR, TL, 4, 14},  // 34
    {"OH", "OHIO", "The Heart of it All", TC, BC, TR, TL, 7, 2},  // 35
    {"OK", "OKLAHOMA", "OK!", TC, BC, TR, TL, 4, 14},  // 36
    {"OR", "OREGON", "", TC, BC, TR, TL, 4, 14},  // 37
    {"PA", "PENNSYLVANIA", "You've Got a Friend in", TC, BC, TR, TL, 1, 14},  // 38
    {"RI", "RHODE ISLAND", "Ocean State", TC, BC, TR, TL, 4, 14},  // 39
    {"SC", "SOUTH CAROLINA", "", TC, BC, TR, TL, 4, 14},  // 40
    {"SD", "SOUTH DAKOTA", "Great Faces. Great Places", TC, BC, TR, TL, 4, 14},  // 41
    {"TN", "TENNESSEE", "Volunteer State", TC, BC, TR, TL, 4, 14},  // 42
    {"TX", "TEXAS", "Lone Star State", TC, BC, TR, TL, 15, 0},  // 43
    {"UT", "UTAH", "Ski Utah!", TC, BC, TR, TL, 4, 14},  // 44
    {"VT", "VERMONT", "Green Mountain State", TC, BC, TR, TL, 4, 14},  // 45
    {"VA", "VIRGINIA", "", TC, BC, TR, TL, 4, 14},  // 46
    {"WA", "WASHINGTON", "Centennial Celebration", TC, BC, TR, TL, 4, 14},  // 47
    {"WV", "WEST VIRGINIA", "Wild, Wonderful", TC, BC, TR, TL, 15, 1},  // 48
    {"WI", "WISCONSIN", "America's Dairyland", TC, BC, TR, TL, 15, 4},  // 49
    {"WY", "WYOMING", "1890 Centennial 1990", TC, BC, TR, TL, 14, 0},  // 50
    // clang-format on
});

// White (15) with black (0) text: plain, and legible in every print mode.
constinit const StateEntry NO_STATE_ENTRY = {"", "", "", TC, BC, TR, TL, 15, 0};

std::int16_t FindState(const char* text)
{
    // Checked only in builds with assertions; the empty string is the way to ask for no state.
    assert(text != nullptr && "FindState needs a text; pass \"\" for no state");
    // A scan of the 51 rows in order. The abbreviations are all distinct, so at most one row can
    // match.
    for (std::size_t row = 0; row < StateTable.size(); ++row) {
        // strcmp compares whole strings, so "M" and "MOX" match nothing and "mo" misses "MO". The
        // empty text matches no row because every abbreviation has two letters.
        if (std::strcmp(text, StateTable[row].abbreviation) == 0) {
            // The index fits in int16 because there are 51 rows; for example, "MO" returns 25.
            return static_cast<std::int16_t>(row);
        }
    }
    // PlateDesign turns this -1 into NO_STATE_ENTRY.
    return -1;
}

const StateEntry& PlateDesign(int stateIndex)
{
    // Example: -1, 51 and 1000 all give NO_STATE_ENTRY, and 25 gives Missouri's row. The test is
    // done on a signed int, so a negative index is caught by the first comparison rather than
    // wrapping around.
    if (stateIndex < 0 || stateIndex >= STATE_COUNT) {
        return NO_STATE_ENTRY;
    }
    // The cast to size_t comes after the range check, so it never sees a negative value.
    return StateTable[static_cast<std::size_t>(stateIndex)];
}
