#include "Cli.h"

#include "Errors.h"
#include "Voxel.h"

#include <cstdio>
#include <new>

int reportFailure(const std::string& file, const std::string& message) {
    std::fprintf(stderr, "kvadrel-cli: %s: %s\n", file.c_str(), message.c_str());
    return kExitFailure;
}

int reportFailure(const std::string& message) {
    std::fprintf(stderr, "kvadrel-cli: %s\n", message.c_str());
    return kExitFailure;
}

int usageError(const std::string& message) {
    std::fprintf(stderr, "kvadrel-cli: %s\n", message.c_str());
    printUsage(stderr);
    return kExitUsage;
}

bool expectArguments(const std::vector<std::string>& arguments, std::size_t count,
                     const char* command) {
    if (arguments.size() == count) {
        return true;
    }
    usageError(std::string(command) + ": expected " + std::to_string(count) + " argument" +
               (count == 1 ? "" : "s") + ", got " + std::to_string(arguments.size()));
    return false;
}

int loadVoxelFile(TVoxel& voxel, const std::string& file) {
    VxlResult loaded;
    try {
        loaded = voxel.LoadFromFile(file);
    } catch (const IoError& error) {
        return reportFailure(error.what());
    } catch (const std::bad_alloc&) {
        return reportFailure(file, "Not enough memory to load the file");
    }
    if (loaded) {
        return kExitOk;
    }
    if (!loaded.DebugFailure) {
        // Only a short file header fails without a message of its own.
        return reportFailure(file,
                             "Could not read Voxel Header: the file is shorter than 802 bytes");
    }
    return reportFailure(file, loaded.ErrorText);
}
