// Whole-screen golden pictures, kept small and reviewable as text: a line
// "WIDTH HEIGHT", then one line of hex digits per row, one digit per pixel
// (colour numbers 0 to 15).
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

::testing::AssertionResult MatchesGolden(const std::string& name, const std::uint8_t* pixels, int width,
                                         int height);
