// A fresh PC for one test: its own graphics library and a machine over a
// scripted host, both current until it is destroyed.
#pragma once

#include "platform/graphics/graphics_context.h"
#include "platform/host/scripted_host.h"
#include "platform/pc/pc.h"

class ScriptedPc {
public:
    ScriptedPc() = default;
    ScriptedPc(const ScriptedPc&) = delete;
    ScriptedPc& operator=(const ScriptedPc&) = delete;

    host::ScriptedHost host;
    gfx::GraphicsContext graphics;
    pc::Machine machine{host};

private:
    gfx::ScopedGraphicsContext graphicsScope_{graphics};
    pc::ScopedMachine machineScope_{machine};
};
