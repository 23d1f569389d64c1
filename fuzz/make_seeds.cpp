// Writes the fuzz targets' seed corpus, small valid files made by the
// program's own code and data:
//
//   make_seeds CORPUS_DIR
//
// CORPUS_DIR/<target>/ receives a few files for each target.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/base/resources.h"
#include "platform/graphics/graphics.h"
#include "platform/printers/printer_settings.h"
#include "print/printer_exchange.h"
#include "settings/printer_config.h"
#include "tests/support/scripted_pc.h"
#include "toolkit/screen.h"

namespace fs = std::filesystem;

namespace {

void copyDataFile(const char* name, const fs::path& to)
{
    const auto from = findDataFile(name);
    if (!from) {
        throw std::runtime_error(std::string("no data file ") + name);
    }
    fs::copy_file(*from, to, fs::copy_options::overwrite_existing);
}

void writeBytes(const fs::path& to, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_seeds CORPUS_DIR\n";
        return 2;
    }
    const fs::path corpus = fs::absolute(argv[1]);
    for (const char* target : {"printer_config", "picture", "stroke_font", "printer_settings", "ports"}) {
        fs::create_directories(corpus / target);
    }

    // printer.cfg: the record a first run saves, and one for each kind of
    // choice a press room leaves (a colour printer in the user colours, the
    // picture target in portrait).
    PrinterConfig config;
    if (!SavePrinterConfig(config, (corpus / "printer_config" / "default").c_str())) {
        return 1;
    }
    PrinterConfig colour;
    colour.setupDone = 1;
    colour.colorPrinting = 1;
    colour.useUserDefinedColors = 1;
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        colour.printerSelected[printer] = printer == PRINTER_HP_DJ500C ? 1 : 0;
    }
    colour.port = 2;
    if (!SavePrinterConfig(colour, (corpus / "printer_config" / "dj500c_user_colours").c_str())) {
        return 1;
    }
    PrinterConfig picture;
    picture.landscape = 0;
    picture.stateIndex = 4;
    for (int printer = 0; printer < PRINTER_COUNT; ++printer) {
        picture.printerSelected[printer] = printer == PRINTER_PCX ? 1 : 0;
    }
    if (!SavePrinterConfig(picture, (corpus / "printer_config" / "pcx_portrait").c_str())) {
        return 1;
    }

    // Pictures: the press that comes with the program, and a tiny block
    // taken with getimage.
    copyDataFile("press1.", corpus / "picture" / "press1.");
    {
        ScriptedPc pc;
        graphicsScreen.InitGraphics();
        setfillstyle(SOLID_FILL, 12);
        bar(0, 0, 10, 2);
        putpixel(3, 1, 1);
        std::vector<std::uint8_t> block(imagesize(0, 0, 10, 2));
        getimage(0, 0, 10, 2, block.data());
        writeBytes(corpus / "picture" / "small", block);
    }

    // The bold font as the build makes it.
    copyDataFile("BOLD.CHR", corpus / "stroke_font" / "BOLD.CHR");

    // The driver settings file as the print job writes it for a picture.
    const fs::path previous = fs::current_path();
    fs::current_path(corpus / "printer_settings");
    const int written = WriteBitmapSpec(640, 480, 16, "myfile.pcx");
    fs::rename(PRINTER_SETTINGS_FILE, "picture_target");
    fs::current_path(previous);
    if (written != 1) {
        return 1;
    }

    // ports.cfg: the lines the ports module documents.
    std::ofstream(corpus / "ports" / "routes") << "# comment\n"
                                                  "LPT1: file /home/me/plate.prn\n"
                                                  "LPT2: device /dev/usb/lp0\n"
                                                  "COM1: command lp -d office -o raw\n";
    return 0;
}
