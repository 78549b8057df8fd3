#pragma once

// The question a save or export asks before the name its dialog returned
// replaces a file that exists, and what it says when that file is the one
// the project was imported from.

#include <cstdint>
#include <string>

// What a save or export writes.
enum class WrittenFile : uint8_t { Project, TiberianSun, RedAlert2, MagicaVoxel, Motion };

// The files a write would replace, by name (no folder).
struct ReplacedFiles {
    // The chosen file; TargetExists when it is there.
    std::string Target;
    bool TargetExists = false;
    // The motion file a model export writes beside the target, when it exists.
    std::string Motion;
    // The target is the file the project was imported from (for the motion
    // file export: the motion file beside it).
    bool ImportedFrom = false;
    // A model export with the normals type the imported file had.
    bool SameNormals = false;
};

// The question's text; empty when nothing would be replaced. For example
// "cc.vxl is the file this project was imported from; replacing it with the
// Red Alert 2 export changes its normals. Do you want to replace it?"
std::string replaceQuestion(WrittenFile written, const ReplacedFiles& files);
