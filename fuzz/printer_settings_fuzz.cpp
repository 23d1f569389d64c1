// "bgicnf.$$$" as the picture driver reads it.
#include "fuzz/fuzz_support.h"
#include "platform/printers/printer_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::enterPrivateFolder();
    fuzzing::writeInput(PRINTER_SETTINGS_FILE, data, size);
    const auto target = ReadPictureTarget();
    if (target && target->name.size() > 255) {
        __builtin_trap();  // the length byte cannot say more
    }
    return 0;
}
