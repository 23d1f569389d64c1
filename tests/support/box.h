// A rectangle of pixels, both corners included, for measuring what a drawing
// touched and for naming the regions a test compares. The default box is
// empty; add() grows a box to hold a point.
#pragma once

#include <algorithm>
#include <ostream>

struct Box {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool empty() const { return right < left || bottom < top; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // Whether the box lies within (l, t)-(r, b). An empty box lies nowhere, so
    // a text that drew nothing is never taken for one that fits.
    bool inside(int l, int t, int r, int b) const
    {
        return !empty() && left >= l && top >= t && right <= r && bottom <= b;
    }
    bool overlaps(const Box& other) const
    {
        return !empty() && !other.empty() && left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
    void add(int x, int y)
    {
        if (empty()) {
            *this = Box{x, y, x, y};
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    Box grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}
