/*
 * Tests of the state table: that FindState matches a whole, exact two-letter abbreviation and
 * returns its row, that every row keeps its texts, colours and text positions, and that
 * PlateDesign gives NO_STATE_ENTRY for any index outside the table. Row numbers are fixed: 0, 8,
 * 18, 25 and 50 are checked here, and the plate tests rely on the same numbers.
 */
#include "plate/state_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(FindState, FindsTheWholeAbbreviationOnly)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"AL", 0},  {"DC", 8},   {"LA", 18},  {"MO", 25}, {"WY", 50},  // first, middle and last rows
        {"M", -1},  {"MOX", -1}, {"mo", -1},  {"Mo", -1}, {"", -1},    // part, more, case, empty
        {"XX", -1}, {" MO", -1}, {"MO ", -1},
    };
    // The cases cover the first, middle and last rows, then partial, overlong, differently cased,
    // empty and padded texts, which must all give -1.
    for (const Case& c : cases) {
        EXPECT_EQ(FindState(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(FindState, EveryRowIsFoundByItsOwnAbbreviation)
{
    std::set<std::string> seen;
    // Each abbreviation is two letters long, appears once, and is found at its own row, so
    // FindState's result is always the row index.
    for (int row = 0; row < STATE_COUNT; ++row) {
        const char* abbreviation = StateTable[static_cast<std::size_t>(row)].abbreviation;
        EXPECT_EQ(std::strlen(abbreviation), 2u) << row;
        EXPECT_TRUE(seen.insert(abbreviation).second) << "twice: " << abbreviation;
        EXPECT_EQ(FindState(abbreviation), row) << abbreviation;
    }
}

TEST(StateTable, RowsWithoutAMottoAreExactlyTheListedOnes)
{
    // The thirteen rows whose motto is empty; any other row must have a motto.
    const std::set<std::string> expected = {"AK", "CO", "DC", "FL", "GA", "IA", "KS",
                                            "MS", "NE", "NY", "OR", "SC", "VA"};
    std::set<std::string> empty;
    for (const StateEntry& row : StateTable) {
        if (row.motto[0] == '\0') {
            empty.insert(row.abbreviation);
        }
    }
    EXPECT_EQ(empty, expected);
}

TEST(StateTable, LouisianaSwapsNameAndMottoAndHasColour63)
{
    // Row 18 is Louisiana, the only row with its name below and its motto on top.
    const StateEntry& louisiana = StateTable[18];
    EXPECT_STREQ(louisiana.name, "LOUISIANA");
    EXPECT_STREQ(louisiana.motto, "Sportsman's Paradise");
    EXPECT_EQ(louisiana.namePosition, TextPosition::BottomCenter);
    EXPECT_EQ(louisiana.mottoPosition, TextPosition::TopCenter);
    EXPECT_EQ(louisiana.plateColor, 63);
    EXPECT_EQ(louisiana.textColor, 0);

    // Every other row: name on top, motto below; and every row: month top left,
    // year top right.
    for (std::size_t row = 0; row < StateTable.size(); ++row) {
        const StateEntry& entry = StateTable[row];
        EXPECT_EQ(entry.monthPosition, TextPosition::TopLeft) << entry.abbreviation;
        EXPECT_EQ(entry.yearPosition, TextPosition::TopRight) << entry.abbreviation;
        if (row != 18) {
            EXPECT_EQ(entry.namePosition, TextPosition::TopCenter) << entry.abbreviation;
            EXPECT_EQ(entry.mottoPosition, TextPosition::BottomCenter) << entry.abbreviation;
        }
    }
}

TEST(StateTable, SampleRowsHoldTheirTextsAndColours)
{
    struct Case {
        int row;
        const char* abbreviation;
        const char* name;
        const char* motto;
        int plateColor;
        int textColor;
    } cases[] = {
        {0, "AL", "ALABAMA", "Heart Of Dixie", 4, 14},
        {4, "CA", "CALIFORNIA", "The Golden State", 1, 14},
        {8, "DC", "DISTRICT OF COLUMBIA", "", 4, 14},
        {13, "IL", "ILLINOIS", "Land Of Lincoln", 7, 1},
        {30, "NJ", "NEW JERSEY", "The Garden State", 1, 6},
        {35, "OH", "OHIO", "The Heart of it All", 7, 2},
        {38, "PA", "PENNSYLVANIA", "You've Got a Friend in", 1, 14},
        {41, "SD", "SOUTH DAKOTA", "Great Faces. Great Places", 4, 14},
        {43, "TX", "TEXAS", "Lone Star State", 15, 0},
        {50, "WY", "WYOMING", "1890 Centennial 1990", 14, 0},
    };
    for (const Case& c : cases) {
        const StateEntry& entry = StateTable[static_cast<std::size_t>(c.row)];
        EXPECT_STREQ(entry.abbreviation, c.abbreviation) << c.row;
        EXPECT_STREQ(entry.name, c.name) << c.row;
        EXPECT_STREQ(entry.motto, c.motto) << c.row;
        EXPECT_EQ(entry.plateColor, c.plateColor) << c.row;
        EXPECT_EQ(entry.textColor, c.textColor) << c.row;
    }
}

TEST(PlateDesign, IndicesOutsideTheTableGiveThePlateWithoutAState)
{
    // -1 and STATE_COUNT lie just outside the table; 0x7FFF and -32768 are the extreme values of a
    // 16-bit index.
    for (int index : {-1, STATE_COUNT, 0x7FFF, -32768}) {
        // Addresses are compared, so PlateDesign must return the table's own object, not a copy of
        // it.
        EXPECT_EQ(&PlateDesign(index), &NO_STATE_ENTRY) << index;
    }
    EXPECT_EQ(&PlateDesign(0), &StateTable[0]);
    EXPECT_EQ(&PlateDesign(50), &StateTable[50]);
    // Nothing typed can find the plate without a state.
    EXPECT_EQ(FindState(NO_STATE_ENTRY.abbreviation), -1);
}

}  // namespace
