#include "TemplateVxl.h"

#include "TemplatePalette.h"

#include <array>
#include <bit>

namespace {

// Appends little-endian values in file order.
class ByteWriter {
public:
    explicit ByteWriter(std::array<uint8_t, kTemplateVxlSize>& bytes) : m_bytes(bytes) {}

    void bytes(const uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            byte(data[i]);
        }
    }
    void byte(uint8_t value) { m_bytes.at(m_size++) = value; }
    void int32(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            byte(static_cast<uint8_t>(bits >> shift));
        }
    }
    void real(float value) { int32(static_cast<int32_t>(std::bit_cast<uint32_t>(value))); }

private:
    std::array<uint8_t, kTemplateVxlSize>& m_bytes;
    std::size_t m_size = 0;
};

constexpr int kColumns = 10 * 10;

// Column (0, 0): skip 4, four voxels of colour 252 and normal 2, count 4;
// then skip 2, count 0, count 0, which reaches z = 10.
constexpr uint8_t kSpanData[] = {0x04, 0x04, 0xFC, 0x02, 0xFC, 0x02, 0xFC,
                                 0x02, 0xFC, 0x02, 0x04, 0x02, 0x00, 0x00};

std::array<uint8_t, kTemplateVxlSize> buildTemplate() {
    std::array<uint8_t, kTemplateVxlSize> file{};
    ByteWriter out(file);

    // File header: magic, palettes, sections, tailers, body size, remap range, palette.
    const char magic[16] = "Voxel Animation";
    out.bytes(reinterpret_cast<const uint8_t*>(magic), sizeof magic);
    out.int32(1);
    out.int32(1);
    out.int32(1);
    out.int32(814);
    out.byte(16);
    out.byte(31);
    out.bytes(&kTemplatePalette[0][0], sizeof kTemplatePalette);

    // Section header: the name field keeps bytes after its terminator.
    const uint8_t name[16] = {'D',  'U',  'M',  'M',  'Y',  '0',  '1',  0x00,
                              0x11, 0x00, 0x00, 0x00, 0x91, 0x00, 0x00, 0x00};
    out.bytes(name, sizeof name);
    out.int32(0); // Number
    out.int32(1); // Spare1
    out.int32(0); // Spare2

    // Body: start table, end table, span data of the only used column.
    for (int column = 0; column < kColumns; ++column) {
        out.int32(column == 0 ? 0 : -1);
    }
    for (int column = 0; column < kColumns; ++column) {
        out.int32(column == 0 ? static_cast<int32_t>(sizeof kSpanData) - 1 : -1);
    }
    out.bytes(kSpanData, sizeof kSpanData);

    // Tailer: offsets relative to the body start, a zero scale and transform,
    // bounds 0..10, sizes and normals type.
    out.int32(0);
    out.int32(4 * kColumns);
    out.int32(8 * kColumns);
    out.real(0.0f);
    for (int i = 0; i < 12; ++i) {
        out.real(0.0f);
    }
    for (int i = 0; i < 3; ++i) {
        out.real(0.0f);
    }
    for (int i = 0; i < 3; ++i) {
        out.real(10.0f);
    }
    out.byte(10);
    out.byte(10);
    out.byte(10);
    out.byte(4);
    return file;
}

} // namespace

std::span<const uint8_t> templateVxl() {
    static const std::array<uint8_t, kTemplateVxlSize> bytes = buildTemplate();
    return bytes;
}
