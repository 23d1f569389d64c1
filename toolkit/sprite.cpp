#include "toolkit/sprite.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/graphics/graphics.h"
#include "platform/base/resources.h"
#include "toolkit/mouse.h"

namespace {

// imagesize's answer for a block of 65536 bytes or more.
constexpr unsigned TOO_LARGE = 0xFFFF;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The name as given in the current directory first, then the data directory
// beside the program, so that the pictures are found wherever it runs from.
File openPicture(const char* fileName)
{
    if (std::FILE* file = std::fopen(fileName, "rb")) {
        return File(file);
    }
    const auto installed = findDataFile(fileName);
    return File(installed ? std::fopen(installed->c_str(), "rb") : nullptr);
}

bool readWord(std::FILE* file, std::uint16_t& value)
{
    unsigned char bytes[2];
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        return false;
    }
    value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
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
    const File file = openPicture(fileName);
    if (!file || !readWord(file.get(), widthLess1) || !readWord(file.get(), heightLess1)) {
        return;
    }
    const unsigned size = imagesize(0, 0, widthLess1, heightLess1);
    if (size == TOO_LARGE) {
        return;
    }
    imageSize = static_cast<std::uint16_t>(size);
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return;
    }
    // Deliberately all or nothing: a short file loads no picture rather than
    // one with a blank tail.
    if (std::fread(buffer.get(), 1, size, file.get()) != size) {
        return;
    }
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
