/*
 * Builds the bytes of a model file in one growing buffer. writeVox opens MAIN, then has writeModel
 * add the SIZE and XYZI chunks, writeScene the nodes and a layer, and adds the palette last.
 * ChunkWriter writes each chunk header with zero sizes and fills in the content size when the
 * chunk is closed; MAIN's children size is filled in at the very end, when the total is known.
 */
#include "VoxFile.h"

#include "LittleEndian.h"

#include <cstring>
#include <string>

namespace {

class ChunkWriter {
public:
    void number(int32_t value) {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + 4);
        writeInt32LE(value, m_bytes.data() + at);
    }
    void raw(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    void text(const std::string& value) {
        number(static_cast<int32_t>(value.size()));
        raw(value.data(), value.size());
    }
    void dictionary(const std::vector<std::pair<std::string, std::string>>& entries) {
        number(static_cast<int32_t>(entries.size()));
        for (const auto& [key, value] : entries) {
            text(key);
            text(value);
        }
    }
    // Starts a chunk without children; end() closes it.
    std::size_t begin(const char* id) {
        // Returns an offset rather than a pointer, because the buffer may move in memory as it
        // grows.
        const std::size_t at = m_bytes.size();
        raw(id, 4);
        number(0);
        number(0);
        return at;
    }
    void end(std::size_t chunk) {
        // Counts everything written since the header, so the chunk must be closed before the next
        // begins. A SIZE chunk begun at 20 ends at 44, giving 44 - 20 - 12 = 12 bytes.
        writeInt32LE(static_cast<int32_t>(m_bytes.size() - chunk - kVoxChunkHeaderSize),
                     m_bytes.data() + chunk + 4);
    }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

void writeModel(ChunkWriter& out, const VoxModel& model) {
    std::size_t chunk = out.begin("SIZE");
    for (int32_t size : model.Size)
        out.number(size);
    out.end(chunk);
    chunk = out.begin("XYZI");
    out.number(static_cast<int32_t>(model.Voxels.size()));
    for (const VoxVoxel& voxel : model.Voxels) {
        const uint8_t bytes[kVoxVoxelSize] = {voxel.X, voxel.Y, voxel.Z, voxel.Colour};
        out.raw(bytes, sizeof bytes);
    }
    out.end(chunk);
}

// Transform node, then shape node, of model n (nodes 2 + 2n and 3 + 2n).
void writeModelNodes(ChunkWriter& out, const VoxModel& model, int32_t n) {
    std::size_t chunk = out.begin("nTRN");
    out.number(2 + 2 * n);
    if (model.Name.empty())
        out.dictionary({});
    else
        out.dictionary({{"_name", model.Name}});
    out.number(3 + 2 * n);
    out.number(-1); // reserved
    out.number(0);  // layer
    out.number(1);  // frames
    const auto& t = model.Place.Translation;
    std::vector<std::pair<std::string, std::string>> frame{
        {"_t", std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2])}};
    const std::optional<uint8_t> turn = voxTurnByte(model.Place.Turn);
    // A model that is not turned gets no "_r" entry; readVox then keeps its default, kVoxNoTurn.
    if (turn && model.Place.Turn != kVoxNoTurn)
        frame.emplace_back("_r", std::to_string(*turn));
    out.dictionary(frame);
    out.end(chunk);
    chunk = out.begin("nSHP");
    out.number(3 + 2 * n);
    out.dictionary({});
    out.number(1);
    // The shape names its model by position, which holds because writeVox writes the models in
    // this same order.
    out.number(n);
    out.dictionary({});
    out.end(chunk);
}

void writeScene(ChunkWriter& out, const std::vector<VoxModel>& models) {
    std::size_t chunk = out.begin("nTRN");
    out.number(0);
    out.dictionary({});
    out.number(1);  // the group
    out.number(-1); // reserved
    out.number(-1); // no layer
    out.number(1);
    out.dictionary({});
    out.end(chunk);
    chunk = out.begin("nGRP");
    out.number(1);
    out.dictionary({});
    out.number(static_cast<int32_t>(models.size()));
    // These numbers must match those writeModelNodes gives out. Nodes 0 and 1 are the root and the
    // group, so the third model, n = 2, has transform 6 and shape 7.
    for (std::size_t n = 0; n < models.size(); ++n)
        out.number(static_cast<int32_t>(2 + 2 * n));
    out.end(chunk);
    for (std::size_t n = 0; n < models.size(); ++n)
        writeModelNodes(out, models[n], static_cast<int32_t>(n));
    chunk = out.begin("LAYR");
    out.number(0);
    out.dictionary({});
    out.number(-1);
    out.end(chunk);
}

} // namespace

std::vector<uint8_t> writeVox(const VoxContents& contents) {
    ChunkWriter out;
    out.raw("VOX ", 4);
    out.number(kVoxWrittenVersion);
    // Left open on purpose: end() would count what follows as content, whereas for MAIN it is
    // children.
    const std::size_t main = out.begin("MAIN");
    for (const VoxModel& model : contents.Models)
        writeModel(out, model);
    writeScene(out, contents.Models);
    const std::size_t chunk = out.begin("RGBA");
    // A palette is always written, so a file read without one gains an RGBA chunk when it is
    // written again.
    for (const VoxColour& colour : contents.Palette ? *contents.Palette : voxDefaultPalette()) {
        const uint8_t bytes[4] = {colour.R, colour.G, colour.B, colour.A};
        out.raw(bytes, sizeof bytes);
    }
    out.end(chunk);
    // MAIN has no content of its own: its children follow its header.
    std::vector<uint8_t>& bytes = out.bytes();
    writeInt32LE(0, bytes.data() + main + 4);
    writeInt32LE(static_cast<int32_t>(bytes.size() - main - kVoxChunkHeaderSize),
                 bytes.data() + main + 8);
    // bytes is a reference into out, so without the move the whole buffer would be copied.
    return std::move(bytes);
}
