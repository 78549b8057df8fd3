#pragma once

// Which drops on the main window open a project: exactly one local file
// whose name ends in ".svxl" (in any letter case) and that is not a folder;
// and which import a model: the same with ".vxl" or MagicaVoxel's ".vox",
// or a file of any other name whose first bytes are a VXL or MagicaVoxel
// model's (ModelFileKind.h). Several files, other files, remote addresses
// and data that is not a file (text, pictures) are refused; a refused drop
// changes nothing. One local folder is taken only to be answered with a
// message.

#include <optional>
#include <string>

class QMimeData;

// The path of the project the drop opens (UTF-8), or nothing when the drop is
// refused. Asked while the drag enters the window and again on the drop.
std::optional<std::string> droppedProjectFile(const QMimeData& data);
// The path of the VXL or MagicaVoxel file the drop imports, by the same rules.
std::optional<std::string> droppedModelFile(const QMimeData& data);
// The path of the one local folder dropped, or nothing.
std::optional<std::string> droppedFolder(const QMimeData& data);
