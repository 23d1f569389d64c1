/*
 * Changing the mode clears every pixel to colour 0 and marks the adapter dirty.
 */
#include "platform/base/video.h"

#include <algorithm>

void VideoAdapter::setMode(std::uint8_t mode)
{
    mode_ = mode;
    std::fill(frame_.begin(), frame_.end(), std::uint8_t{0});
    dirty = true;
}
