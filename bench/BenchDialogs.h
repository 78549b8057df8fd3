#pragma once

// The dialogs of a benchmark run: New answers a cube of `size` cells a side,
// no file is chosen, boxes are printed and unsaved work is discarded; "Go to
// Cube..." and the section dialog answer what a benchmark sets, else cancel.

#include "EditorDialogs.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

class BenchDialogs : public EditorDialogs {
public:
    int32_t size = 255;
    NewVoxelDialogResult showNewVoxelDialog(int32_t x, int32_t y, int32_t z) override {
        const bool changed = x != size || y != size || z != size;
        return NewVoxelDialogResult{changed, size, size, size};
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> chooseExportFile(const FileDialogRequest&) override { return {}; }
    MessageResult showMessageBox(const MessageBoxRequest& request) override {
        std::fprintf(stderr, "message: %s\n", request.Text.c_str());
        return MessageResult::Ok;
    }
    std::optional<int> cubeNumber;
    std::optional<SectionDialogAnswer> section;
    std::optional<int> askCubeNumber(int, int) override { return cubeNumber; }
    std::optional<SectionDialogAnswer> askSection(const SectionDialogRequest&) override {
        return section;
    }
    // Each measured command starts over: earlier work is never kept.
    SaveChangesAnswer askSaveChanges(const std::string&) override {
        return SaveChangesAnswer::Discard;
    }
};
