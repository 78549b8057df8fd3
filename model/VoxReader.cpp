/*
 * Parses the bytes of a model file into VoxContents, or refuses them with a reason. readContents
 * checks the file header and MAIN, then readChildren walks MAIN's children and hands each to
 * VoxChunks with a ContentReader limited to that chunk's content. VoxChunks gathers models,
 * palette and nodes in file order; finish places the models only once all chunks are read, since a
 * node may name nodes and models that come later. A failed check at any depth throws VoxRefusal,
 * which readVox turns into the problem text.
 */
#include "VoxFile.h"

#include "LittleEndian.h"
#include "VoxScene.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// Why the bytes are refused; caught by readVox.
struct VoxRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A chunk's id as text, with '?' for a byte that is not printable.
std::string chunkName(const uint8_t* id) {
    std::string name(4, '?');
    for (std::size_t i = 0; i < 4; ++i)
        if (id[i] >= 0x20 && id[i] < 0x7F)
            name[i] = static_cast<char>(id[i]);
    return name;
}

// Reads the content of one chunk, never past its end.
class ContentReader {
public:
    // Keeps a view of the bytes, not a copy, so the file's bytes must outlive the reader.
    ContentReader(std::span<const uint8_t> bytes, std::string chunk)
        : m_bytes(bytes), m_chunk(std::move(chunk)) {}

    int32_t number() {
        need(4);
        const int32_t value = readInt32LE(m_bytes.data() + m_at);
        m_at += 4;
        return value;
    }
    // A count of items of at least itemBytes bytes each that the rest of
    // the content can hold.
    std::size_t count(std::size_t itemBytes) {
        const int32_t value = number();
        // The sign is tested before the conversion to an unsigned type, and the bytes left are
        // divided rather than the count multiplied, so nothing can overflow. With 10 bytes left
        // and items of 4, a count of 2 passes and 3 is refused. Callers can size their buffers by
        // the result, as it is bounded by the chunk.
        if (value < 0 || std::size_t(value) > left() / itemBytes)
            throw VoxRefusal("the " + m_chunk + " chunk counts " + std::to_string(value) +
                             " items that its " + std::to_string(m_bytes.size()) +
                             " bytes cannot hold");
        return std::size_t(value);
    }
    std::string text() {
        const std::size_t length = count(1);
        std::string value(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return value;
    }
    std::vector<std::pair<std::string, std::string>> dictionary() {
        // A pair takes at least 8 bytes, the two lengths of empty strings.
        const std::size_t pairs = count(8);
        std::vector<std::pair<std::string, std::string>> entries;
        entries.reserve(pairs);
        for (std::size_t n = 0; n < pairs; ++n) {
            // The key is read in a statement of its own because the order in which function
            // arguments are evaluated is not fixed; two text() calls in one argument list could
            // swap key and value.
            std::string key = text();
            entries.emplace_back(std::move(key), text());
        }
        return entries;
    }
    const uint8_t* take(std::size_t size) {
        need(size);
        // Points into the file's bytes, so it stays valid when the reader moves on.
        const uint8_t* at = m_bytes.data() + m_at;
        m_at += size;
        return at;
    }
    std::size_t left() const { return m_bytes.size() - m_at; }
    const std::string& chunk() const { return m_chunk; }

private:
    void need(std::size_t size) const {
        // Checked before m_at moves, which keeps m_at at or below the size and the subtraction in
        // left() from wrapping around.
        if (size > left())
            throw VoxRefusal("the " + m_chunk + " chunk ends inside its content");
    }
    std::span<const uint8_t> m_bytes;
    std::string m_chunk;
    std::size_t m_at = 0;
};

using Dictionary = std::vector<std::pair<std::string, std::string>>;

// When a key is repeated the first pair wins. The pointer returned leads into entries and is good
// only while they live.
const std::string* valueOf(const Dictionary& entries, const char* key) {
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

std::array<int32_t, 3> translationOf(const std::string& text, int32_t node) {
    std::array<int32_t, 3> values{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int32_t& value : values) {
        // std::from_chars does not skip leading spaces itself. On text that has run out it reports
        // an error, so "1 2" is refused for want of a third number, while anything after the third
        // is ignored.
        while (at < end && *at == ' ')
            ++at;
        const auto [next, failure] = std::from_chars(at, end, value);
        // Exactly 2^30 either way still passes, the same limit composePlaces sets on composed
        // translations.
        if (failure != std::errc() || std::llabs(value) > (1 << 30))
            throw VoxRefusal("node " + std::to_string(node) + " has the translation \"" + text +
                             "\", not three whole numbers");
        at = next;
    }
    return values;
}

VoxNode transformNode(ContentReader& content, int32_t id) {
    VoxNode node;
    node.Type = VoxNode::Kind::Transform;
    const Dictionary attributes = content.dictionary();
    if (const std::string* name = valueOf(attributes, "_name"))
        node.Name = *name;
    node.Children.push_back(content.number());
    content.number(); // reserved
    content.number(); // layer
    // Each frame takes at least the 4 bytes of its dictionary's pair count.
    const std::size_t frames = content.count(4);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const Dictionary values = content.dictionary();
        // Only the first frame sets the place. Later ones are still read, so one that overruns the
        // chunk refuses the file.
        if (frame > 0)
            continue;
        if (const std::string* moved = valueOf(values, "_t"))
            node.Place.Translation = translationOf(*moved, id);
        if (const std::string* turn = valueOf(values, "_r")) {
            int byte = -1;
            const auto [end, failure] =
                std::from_chars(turn->data(), turn->data() + turn->size(), byte);
            // The whole text has to be a number from 0 to 255: "17" is taken, "17x" fails because
            // parsing stops before the end, and "300" fails the range test before the cast to a
            // byte could cut it down to 44.
            const std::optional<VoxTurn> turned = failure == std::errc() &&
                                                          end == turn->data() + turn->size() &&
                                                          byte >= 0 && byte < 256
                                                      ? voxTurnOf(uint8_t(byte))
                                                      : std::nullopt;
            if (!turned)
                throw VoxRefusal("node " + std::to_string(id) + " has the rotation \"" + *turn +
                                 "\", which is not a turn");
            node.Place.Turn = *turned;
        }
    }
    return node;
}

VoxNode groupOrShape(ContentReader& content, VoxNode::Kind kind) {
    VoxNode node;
    node.Type = kind;
    content.dictionary();
    // A group's child is a 4-byte node number; a shape's entry is a model number and a dictionary,
    // at least 8 bytes.
    const std::size_t children = content.count(kind == VoxNode::Kind::Group ? 4 : 8);
    for (std::size_t n = 0; n < children; ++n) {
        node.Children.push_back(content.number());
        if (kind == VoxNode::Kind::Shape)
            content.dictionary();
    }
    return node;
}

// What the chunks give as they are read, in file order.
class VoxChunks {
public:
    // Takes one chunk; at is its offset in the file, used only in the refusal text.
    void read(const std::string& id, ContentReader content, std::size_t at);
    VoxContents finish();

private:
    void size(ContentReader& content);
    void voxels(ContentReader& content);
    void palette(ContentReader& content);
    void node(const std::string& id, ContentReader& content);

    VoxContents m_contents;
    VoxNodes m_nodes;
    bool m_wantVoxels = false; // a SIZE was read and its XYZI has not come yet
};

void VoxChunks::read(const std::string& id, ContentReader content, std::size_t at) {
    // Tested before the choice by id, so that even a chunk that would otherwise be skipped cannot
    // come between a SIZE and its XYZI. The model is already in the list by then, so the list's
    // length is its number counted from 1.
    if (m_wantVoxels && id != "XYZI")
        throw VoxRefusal("model " + std::to_string(m_contents.Models.size()) +
                         " keeps its voxels in a \"" + id + "\" chunk (at byte " +
                         std::to_string(at) + ") rather than XYZI, which Kvadrel cannot read");
    if (id == "SIZE")
        size(content);
    else if (id == "XYZI")
        voxels(content);
    else if (id == "RGBA")
        palette(content);
    else if (id == "nTRN" || id == "nGRP" || id == "nSHP")
        node(id, content);
}

void VoxChunks::size(ContentReader& content) {
    if (m_contents.Models.size() == kVoxMaxFileModels)
        throw VoxRefusal("it holds more than " + std::to_string(kVoxMaxFileModels) + " models");
    VoxModel model;
    for (int32_t& size : model.Size)
        size = content.number();
    // All three sizes are read before any is judged, so the refusal can show the full size. The
    // model is not in the list yet, hence the + 1 in its number.
    for (int32_t size : model.Size)
        if (size < 1 || size > kVoxMaxModelSize)
            throw VoxRefusal("model " + std::to_string(m_contents.Models.size() + 1) + " is " +
                             std::to_string(model.Size[0]) + " x " + std::to_string(model.Size[1]) +
                             " x " + std::to_string(model.Size[2]) +
                             " voxels; a section holds 1 to 255 on each axis");
    m_contents.Models.push_back(std::move(model));
    // The model just added stays the last one until its voxels arrive, which is what lets voxels()
    // find it with back().
    m_wantVoxels = true;
}

void VoxChunks::voxels(ContentReader& content) {
    if (!m_wantVoxels)
        throw VoxRefusal("an XYZI chunk comes without a SIZE chunk before it");
    m_wantVoxels = false;
    VoxModel& model = m_contents.Models.back();
    // Bounded by the chunk's real length, so the resize below cannot be driven by a made-up count.
    const std::size_t count = content.count(kVoxVoxelSize);
    model.Voxels.resize(count);
    for (std::size_t n = 0; n < count; ++n) {
        const uint8_t* voxel = content.take(kVoxVoxelSize);
        VoxVoxel& into = model.Voxels[n];
        into = VoxVoxel{voxel[0], voxel[1], voxel[2], voxel[3]};
        // Coordinates run from 0, so a model 10 wide takes X from 0 to 9.
        if (into.X >= model.Size[0] || into.Y >= model.Size[1] || into.Z >= model.Size[2] ||
            into.Colour == 0)
            throw VoxRefusal("voxel " + std::to_string(n + 1) + " of model " +
                             std::to_string(m_contents.Models.size()) + " (" +
                             std::to_string(into.X) + ", " + std::to_string(into.Y) + ", " +
                             std::to_string(into.Z) + ", colour " + std::to_string(into.Colour) +
                             (into.Colour == 0 ? ") has colour 0, which is no colour"
                                               : ") lies outside the model's size"));
    }
}

void VoxChunks::palette(ContentReader& content) {
    // Bytes beyond the 1024 needed are ignored. Should a file hold several RGBA chunks, the last
    // one counts.
    if (content.left() < kVoxPaletteSize)
        throw VoxRefusal("the RGBA chunk holds " + std::to_string(content.left()) +
                         " bytes, not the " + std::to_string(kVoxPaletteSize) + " of 256 colours");
    VoxPalette palette;
    for (VoxColour& colour : palette) {
        const uint8_t* entry = content.take(4);
        colour = VoxColour{entry[0], entry[1], entry[2], entry[3]};
    }
    m_contents.Palette = palette;
}

void VoxChunks::node(const std::string& id, ContentReader& content) {
    const int32_t number = content.number();
    VoxNode node = id == "nTRN"   ? transformNode(content, number)
                   : id == "nGRP" ? groupOrShape(content, VoxNode::Kind::Group)
                                  : groupOrShape(content, VoxNode::Kind::Shape);
    // emplace leaves an existing entry alone, so of two nodes with the same number the first is
    // kept.
    m_nodes.emplace(number, std::move(node));
}

VoxContents VoxChunks::finish() {
    if (m_wantVoxels)
        throw VoxRefusal("model " + std::to_string(m_contents.Models.size()) +
                         " has a SIZE chunk and no XYZI chunk after it");
    try {
        m_contents.Placements = placeModels(m_nodes, m_contents.Models);
    } catch (const std::range_error& error) {
        // readVox catches only VoxRefusal, so the scene's range error has to be turned into one
        // here.
        throw VoxRefusal(error.what());
    }
    // Moves the result out, so finish must be the last call on this object.
    return std::move(m_contents);
}

// The MAIN chunk's children, [begin, end) of bytes, each passed to chunks.
void readChildren(std::span<const uint8_t> bytes, std::size_t begin, std::size_t end,
                  VoxChunks& chunks) {
    for (std::size_t at = begin; at < end;) {
        if (end - at < kVoxChunkHeaderSize)
            throw VoxRefusal("the chunk at byte " + std::to_string(at) +
                             " runs past the MAIN chunk");
        const std::string id = chunkName(bytes.data() + at);
        const int32_t content = readInt32LE(bytes.data() + at + 4);
        const int32_t children = readInt32LE(bytes.data() + at + 8);
        // The header is known to fit, so this cannot wrap. Taking the content off the room before
        // comparing the children avoids adding two sizes from the file: with 40 bytes from at to
        // end the room is 28, and a content of 12 leaves at most 16 for children.
        const std::size_t room = end - at - kVoxChunkHeaderSize;
        if (content < 0 || children < 0 || std::size_t(content) > room ||
            std::size_t(children) > room - std::size_t(content))
            throw VoxRefusal("the " + id + " chunk at byte " + std::to_string(at) +
                             " runs past the MAIN chunk");
        chunks.read(
            id, ContentReader(bytes.subspan(at + kVoxChunkHeaderSize, std::size_t(content)), id),
            at);
        // Steps over the chunk's own children without reading them. The step is at least the 12
        // bytes of a header, so the loop ends even on empty chunks.
        at += kVoxChunkHeaderSize + std::size_t(content) + std::size_t(children);
    }
}

VoxContents readContents(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "VOX ", 4) != 0)
        throw VoxRefusal("it does not start with \"VOX \"; SLAB6 and other programs write "
                         ".vox files of their own");
    if (bytes.size() < kVoxFileHeaderSize + kVoxChunkHeaderSize)
        throw VoxRefusal("it ends before its MAIN chunk");
    const uint8_t* main = bytes.data() + kVoxFileHeaderSize;
    if (std::memcmp(main, "MAIN", 4) != 0)
        throw VoxRefusal("its first chunk is \"" + chunkName(main) + "\", not MAIN");
    const int32_t content = readInt32LE(main + 4);
    const int32_t children = readInt32LE(main + 8);
    const std::size_t room = bytes.size() - kVoxFileHeaderSize - kVoxChunkHeaderSize;
    if (content < 0 || children < 0 || std::size_t(content) > room ||
        std::size_t(children) > room - std::size_t(content))
        throw VoxRefusal("its MAIN chunk runs past the end of the file");
    // Any content of MAIN itself is skipped, and bytes after its children are not looked at.
    const std::size_t begin = kVoxFileHeaderSize + kVoxChunkHeaderSize + std::size_t(content);
    VoxChunks chunks;
    readChildren(bytes, begin, begin + std::size_t(children), chunks);
    VoxContents contents = chunks.finish();
    // The version is passed on as found; no value of it is refused.
    contents.Version = readInt32LE(bytes.data() + 4);
    return contents;
}

} // namespace

std::optional<VoxContents> readVox(std::span<const uint8_t> bytes, std::string& problem) {
    try {
        return readContents(bytes);
    } catch (const VoxRefusal& refusal) {
        // problem is written only on refusal and keeps its old text on success.
        problem = refusal.what();
        return std::nullopt;
    }
}
