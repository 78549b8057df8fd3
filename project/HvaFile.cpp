/*
 * Turns section names and per-frame matrices into the bytes of an HVA motion file and back.
 * Writing runs down a chain: writeIdentityHva builds one frame of identity matrices for writeHva,
 * which cuts the names at their zero byte and passes them to writeHvaFields, where the bytes are
 * laid out. readHva goes the other way and checks both counts against the file's length before it
 * allocates or reads the body. It keeps names as text and as raw fields, so that writeHvaFields
 * can put back bytes that follow a name's zero.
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

void putField(std::vector<uint8_t>& out, const HvaName& field) {
    out.insert(out.end(), field.begin(), field.end());
}

} // namespace

// Works on UTF-8 bytes, not characters. With 14 ASCII letters and a two-byte letter, base has 16
// bytes and length starts at 15; base[15] is a continuation byte (10xxxxxx), so length drops to 14
// and the split letter is left out whole.
std::string hvaNameForPath(const std::string& path) {
    const QByteArray base = QFileInfo(QString::fromStdString(path)).completeBaseName().toUtf8();
    std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(base.size()), kHvaNameSize - 1);
    // Never end inside a character of more than one byte.
    while (length > 0 && length < static_cast<std::size_t>(base.size()) &&
           (static_cast<uint8_t>(base[static_cast<qsizetype>(length)]) & 0xC0) == 0x80)
        --length;
    return std::string(base.constData(), length);
}

HvaName hvaName(std::string_view text) {
    HvaName field{};
    // strnlen is bounded by text.size(), so text needs no terminating zero; the cap of 15 leaves
    // the last byte of the zeroed field as terminator.
    const std::size_t kept = std::min(strnlen(text.data(), text.size()), kHvaNameSize - 1);
    std::copy_n(text.data(), kept, field.begin());
    return field;
}

namespace {

std::vector<HvaName> namesUpToZero(std::span<const std::array<char, kHvaNameSize>> names) {
    std::vector<HvaName> fields;
    for (const auto& name : names)
        fields.push_back(hvaName(std::string_view(name.data(), name.size())));
    return fields;
}

} // namespace

std::vector<uint8_t> writeHva(const std::string& name,
                              std::span<const std::array<char, kHvaNameSize>> sectionNames,
                              std::span<const std::vector<HvaMatrix>> motion) {
    return writeHvaFields(hvaName(name), namesUpToZero(sectionNames), motion);
}

std::vector<uint8_t> writeHvaFields(const HvaName& name, std::span<const HvaName> sectionNames,
                                    std::span<const std::vector<HvaMatrix>> motion) {
    // The first section sets the frame count for the whole file. motion needs an entry for each
    // section name, as motion[s] is unchecked, while at(frame) throws std::out_of_range for a
    // section with fewer frames.
    const std::size_t frames = motion.empty() ? 0 : motion.front().size();
    std::vector<uint8_t> out;
    out.reserve(kHvaHeaderSize + sectionNames.size() * (kHvaNameSize + frames * kHvaMatrixSize));
    putField(out, name);
    putU32(out, static_cast<uint32_t>(frames));
    putU32(out, static_cast<uint32_t>(sectionNames.size()));
    for (const HvaName& section : sectionNames)
        putField(out, section);
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t s = 0; s < sectionNames.size(); ++s)
            for (float value : motion[s].at(frame))
                putU32(out, std::bit_cast<uint32_t>(value));
    return out;
}

namespace {

uint32_t u32At(const uint8_t* bytes) {
    // The top byte is widened before its shift, so that a value of 0x80 or more does not move into
    // the sign bit of an int.
    return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) |
           static_cast<uint32_t>(bytes[3]) << 24;
}

std::string nameAt(const uint8_t* bytes) {
    const auto* text = reinterpret_cast<const char*>(bytes);
    return std::string(text, strnlen(text, kHvaNameSize));
}

} // namespace

std::optional<HvaContents> readHva(std::span<const uint8_t> bytes, std::string& problem) {
    if (bytes.size() < kHvaHeaderSize) {
        problem = "The motion file is shorter than its 24-byte header.";
        return std::nullopt;
    }
    const uint64_t frames = u32At(bytes.data() + 16);
    const uint64_t sections = u32At(bytes.data() + 20);
    if (frames == 0 || sections == 0) {
        problem = "The motion file names " + std::to_string(frames) + " frames and " +
                  std::to_string(sections) + " sections; it needs at least one of each.";
        return std::nullopt;
    }
    // Each count is checked against the bytes before anything is multiplied.
    const uint64_t body = bytes.size() - kHvaHeaderSize;
    // Dividing instead of multiplying keeps huge counts from overflowing; the first test also
    // keeps the subtraction in the second from wrapping below zero.
    const bool fits = sections <= body / kHvaNameSize &&
                      frames <= (body - sections * kHvaNameSize) / (sections * kHvaMatrixSize);
    // The divisions round down, so an exact comparison must follow. One frame and one section need
    // 24 + 16 + 48 = 88 bytes; a file of 89 passes fits but is refused here.
    if (!fits ||
        kHvaHeaderSize + sections * (kHvaNameSize + frames * kHvaMatrixSize) != bytes.size()) {
        problem = "The motion file of " + std::to_string(frames) + " frames and " +
                  std::to_string(sections) + " sections is " + std::to_string(bytes.size()) +
                  " bytes long, which does not match them.";
        return std::nullopt;
    }
    HvaContents contents;
    contents.Name = nameAt(bytes.data());
    std::copy_n(bytes.data(), kHvaNameSize, contents.NameField.begin());
    const uint8_t* at = bytes.data() + kHvaHeaderSize;
    for (uint64_t n = 0; n < sections; ++n, at += kHvaNameSize) {
        contents.Sections.push_back(nameAt(at));
        HvaName& field = contents.SectionFields.emplace_back();
        std::copy_n(at, kHvaNameSize, field.begin());
    }
    // The file stores frame by frame, Motion section by section, so the full shape is made first
    // and then filled with the frame loop outermost.
    contents.Motion.assign(sections, std::vector<HvaMatrix>(frames));
    for (uint64_t frame = 0; frame < frames; ++frame)
        for (uint64_t n = 0; n < sections; ++n)
            for (float& value : contents.Motion[n][frame]) {
                value = std::bit_cast<float>(u32At(at));
                at += 4;
            }
    return contents;
}

std::vector<uint8_t>
writeIdentityHva(const std::string& name,
                 std::span<const std::array<char, kHvaNameSize>> sectionNames) {
    const std::vector<std::vector<HvaMatrix>> motion(sectionNames.size(), {kIdentityMatrix});
    return writeHva(name, sectionNames, motion);
}
