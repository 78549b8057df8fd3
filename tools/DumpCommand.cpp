/*
 * Prints a voxel model as text: once the file has loaded, a header line for each section and a
 * line for each cell with the used bit set. runDump walks the sections in file order and pushes
 * numbers and characters into a LineWriter, which passes them to stdout whenever its buffer runs
 * out of room. What remains must be flushed at the end, before the exit status can be decided.
 */
#include "Cli.h"
#include "CliArguments.h"
#include "Commands.h"
#include "SectionText.h"

#include "VxlModel.h"

#include <charconv>
#include <cstdio>

namespace {

// Collects the output and hands it to stdout in large blocks: a full grid
// has millions of lines.
class LineWriter {
public:
    // Covers a scope left early; after an explicit flush m_used is 0 and this writes nothing.
    ~LineWriter() { flush(); }
    void number(unsigned value) {
        // A 32-bit unsigned takes at most 10 digits, so with 16 bytes free std::to_chars cannot
        // run out of room and its error code needs no test.
        if (sizeof m_buffer - m_used < 16) {
            flush();
        }
        const auto result = std::to_chars(m_buffer + m_used, m_buffer + sizeof m_buffer, value);
        m_used = static_cast<std::size_t>(result.ptr - m_buffer);
    }
    void character(char c) {
        if (m_used == sizeof m_buffer) {
            flush();
        }
        m_buffer[m_used++] = c;
    }
    void endLine() { character('\n'); }
    void text(const std::string& text) {
        for (char c : text) {
            character(c);
        }
    }
    void flush() {
        std::fwrite(m_buffer, 1, m_used, stdout);
        m_used = 0;
    }

private:
    char m_buffer[1 << 16];
    std::size_t m_used = 0;
};

// For each section a line "section N NAME XxYxZ normals T" (NAME as
// sectionNameField gives it: one field), then one line "x y z colour normal"
// per used cell, in ascending x, then y, then z. An exported empty model
// gives its section lines and no cell line.
int runDump(const CliArguments& arguments) {
    VxlModel voxel;
    if (const int status = describeVoxelFile(voxel, arguments.file(0)); status != kExitOk) {
        return status;
    }
    LineWriter out;
    for (std::size_t n = 0; n < voxel.Sections.size(); ++n) {
        const VoxelSection& section = *voxel.Sections[n];
        const SectionTailer& tailer = section.Tailer;
        out.text("section ");
        out.number(static_cast<unsigned>(n));
        out.character(' ');
        out.text(sectionNameField(section.Header));
        out.character(' ');
        out.number(tailer.XSize);
        out.character('x');
        out.number(tailer.YSize);
        out.character('x');
        out.number(tailer.ZSize);
        out.text(" normals ");
        out.number(tailer.NormalsType);
        out.endLine();
        for (int32_t x = 0; x < section.gridX(); ++x) {
            for (int32_t y = 0; y < section.gridY(); ++y) {
                for (int32_t z = 0; z < section.gridZ(); ++z) {
                    const uint32_t cell = section.cell(x, y, z);
                    if ((cell & kUsedBit) == 0) {
                        continue;
                    }
                    out.number(static_cast<unsigned>(x));
                    out.character(' ');
                    out.number(static_cast<unsigned>(y));
                    out.character(' ');
                    out.number(static_cast<unsigned>(z));
                    out.character(' ');
                    // The low byte is the normal and the next one the colour: a cell ending in
                    // 0x1205 prints "18 5".
                    out.number((cell >> 8) & 0xFF);
                    out.character(' ');
                    out.number(cell & 0xFF);
                    out.endLine();
                }
            }
        }
    }
    // Empties m_buffer into stdio first; std::fflush then pushes out stdio's own buffer, so an
    // error there still reaches the exit status.
    out.flush();
    if (std::fflush(stdout) != 0) {
        return reportFailure("could not write the output");
    }
    return kExitOk;
}

} // namespace

// Commands.h declares this name extern; without that include a const at namespace scope would have
// internal linkage and other sources could not link to it.
const CliCommand kDumpCommand{
    .name = "dump",
    .files = "FILE.vxl",
    .fileCount = 1,
    .summary = "print every used cell: x y z colour normal",
    .description =
        "Prints, for each section, a line \"section N NAME XxYxZ normals T\", then one line "
        "\"x y z colour normal\" for each used cell, in ascending x, then y, then z. NAME is one "
        "field: as stored when it is made of printable ASCII other than a space, \" and \\; "
        "otherwise in double quotes, with \\\" for a double quote, \\\\ for a backslash and "
        "\\xNN for a byte that is not printable ASCII (\"FOOT R REAR\", \"\" for an empty "
        "name).",
    .options = {},
    .run = runDump,
};
