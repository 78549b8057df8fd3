/*
 * Builds a one-frame HVA file in memory by appending to one byte vector, so the order of the put
 * calls is the file layout.
 */
#include "HvaFile.h"

#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Leaves room for at least one zero: "tank" gives 4 bytes and 12 zeros, a 20-byte text gives 15
// bytes and 1 zero.
void putName(std::vector<uint8_t>& out, const char* text, std::size_t length) {
    const std::size_t kept = std::min(length, kHvaNameSize - 1);
    out.insert(out.end(), text, text + kept);
    out.insert(out.end(), kHvaNameSize - kept, 0);
}

} // namespace

std::string hvaNameForPath(const std::string& path) {
    const QByteArray base = QFileInfo(QString::fromStdString(path)).completeBaseName().toUtf8();
    // With 14 ASCII letters and then a two-byte character, the cut at 15 would split the
    // character, so the length drops to 14.
    std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(base.size()), kHvaNameSize - 1);
    // Never end inside a character of more than one byte.
    while (length > 0 && length < static_cast<std::size_t>(base.size()) &&
           (static_cast<uint8_t>(base[static_cast<qsizetype>(length)]) & 0xC0) == 0x80)
        --length;
    return std::string(base.constData(), length);
}

std::vector<uint8_t>
writeIdentityHva(const std::string& name,
                 std::span<const std::array<char, kHvaNameSize>> sectionNames) {
    constexpr uint32_t kFrames = 1;
    constexpr float kIdentity[kHvaMatrixValues] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::vector<uint8_t> out;
    // Two sections take 24 + 2 x (16 + 48) = 152 bytes.
    out.reserve(kHvaHeaderSize + sectionNames.size() * (kHvaNameSize + kHvaMatrixSize));
    putName(out, name.data(), name.size());
    putU32(out, kFrames);
    putU32(out, static_cast<uint32_t>(sectionNames.size()));
    // strnlen stops at the array's end, as a name filling all 16 bytes has no zero.
    for (const auto& section : sectionNames)
        putName(out, section.data(), strnlen(section.data(), section.size()));
    for (uint32_t frame = 0; frame < kFrames; ++frame)
        for (std::size_t s = 0; s < sectionNames.size(); ++s)
            for (float value : kIdentity)
                putU32(out, std::bit_cast<uint32_t>(value));
    return out;
}
