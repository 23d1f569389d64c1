// "ports.cfg": every port's route parsed. The routes are never opened: a
// command route would run whatever program the input names.
#include "fuzz/fuzz_support.h"
#include "platform/ports/ports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::enterPrivateFolder();
    fuzzing::writeInput(ports::PORTS_CONFIG_FILE, data, size);
    for (const auto port : {ports::Port::LPT1, ports::Port::LPT2, ports::Port::COM1, ports::Port::COM2}) {
        const ports::Route route = ports::routeFor(port);
        if (route.kind == ports::Route::Kind::Command && route.words.empty()) {
            __builtin_trap();  // a command route with no program
        }
    }
    return 0;
}
