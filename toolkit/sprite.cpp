#include "toolkit/sprite.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "platform/graphics/graphics.h"
#include "platform/base/file_start.h"
#include "platform/base/resources.h"
#include "toolkit/mouse.h"

namespace {

// imagesize's answer for a block of 65536 bytes or more.
constexpr unsigned TOO_LARGE = 0xFFFF;

// A picture file's path and contents.
struct PictureFile {
    std::string path;
    std::string bytes;
};

// The name as given in the current directory first, then the data directory
// beside the program, so that the pictures are found wherever it runs from.
// No more is read than the largest picture takes.
std::optional<PictureFile> readPicture(const char* fileName)
{
    if (std::optional<std::string> here = readFileStart(fileName, TOO_LARGE - 1)) {
        return PictureFile{fileName, std::move(*here)};
    }
    const auto installed = findDataFile(fileName);
    std::optional<std::string> there = installed ? readFileStart(*installed, TOO_LARGE - 1) : std::nullopt;
    if (!there) {
        return std::nullopt;
    }
    return PictureFile{*installed, std::move(*there)};
}

std::uint16_t wordAt(const std::string& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                      (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

}  // namespace

void Sprite::Init(int left, int top)
{
    x = static_cast<std::int16_t>(left);
    y = static_cast<std::int16_t>(top);
    bitmap.reset();
}

void Sprite::Load(const char* fileName)
{
    bitmap.reset();
    const std::optional<PictureFile> file = readPicture(fileName);
    if (!file) {
        return;
    }
    const std::string& bytes = file->bytes;
    unsigned size = TOO_LARGE;
    if (bytes.size() >= 4) {
        widthLess1 = wordAt(bytes, 0);
        heightLess1 = wordAt(bytes, 2);
        size = imagesize(0, 0, widthLess1, heightLess1);
    }
    // Deliberately all or nothing: a short file loads no picture rather than
    // one with a blank tail.
    if (size == TOO_LARGE || bytes.size() < size) {
        reportDamagedDataFile(file->path);
        return;
    }
    imageSize = static_cast<std::uint16_t>(size);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer) {
        return;
    }
    std::memcpy(buffer.get(), bytes.data(), size);
    bitmap = std::move(buffer);
}

void Sprite::Draw()
{
    if (!bitmap) {
        return;
    }
    mouse.Hide();
    putimage(x, y, bitmap.get(), COPY_PUT);
    mouse.Show();
}
