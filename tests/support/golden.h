// Golden pictures, kept small and reviewable as text: a line "WIDTH HEIGHT",
// then one line of hex digits per row, one digit per pixel (colour numbers 0
// to 15). A golden of a region of the screen says where the region lies:
// "WIDTH HEIGHT at LEFT TOP".
//
// A normal run only compares. When a picture differs, the test reports the
// first differing pixel and writes the actual picture and a difference
// picture (differing pixels in light red over a dimmed copy) as PNG files into
// the build's test-output folder. After a deliberate change,
// scripts/update-goldens.sh runs the tests with TAGSMITH_UPDATE_GOLDENS=1,
// which writes the goldens instead; review their diff before committing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/box.h"

// The whole picture (width x height colour numbers, row by row) against the
// golden of that name.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint8_t* pixels, int width,
                                         int height);

// Only the region of the picture, against a golden of the region alone. For
// screens where only one part is the point, such as a plate over a plain
// background; the test checks the rest of the screen in its own way.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint8_t* pixels, int width, int height,
                                         const Box& region);
