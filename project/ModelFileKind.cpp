/*
 * Tells a model by its leading bytes: the path version reads just as many as the longer magic
 * needs and hands them to the span version.
 */
#include "ModelFileKind.h"

#include <QFile>
#include <QString>

#include <cstring>

namespace {

constexpr char kVxlMagic[] = "Voxel Animation"; // with its zero byte: 16 bytes
constexpr char kVoxMagic[] = "VOX ";

bool startsWith(std::span<const uint8_t> bytes, const char* magic, std::size_t size) {
    return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
}

} // namespace

ModelFileKind modelFileKind(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, kVxlMagic, sizeof kVxlMagic))
        return ModelFileKind::Vxl;
    // The - 1 leaves out the array's closing zero byte, which is part of the VXL magic but not of
    // this one.
    if (startsWith(bytes, kVoxMagic, sizeof kVoxMagic - 1))
        return ModelFileKind::Vox;
    return ModelFileKind::NoModel;
}

ModelFileKind modelFileKindAt(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return ModelFileKind::NoModel;
    // A shorter file gives a shorter array, which startsWith turns down by its size before memcmp
    // reads it.
    const QByteArray head = file.read(qint64(sizeof kVxlMagic));
    return modelFileKind(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(head.data()), head.size()));
}
