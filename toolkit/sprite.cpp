#include "toolkit/sprite.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/base/file_start.h"
#include "platform/base/resources.h"
#include "toolkit/mouse.h"

namespace {

// imagesize's answer for a block of 65536 bytes or more.
constexpr unsigned TOO_LARGE = 0xFFFF;

// The name as given in the current directory first, then the data directory
// beside the program, so that the pictures are found wherever it runs from.
// No more is read than the largest picture takes.
std::optional<std::string> readPicture(const char* fileName)
{
    if (std::optional<std::string> here = readFileStart(fileName, TOO_LARGE - 1)) {
        return here;
    }
    const auto installed = findDataFile(fileName);
    return installed ? readFileStart(*installed, TOO_LARGE - 1) : std::nullopt;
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
    const std::optional<std::string> file = readPicture(fileName);
    if (!file || file->size() < 4) {
        return;
    }
    widthLess1 = wordAt(*file, 0);
    heightLess1 = wordAt(*file, 2);
    const unsigned size = imagesize(0, 0, widthLess1, heightLess1);
    // Deliberately all or nothing: a short file loads no picture rather than
    // one with a blank tail.
    if (size == TOO_LARGE || file->size() < size) {
        return;
    }
    imageSize = static_cast<std::uint16_t>(size);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer) {
        return;
    }
    std::memcpy(buffer.get(), file->data(), size);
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
