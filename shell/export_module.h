// PNG and PDF pictures are made in a module of their own,
// tagsmith-export.so: cairo and the libraries it brings are loaded only
// when print is asked for such a picture, so that the program starts
// without them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/export/picture_export.h"

enum class PictureFormat { Png, Pdf };

// The module's one entry point: the picture encoded and appended to out
// (xDpi and yDpi give a PDF's page size); false when it cannot be made.
extern "C" bool tagsmith_encode_picture(const IndexedPicture* picture, PictureFormat format, double xDpi,
                                        double yDpi, std::vector<std::uint8_t>* out);

// Loads the module and encodes the picture into out; false, with a one-line
// reason in error, when the module cannot be loaded or the picture made.
[[nodiscard]] bool EncodePicture(const IndexedPicture& picture, PictureFormat format, double xDpi, double yDpi,
                                 std::vector<std::uint8_t>& out, std::string* error);
