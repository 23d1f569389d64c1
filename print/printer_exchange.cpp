#include "print/printer_exchange.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/graphics/graphics.h"
#include "platform/printers/printer_settings.h"

namespace {

// The guard as it was before HoldVideoMode.
unsigned char savedVideoModeGuard = 0;

// The longest name the OutputName record's length byte can describe.
constexpr std::size_t MAX_OUTPUT_NAME_BYTES = 255;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using SettingsFile = std::unique_ptr<std::FILE, FileCloser>;

// Opened for appending in binary, created when absent; null on failure.
SettingsFile OpenForAppending()
{
    return SettingsFile(std::fopen(PRINTER_SETTINGS_FILE, "ab"));
}

void PutByte(std::FILE* file, std::uint8_t value)
{
    std::fputc(value, file);
}

void PutWord(std::FILE* file, std::uint16_t value)
{
    PutByte(file, static_cast<std::uint8_t>(value & 0xFF));
    PutByte(file, static_cast<std::uint8_t>(value >> 8));
}

// Closes the file; true when every byte written to it reached the disk's
// file (a full disk shows when the buffer is written out, at the close).
bool CloseWritten(SettingsFile file)
{
    const bool failed = std::ferror(file.get()) != 0;
    return std::fclose(file.release()) == 0 && !failed;
}

}  // namespace

void ClearSettings()
{
    std::remove(PRINTER_SETTINGS_FILE);
}

int WriteOutputName(const char* name)
{
    const std::size_t length = std::strlen(name);
    // Mended: a longer name used to get only the low 8 bits of its length, so
    // the driver would have read part of it as further records.
    if (length > MAX_OUTPUT_NAME_BYTES) {
        return 0;
    }
    SettingsFile file = OpenForAppending();
    if (!file) {
        return 0;
    }
    PutByte(file.get(), SETTINGS_OUTPUT_NAME);
    PutByte(file.get(), static_cast<std::uint8_t>(length));
    std::fwrite(name, 1, length, file.get());
    return CloseWritten(std::move(file)) ? 1 : 0;
}

int WriteBitmapSpec(std::int16_t width, std::int16_t height, std::uint16_t colors, const char* name)
{
    if ((colors != 2 && colors != 16 && colors != 256) || width == 0 || height == 0 || name[0] == '\0') {
        return 0;
    }
    ClearSettings();
    SettingsFile file;
    if (WriteOutputName(name) != 0) {
        file = OpenForAppending();
    }
    if (file) {
        PutByte(file.get(), SETTINGS_BITMAP_SIZE);
        PutWord(file.get(), static_cast<std::uint16_t>(width));
        PutWord(file.get(), static_cast<std::uint16_t>(height));
        PutByte(file.get(), SETTINGS_BITMAP_COLORS);
        PutWord(file.get(), colors);
        if (CloseWritten(std::move(file))) {
            return 1;
        }
    }
    // Mended: what a full disk let through of the records is no target, and
    // is not left behind.
    ClearSettings();
    return 0;
}

void HoldVideoMode()
{
    savedVideoModeGuard = videomodeguard();
    videomodeguard() = VIDEO_MODE_HELD;
}
