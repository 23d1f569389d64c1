// Memory for a whole printed page and the like: mapped from the system,
// which hands it over zeroed, so it needs no clearing of its own.
#pragma once

#include <cstddef>
#include <cstdint>

class ZeroedMemory {
public:
    // At least one byte; throws std::bad_alloc when the system has none.
    explicit ZeroedMemory(std::size_t bytes);
    ZeroedMemory(const ZeroedMemory&) = delete;
    ZeroedMemory& operator=(const ZeroedMemory&) = delete;
    ~ZeroedMemory();

    std::uint8_t* data() const { return memory_; }

private:
    std::size_t bytes_;
    std::uint8_t* memory_ = nullptr;
};
