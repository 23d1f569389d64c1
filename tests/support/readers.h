// The independent programs the printer tests read their output back with.
// Without its reader a test checks nothing, so a missing reader must not pass
// for a pass where the readers are promised: in CI (the environment variable
// CI set, as CI services do; scripts/setup.sh installs every reader) the test
// fails. On a developer's machine it is skipped, saying what to install.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

enum class IndependentReader {
    Ghostscript,    // gs renders PostScript
    PythonImaging,  // Python's PIL, run as /usr/bin/python3
    ImageMagick,    // convert
    Netpbm,         // pcxtoppm
    Poppler,        // pdfinfo and pdftoppm read PDF
};

inline const char* readerName(IndependentReader reader)
{
    switch (reader) {
        case IndependentReader::Ghostscript:
            return "Ghostscript (gs, package ghostscript)";
        case IndependentReader::PythonImaging:
            return "Python's imaging library (package python3-pil)";
        case IndependentReader::ImageMagick:
            return "ImageMagick (convert, package imagemagick)";
        case IndependentReader::Netpbm:
            return "netpbm (pcxtoppm, package netpbm)";
        case IndependentReader::Poppler:
            return "Poppler (pdfinfo and pdftoppm, package poppler-utils)";
    }
    return "an unknown reader";
}

inline bool readerInstalled(IndependentReader reader)
{
    const char* check = "false";
    switch (reader) {
        case IndependentReader::Ghostscript:
            check = "command -v gs";
            break;
        case IndependentReader::PythonImaging:
            check = "/usr/bin/python3 -c 'import PIL'";
            break;
        case IndependentReader::ImageMagick:
            check = "command -v convert";
            break;
        case IndependentReader::Netpbm:
            check = "command -v pcxtoppm";
            break;
        case IndependentReader::Poppler:
            check = "command -v pdfinfo && command -v pdftoppm";
            break;
    }
    return std::system((std::string(check) + " > /dev/null 2>&1").c_str()) == 0;
}

// Whether the run is a CI run: CI is set to anything but "", "0" or "false".
inline bool runningInCi()
{
    const char* value = std::getenv("CI");
    return value != nullptr && std::string(value) != "" && std::string(value) != "0" && std::string(value) != "false";
}

// Ends the current test when the reader is missing: a failure in CI, a skip
// elsewhere. Use it in the test body, where FAIL and GTEST_SKIP may return.
#define SKIP_OR_FAIL_WITHOUT(reader)                                                                       \
    do {                                                                                                   \
        if (!readerInstalled(reader)) {                                                                    \
            if (runningInCi()) {                                                                           \
                FAIL() << readerName(reader) << " is not installed; a CI run needs it (scripts/setup.sh)"; \
            }                                                                                              \
            GTEST_SKIP() << readerName(reader) << " is not installed";                                     \
        }                                                                                                  \
    } while (false)
