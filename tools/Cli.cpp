/*
 * Turns the outcome of loading a VXL file into an exit status and, on failure, one line on
 * standard error. Each load is passed as a callable to the first loadFailure, which folds
 * exceptions and refused results into one LoadFailure; report then prints it. describeVoxelFile
 * alone gives a file the reader refused a second reading, as an empty model, before it reports
 * anything.
 */
#include "Cli.h"

#include "EmptyVxlModel.h"
#include "Errors.h"
#include "Utf8Path.h"
#include "VxlFileCheck.h"
#include "VxlModel.h"

#include "ModelFileKind.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

int reportFailure(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "kvadrel-cli: %s: %s\n", file.c_str(), message.c_str());
    return kExitFailure;
}

int reportFailure(const std::string& message) {
    std::fprintf(stderr, "kvadrel-cli: %s\n", message.c_str());
    return kExitFailure;
}

namespace {

// Why a file did not load, as the one line reported for it.
struct LoadFailure {
    bool refusedByReader = false; // the bytes were read, the reader refused them
    bool namesFile = false;       // the message already names the file
    std::string message;
};

// Nothing means the load succeeded. Only IoError and std::bad_alloc become a failure here; another
// exception passes through to the caller.
std::optional<LoadFailure> loadFailure(const std::function<VxlResult()>& load) {
    VxlResult loaded;
    try {
        loaded = load();
    } catch (const IoError& error) {
        // The message of an IoError already names the file, so namesFile keeps report from
        // printing the name twice.
        return LoadFailure{false, true, error.what()};
    } catch (const std::bad_alloc&) {
        return LoadFailure{false, false, "Not enough memory to load the file"};
    }
    if (loaded) {
        return std::nullopt;
    }
    if (!loaded.DebugFailure) {
        // Only a short file header fails without a message of its own.
        return LoadFailure{false, false,
                           "Could not read Voxel Header: the file is shorter than 802 bytes"};
    }
    return LoadFailure{true, false, loaded.ErrorText};
}

int report(const LoadFailure& failure, const std::string& file) {
    return failure.namesFile ? reportFailure(failure.message)
                             : reportFailure(file, failure.message);
}

// Reads the file again from disk, because the bytes of the first reading were local to loadChecked
// and are gone by now.
std::optional<EmptyVxlModel> readAsEmptyModel(const std::string& file) {
    std::ifstream in(utf8Path(file), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        return std::nullopt;
    }
    return readEmptyVxlModel(bytes);
}

// The file read, refused when its header cannot describe a model, and
// decoded into voxel.
VxlResult loadChecked(VxlModel& voxel, const std::string& file) {
    // The buffer has to live until loadFromBytes returns, since the check and the decoder both
    // work on its memory. The check comes first so that a header it refuses never reaches the
    // decoder.
    const HugePageBytes bytes = readVxlFileBytes(file);
    requireVxlFile(std::span<const uint8_t>(bytes.data(), bytes.size()), file);
    return voxel.loadFromBytes(bytes.data(), bytes.size(), file);
}

std::optional<LoadFailure> loadFailure(VxlModel& voxel, const std::string& file) {
    return loadFailure([&] { return loadChecked(voxel, file); });
}

} // namespace

int loadVoxelFile(VxlModel& voxel, const std::string& file) {
    // The lambda holds references to voxel and file, which is fine because it runs before this
    // call returns.
    return runVoxelFileLoad(file, [&] { return loadChecked(voxel, file); });
}

int runVoxelFileLoad(const std::string& file, const std::function<VxlResult()>& load) {
    const std::optional<LoadFailure> failure = loadFailure(load);
    return failure ? report(*failure, file) : kExitOk;
}

int describeVoxelFile(VxlModel& voxel, const std::string& file) {
    const std::optional<LoadFailure> failure = loadFailure(voxel, file);
    if (!failure) {
        return kExitOk;
    }
    std::optional<EmptyVxlModel> empty;
    // A missing file, a failed check, a short header or lack of memory leaves refusedByReader
    // false and is reported as it stands.
    if (failure->refusedByReader) {
        empty = readAsEmptyModel(file);
    }
    if (!empty) {
        return report(*failure, file);
    }
    // Replaces what the refused load may have left in voxel. The old sections go first, so that
    // there is exactly one section per tailer; SectionHeaders is read with the same index and so
    // needs an entry for each tailer.
    voxel.Header = empty->Header;
    voxel.Sections.clear();
    for (std::size_t n = 0; n < empty->Tailers.size(); ++n) {
        auto section = std::make_unique<VoxelSection>();
        section->Header = empty->SectionHeaders[n];
        section->Tailer = empty->Tailers[n];
        voxel.Sections.push_back(std::move(section));
    }
    return kExitOk;
}

std::optional<int> refuseModelAsProject(const std::string& file) {
    if (modelFileKindAt(file) == ModelFileKind::NoModel)
        return std::nullopt;
    return reportFailure(file + " is a voxel model, not a project: use kvadrel-cli import");
}
