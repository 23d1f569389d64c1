/*
 * Reads the driver settings file, a run of type-tagged records, into a PictureTarget. At most 64
 * KiB is read and copied to unsigned bytes. RecordReader walks those bytes with bounds-checked
 * reads of a byte, a little-endian word or a run of text, and each read returns false instead of
 * passing the end. The loop stops at the first failed read or unknown type. A result comes back
 * only when a name, a size and a colour count have all been seen.
 */
#include "platform/printers/printer_settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/file_start.h"

namespace {

// Far more than any settings the program writes (a name of at most 255 bytes
// and two short records); the rest of a larger file is never looked at.
constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

// A cursor over the file's bytes that refuses to read past the end.
class RecordReader {
public:
    explicit RecordReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ >= bytes_.size(); }

    bool byte(std::uint8_t& value)
    {
        if (atEnd()) {
            return false;
        }
        value = bytes_[position_++];
        return true;
    }

    bool word(std::uint16_t& value)
    {
        // Cannot wrap below zero: position_ only moves after a check that the bytes are there.
        // With 3 bytes and position 2, 1 < 2 fails.
        if (bytes_.size() - position_ < 2) {
            return false;
        }
        // Low byte first: bytes 0x80, 0x02 give 0x0280, 640.
        value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
        position_ += 2;
        return true;
    }

    bool text(std::size_t length, std::string& value)
    {
        if (bytes_.size() - position_ < length) {
            return false;
        }
        value.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + length));
        position_ += length;
        return true;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t position_ = 0;
};

}  // namespace

std::optional<PictureTarget> ReadPictureTarget(const char* path)
{
    const std::optional<std::string> contents = readFileStart(path, MAX_SETTINGS_BYTES);
    if (!contents) {
        return std::nullopt;
    }
    // Unsigned bytes keep the shifts in word from sign-extending a char above 127.
    const std::vector<std::uint8_t> bytes(contents->begin(), contents->end());

    PictureTarget target;
    bool haveName = false;
    bool haveSize = false;
    bool haveColors = false;
    RecordReader reader(bytes);
    std::uint8_t type = 0;
    while (reader.byte(type)) {
        if (type == SETTINGS_OUTPUT_NAME) {
            std::uint8_t length = 0;
            std::string name;
            // A length byte of 10 with only 4 bytes left ends the reading; a name from an earlier
            // record still stands.
            if (!reader.byte(length) || !reader.text(length, name)) {
                break;
            }
            target.name = std::move(name);
            haveName = true;
        } else if (type == SETTINGS_BITMAP_SIZE) {
            std::uint16_t width = 0;
            std::uint16_t height = 0;
            if (!reader.word(width) || !reader.word(height)) {
                break;
            }
            // Read as signed 16-bit, so a stored 0xFFFF becomes -1.
            target.width = static_cast<std::int16_t>(width);
            target.height = static_cast<std::int16_t>(height);
            haveSize = true;
        } else if (type == SETTINGS_BITMAP_COLORS) {
            std::uint16_t colors = 0;
            if (!reader.word(colors)) {
                break;
            }
            target.colors = colors;
            haveColors = true;
        } else {
            // The payload length of an unknown type cannot be known, so nothing after it can be
            // found.
            break;
        }
    }
    // An empty file reads no records and so gives nothing.
    if (!haveName || !haveSize || !haveColors) {
        return std::nullopt;
    }
    return target;
}
