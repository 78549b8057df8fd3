/*
 * Encodes a picture as PNG in memory and hands the finished bytes to safeSave, so an encoding
 * failure is reported before the output file is touched.
 */
#include "PngOutput.h"

#include "Cli.h"

#include "SafeSave.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstring>
#include <span>

int writePng(const PreviewImage& image, const std::string& output, PngAlpha alpha) {
    // Both formats hold 32 bits a pixel in the same layout, so the same copy serves either; RGB32
    // just ignores the alpha byte.
    QImage picture(image.Width, image.Height,
                   alpha == PngAlpha::Kept ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The source rows are packed, row y starting at pixel y * Width (row 2 of a 400-wide picture
    // at 800), while scanLine finds the row's start in the QImage.
    for (int32_t y = 0; y < image.Height; ++y)
        std::memcpy(picture.scanLine(y), image.Pixels.data() + std::size_t(y) * image.Width,
                    std::size_t(image.Width) * sizeof(uint32_t));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return reportFailure(output, "could not encode the PNG image");
    safeSave(QString::fromStdString(output),
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()),
                                      std::size_t(png.size())));
    return kExitOk;
}
