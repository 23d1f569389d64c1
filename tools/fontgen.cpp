// Build-time font converter.
//
//   fontgen bitmap OUT.cpp PRIMARY.psf SECONDARY.psf
//     Writes BITMAP_FONT_8X8 in code page 437 order. PRIMARY is an 8-pixel PSF1
//     console font with a Unicode table; characters it lacks are taken by
//     position from SECONDARY, an 8 x 8 PSF1 font in code page order.
//   fontgen stroke OUT.cpp SYMBOL HEADER GLYPHS
//     Embeds a stroke font (HEADER text, then the Hershey GLYPHS file) as the
//     BuiltinFont SYMBOL.
//   fontgen chr OUT HEADER GLYPHS
//     Writes the same stroke font text as a font file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Code page 437 as Unicode, with the graphic forms of the control codes.
const char32_t CP437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Other code points under which console fonts file some of these shapes.
char32_t alternative(char32_t c)
{
    // A result of 0 means there is no other code point; the caller tests for nonzero before using
    // it.
    switch (c) {
    case 0x25BA: return 0x25B6;  // black right-pointing pointer / triangle
    case 0x25C4: return 0x25C0;  // black left-pointing pointer / triangle
    default: return 0;
    }
}

// Reads the whole file as raw bytes. A file that cannot be opened throws, and main turns the
// exception into exit code 1 with its message.
std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each glyph is height bytes, one byte per pixel row, and glyphs keep their position in the file.
// unicode maps a code point to the index of its glyph.
struct Psf {
    int height = 0;
    std::vector<std::vector<unsigned char>> glyphs;
    std::map<char32_t, int> unicode;
};

Psf parsePsf1(const std::vector<unsigned char>& data, const std::string& path)
{
    // A PSF1 file starts with two magic bytes, then a mode byte and the glyph height. Mode bit 0
    // selects 512 glyphs instead of 256, and bit 1 says a Unicode table follows the glyphs.
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04) {
        throw std::runtime_error(path + " is not a PSF1 font");
    }
    Psf psf;
    const int mode = data[2];
    psf.height = data[3];
    const int count = (mode & 1) != 0 ? 512 : 256;
    std::size_t position = 4;
    // The size is checked before slicing. For example, 256 glyphs 8 high need 4 + 2048 = 2052
    // bytes.
    if (data.size() < position + static_cast<std::size_t>(count) * static_cast<std::size_t>(psf.height)) {
        throw std::runtime_error(path + " is truncated");
    }
    for (int i = 0; i < count; ++i) {
        psf.glyphs.emplace_back(data.begin() + static_cast<long>(position),
                                data.begin() + static_cast<long>(position) + psf.height);
        position += static_cast<std::size_t>(psf.height);
    }
    // The table holds little-endian 16-bit entries, each glyph's list ending with 0xFFFF. The
    // 0xFFFE marker itself is not recorded, but entries after it are recorded like any others.
    // emplace keeps the first glyph found for a repeated code point. Reading stops after count
    // glyphs or when fewer than two bytes remain.
    if ((mode & 2) != 0) {
        int glyph = 0;
        while (glyph < count && position + 1 < data.size()) {
            const char32_t code = static_cast<char32_t>(data[position] | (data[position + 1] << 8));
            position += 2;
            if (code == 0xFFFF) {
                ++glyph;
            } else if (code != 0xFFFE) {
                psf.unicode.emplace(code, glyph);
            }
        }
    }
    return psf;
}

int bitmap(const std::string& out, const std::string& primaryPath, const std::string& secondaryPath)
{
    const Psf primary = parsePsf1(readFile(primaryPath), primaryPath);
    const Psf secondary = parsePsf1(readFile(secondaryPath), secondaryPath);
    // Only the height is checked. The width is fixed at 8 because each row is one byte.
    if (primary.height != 8 || secondary.height != 8) {
        throw std::runtime_error("both fonts must be 8 pixels high");
    }
    std::ostringstream code;
    code << "// Generated by tools/fontgen from " << primaryPath << " and " << secondaryPath << ".\n";
    code << "#include \"platform/bitmap_font.h\"\n\nconst std::uint8_t BITMAP_FONT_8X8[256][8] = {\n";
    for (int c = 0; c < 256; ++c) {
        std::vector<unsigned char> rows(8, 0);
        // Positions 0, 0x20 and 0xFF stay blank, as eight zero rows, without consulting either
        // font.
        if (c != 0 && c != 0x20 && c != 0xFF) {
            // Each position is looked up in the primary font by its Unicode value, then by the
            // alternative code point, and otherwise is copied by position from the secondary font.
            // For example, position 0x10 tries 0x25BA, then 0x25B6, then secondary glyph 0x10.
            auto found = primary.unicode.find(CP437[c]);
            if (found == primary.unicode.end() && alternative(CP437[c]) != 0) {
                found = primary.unicode.find(alternative(CP437[c]));
            }
            rows = found != primary.unicode.end() ? primary.glyphs[static_cast<std::size_t>(found->second)]
                                                  : secondary.glyphs[static_cast<std::size_t>(c)];
        }
        code << "    {";
        for (int r = 0; r < 8; ++r) {
            char hex[8];
            // Each row is printed as "0xNN"; the buffer of 8 fits those four characters and the
            // terminator.
            std::snprintf(hex, sizeof hex, "0x%02X", rows[static_cast<std::size_t>(r)]);
            code << hex << (r < 7 ? ", " : "");
        }
        code << "},\n";
    }
    code << "};\n";
    // The file is written only after all 256 entries are formed, so an exception thrown earlier
    // leaves no output.
    std::ofstream(out) << code.str();
    return 0;
}

// Joins the header and the glyph file into one text. A newline is added when a non-empty header
// lacks one, so that the glyph data starts on a line of its own.
std::string strokeText(const std::string& headerPath, const std::string& glyphPath)
{
    const auto header = readFile(headerPath);
    const auto glyphs = readFile(glyphPath);
    std::string text(header.begin(), header.end());
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    text.append(glyphs.begin(), glyphs.end());
    return text;
}

int stroke(const std::string& out, const std::string& symbol, const std::string& headerPath,
           const std::string& glyphPath)
{
    const std::string text = strokeText(headerPath, glyphPath);
    std::string name;
    std::istringstream lines(text);
    // The font's name is the rest of the first line that starts with "font ". Without such a line,
    // no file is written.
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("font ", 0) == 0) {
            name = line.substr(5);
            break;
        }
    }
    if (name.empty()) {
        throw std::runtime_error(headerPath + " names no font");
    }
    std::ostringstream code;
    code << "// Generated by tools/fontgen from " << headerPath << " and " << glyphPath << ".\n";
    code << "#include \"platform/graphics_context.h\"\n\nnamespace {\nconst char DATA[] = {\n";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each byte is printed as a signed value from -128 to 127, with a line break after every
        // 24 values.
        code << static_cast<int>(static_cast<signed char>(text[i])) << (i % 24 == 23 ? ",\n" : ",");
    }
    // A terminating 0 follows the data, but the size given to BuiltinFont is text.size(), which
    // leaves that terminator out.
    code << "0};\n}  // namespace\n\n";
    code << "const BuiltinFont " << symbol << "{\"" << name << "\", DATA, " << text.size() << "};\n";
    std::ofstream(out) << code.str();
    return 0;
}

int chr(const std::string& out, const std::string& headerPath, const std::string& glyphPath)
{
    // Binary mode writes the joined text byte for byte, with no newline translation.
    std::ofstream(out, std::ios::binary) << strokeText(headerPath, glyphPath);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // The subcommand is chosen by its first word together with the exact argument count.
        // Anything else prints the usage and returns 2, while a thrown error returns 1.
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 4 && args[0] == "bitmap") {
            return bitmap(args[1], args[2], args[3]);
        }
        if (args.size() == 5 && args[0] == "stroke") {
            return stroke(args[1], args[2], args[3], args[4]);
        }
        if (args.size() == 4 && args[0] == "chr") {
            return chr(args[1], args[2], args[3]);
        }
        std::cerr << "usage: fontgen bitmap OUT PRIMARY SECONDARY | stroke OUT SYMBOL HEADER GLYPHS | chr OUT HEADER "
                     "GLYPHS\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "fontgen: " << error.what() << "\n";
        return 1;
    }
}
