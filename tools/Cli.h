#pragma once

// Shared pieces of kvadrel-cli's commands: the one-line error report and
// loading a VXL file with its failure reported. The exit statuses are in
// CliCommand.h.

#include "CliCommand.h"

#include <functional>
#include <optional>
#include <string>

class VxlModel;
struct VxlResult;

// Prints "kvadrel-cli: FILE: MESSAGE" on standard error; returns kExitFailure.
int reportFailure(const std::string& file, const std::string& message);
// Prints "kvadrel-cli: MESSAGE" on standard error; returns kExitFailure.
int reportFailure(const std::string& message);

// For the commands that want a project: when the file's first bytes are a
// voxel model's (ModelFileKind.h), prints "kvadrel-cli: FILE is a voxel
// model, not a project: use kvadrel-cli import" and returns kExitFailure;
// nothing otherwise.
std::optional<int> refuseModelAsProject(const std::string& file);

// Loads the file into voxel. Returns kExitOk, or reports why it failed and
// returns kExitFailure; a file whose header cannot describe a model is
// refused before it is decoded (VxlFileCheck.h), with the check's message.
int loadVoxelFile(VxlModel& voxel, const std::string& file);
// Runs load (a read of the file, requireVxlFile and a VXL reader's check of
// its bytes) and reports its failure as loadVoxelFile does: the reader's
// message, the check's or the system's for IoError, one for std::bad_alloc.
// Returns kExitOk or kExitFailure.
int runVoxelFileLoad(const std::string& file, const std::function<VxlResult()>& load);
// As loadVoxelFile, but an exported empty model (EmptyVxlModel.h), which the
// reader refuses, is taken for what it is: voxel then holds its file header
// and one section per tailer with that section's header and tailer and no
// cells, and stays not Loaded. Any other file the reader refuses is reported
// with the reader's message. For the commands that only describe a file.
int describeVoxelFile(VxlModel& voxel, const std::string& file);
