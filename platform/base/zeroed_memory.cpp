#include "platform/base/zeroed_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t LARGE_PAGE = std::size_t{2} << 20;

}  // namespace

// Memory of many megabytes in the system's small pages would cost a fault
// for every 4 KB as it is first written; in a virtual machine each fault
// costs more again. From half a large page up it is asked for in large pages
// (where the system allows them: Linux's transparent huge pages, only a hint)
// and mapped in one call. Only whole large pages on their own boundary can
// be large pages, so such memory is rounded up to whole ones and aligned.
ZeroedMemory::ZeroedMemory(std::size_t bytes) : bytes_(std::max<std::size_t>(bytes, 1))
{
    const bool large = bytes_ >= LARGE_PAGE / 2;
    if (large) {
        bytes_ = (bytes_ + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
    }
    const std::size_t reserved = large ? bytes_ + LARGE_PAGE : bytes_;
    void* memory = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::bad_alloc();
    }
    memory_ = static_cast<std::uint8_t*>(memory);
    if (large) {
        // Unmapped again: the part before the first boundary and the part
        // past the last large page.
        const auto address = reinterpret_cast<std::uintptr_t>(memory);
        const std::size_t lead = (LARGE_PAGE - address % LARGE_PAGE) % LARGE_PAGE;
        if (lead != 0) {
            munmap(memory_, lead);
        }
        munmap(memory_ + lead + bytes_, LARGE_PAGE - lead);
        memory_ += lead;
        madvise(memory_, bytes_, MADV_HUGEPAGE);
    }
#ifdef MADV_POPULATE_WRITE
    madvise(memory_, bytes_, MADV_POPULATE_WRITE);
#endif
}

ZeroedMemory::~ZeroedMemory()
{
    munmap(memory_, bytes_);
}
