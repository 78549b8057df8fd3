/*
 * Turns a project and its header into the bytes of a recovery copy and back, both directions
 * walking the same fields in the same order. Writing appends to one growing vector, while reading
 * moves a cursor that throws IoError as soon as a field does not fit. The project travels as one
 * opaque block, and its own rules are applied only by readProjectFile at the end.
 */
#include "RecoveryFile.h"

#include "ProjectLoading.h"

#include <Errors.h>
#include <LittleEndian.h>

#include <cstring>

namespace {

constexpr std::size_t kMagicSize = 16;
// The array also counts the literal's closing zero, which is neither written nor compared.
static_assert(sizeof(kRecoveryMagic) == kMagicSize + 1);

void putUint32(std::vector<uint8_t>& bytes, uint32_t value) {
    uint8_t field[4];
    writeInt32LE(static_cast<int32_t>(value), field);
    bytes.insert(bytes.end(), field, field + 4);
}

void putText(std::vector<uint8_t>& bytes, const std::string& text) {
    // A longer text than a reader takes is cut, never written whole.
    const std::size_t size = std::min<std::size_t>(text.size(), kMaxRecoveryText);
    // The size stored is the cut one: a text of 5000 bytes becomes the length 4096 and its first
    // 4096 bytes, which text() accepts.
    putUint32(bytes, static_cast<uint32_t>(size));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
}

// Reads the copy front to back; every read checks what is left.
class RecoveryReader {
public:
    explicit RecoveryReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // m_at never passes the end, so this subtraction cannot wrap, as m_at + size could. The part
    // returned is a view into the caller's bytes, not a copy.
    std::span<const uint8_t> take(std::size_t size) {
        if (m_bytes.size() - m_at < size)
            throw IoError("it ends early");
        const std::span<const uint8_t> part = m_bytes.subspan(m_at, size);
        m_at += size;
        return part;
    }
    uint32_t uint32() { return static_cast<uint32_t>(readInt32LE(take(4).data())); }
    std::string text() {
        const uint32_t size = uint32();
        if (size > kMaxRecoveryText)
            throw IoError("a name in it is too long");
        const std::span<const uint8_t> part = take(size);
        return std::string(part.begin(), part.end());
    }
    bool done() const { return m_at == m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
    std::size_t m_at = 0;
};

} // namespace

std::vector<uint8_t> recoveryFileBytes(const RecoveryHeader& header,
                                       const ProjectSnapshot& project) {
    return recoveryFileBytes(header, projectBytes(project));
}

std::vector<uint8_t> recoveryFileBytes(const RecoveryHeader& header,
                                       std::span<const uint8_t> file) {
    std::vector<uint8_t> bytes(kRecoveryMagic, kRecoveryMagic + kMagicSize);
    // The fixed fields come to 52 bytes, so this one reservation covers the whole copy.
    bytes.reserve(file.size() + 64 + header.FileName.size() + header.UnwrittenFolder.size() +
                  header.ImportedFrom.size());
    putUint32(bytes, kRecoveryVersion);
    // Going through unsigned keeps the bits of a negative time: -1 is stored as two words of
    // 0xFFFFFFFF, low word first.
    const auto taken = static_cast<uint64_t>(header.Taken);
    putUint32(bytes, static_cast<uint32_t>(taken));
    putUint32(bytes, static_cast<uint32_t>(taken >> 32));
    putUint32(bytes, static_cast<uint32_t>(header.Frame));
    putText(bytes, header.FileName);
    putText(bytes, header.UnwrittenFolder);
    putText(bytes, header.ImportedFrom);
    putUint32(bytes, static_cast<uint32_t>(file.size()));
    bytes.insert(bytes.end(), file.begin(), file.end());
    putUint32(bytes, 0); // no undo history
    return bytes;
}

RecoveryContents readRecoveryFile(std::span<const uint8_t> bytes) {
    RecoveryReader in(bytes);
    // The length is tested first so that memcmp cannot read past a short input.
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kRecoveryMagic, kMagicSize) != 0)
        throw IoError("it is not a recovery copy");
    in.take(kMagicSize);
    if (in.uint32() != kRecoveryVersion)
        throw IoError("it was written by another version of Kvadrel");
    RecoveryContents contents;
    RecoveryHeader& header = contents.Header;
    // Two statements fix the order of the reads; inside one expression the operands of | could be
    // evaluated either way round.
    const uint64_t low = in.uint32();
    const uint64_t high = in.uint32();
    header.Taken = static_cast<int64_t>(high << 32 | low);
    header.Frame = static_cast<int32_t>(in.uint32());
    header.FileName = in.text();
    header.UnwrittenFolder = in.text();
    header.ImportedFrom = in.text();
    const std::span<const uint8_t> project = in.take(in.uint32());
    if (in.uint32() != 0)
        throw IoError("its undo history cannot be read");
    if (!in.done())
        throw IoError("it holds bytes after its project");
    std::string error;
    if (!readProjectFile(project.data(), project.size(), contents.Project, error))
        throw IoError("its project: " + error);
    // The two other texts may be empty, the file name may not.
    if (header.FileName.empty())
        throw IoError("its project has no name");
    return contents;
}
