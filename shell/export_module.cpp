// The export module: the cairo pictures behind the module's entry point.
#include "shell/export_module.h"

extern "C" __attribute__((visibility("default"))) bool tagsmith_encode_picture(const IndexedPicture* picture,
                                                                              PictureFormat format, double xDpi,
                                                                              double yDpi,
                                                                              std::vector<std::uint8_t>* out)
{
    // Any format other than Png goes to the PDF encoder. Only that encoder is given the dpi
    // values.
    return format == PictureFormat::Png ? encodePng(*picture, *out) : encodePdf(*picture, xDpi, yDpi, *out);
}
