#include "print/printer_exchange.h"

#include "platform/graphics.h"

namespace {

// The guard as it was before HoldVideoMode.
unsigned char savedVideoModeGuard = 0;

}  // namespace

void HoldVideoMode()
{
    savedVideoModeGuard = videomodeguard();
    videomodeguard() = VIDEO_MODE_HELD;
}
