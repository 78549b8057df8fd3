#pragma once

// Scripted answers for the editor's dialogs, and a record of every box shown.

#include "EditorCore.h"
#include "EditorDialogs.h"
#include "ProjectFile.h"

#include <SliceView.h>

#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FakeDialogs : public EditorDialogs {
public:
    std::deque<NewVoxelDialogResult> newVoxelAnswers;
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<std::optional<std::string>> exportAnswers;
    // Answers to "Save changes to ...?", oldest first; Discard when none is left.
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::vector<std::string> saveChangesAsked; // the file names asked about
    // Answers of the section chooser (the first section when none is left)
    // and the lists it was shown.
    std::deque<std::optional<int>> sectionAnswers;
    std::vector<std::vector<VxlSectionSummary>> sectionsShown;
    // Answers to "Go to Cube..." (cancelled when none is left) and what it
    // was asked with (count, current).
    std::deque<std::optional<int>> cubeNumberAnswers;
    std::vector<std::pair<int, int>> cubeNumberAsked;

    // Answers of the section dialog (cancelled when none is left) and the
    // requests it was shown.
    std::deque<std::optional<SectionDialogAnswer>> sectionDialogAnswers;
    std::vector<SectionDialogRequest> sectionDialogsShown;

    // Answers of the MagicaVoxel scene box (the check as it starts when none
    // is left) and the requests it was shown.
    std::deque<std::optional<bool>> voxSceneAnswers;
    std::vector<VoxSceneRequest> voxScenesShown;

    std::vector<MessageBoxRequest> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::array<int32_t, 3>> newVoxelShownWith;

    NewVoxelDialogResult showNewVoxelDialog(int32_t x, int32_t y, int32_t z) override {
        newVoxelShownWith.push_back({x, y, z});
        if (newVoxelAnswers.empty())
            return NewVoxelDialogResult{false, x, y, z};
        NewVoxelDialogResult answer = newVoxelAnswers.front();
        newVoxelAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& r) override {
        return take(openAnswers, r);
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& r) override {
        return take(saveAnswers, r);
    }
    std::optional<std::string> chooseExportFile(const FileDialogRequest& r) override {
        return take(exportAnswers, r);
    }
    MessageResult showMessageBox(const MessageBoxRequest& request) override {
        messages.push_back(request);
        return MessageResult::Ok;
    }
    std::optional<int> chooseSection(const std::vector<VxlSectionSummary>& sections) override {
        sectionsShown.push_back(sections);
        if (sectionAnswers.empty())
            return 0;
        const std::optional<int> answer = sectionAnswers.front();
        sectionAnswers.pop_front();
        return answer;
    }
    std::optional<bool> askVoxScene(const VoxSceneRequest& request) override {
        voxScenesShown.push_back(request);
        if (voxSceneAnswers.empty())
            return request.Flatten;
        const std::optional<bool> answer = voxSceneAnswers.front();
        voxSceneAnswers.pop_front();
        return answer;
    }
    std::optional<int> askCubeNumber(int count, int current) override {
        cubeNumberAsked.emplace_back(count, current);
        if (cubeNumberAnswers.empty())
            return std::nullopt;
        const std::optional<int> answer = cubeNumberAnswers.front();
        cubeNumberAnswers.pop_front();
        return answer;
    }
    // The placement dialog: the values typed one after another (each passed
    // to Changed) and what OK accepts (cancelled when nothing); what the
    // preview showed after each typed value; the requests shown.
    struct PlacementScript {
        std::vector<SectionPlace> Typed;
        std::optional<SectionPlace> Accepted;
    };
    std::deque<PlacementScript> placementScripts;
    std::vector<PreviewImage> placementPreviews;
    std::vector<PlacementDialogRequest> placementRequests;
    // The transform dialog's answers (cancelled when none is left), the
    // values typed before each answer (each passed to Changed; none when
    // transformTyped is empty), what the preview showed after each, and the
    // requests shown.
    std::deque<std::optional<MotionPose>> transformAnswers;
    std::deque<std::vector<MotionPose>> transformTyped;
    std::vector<PreviewImage> transformPreviews;
    std::vector<TransformDialogRequest> transformRequests;
    // The editor whose preview the dialogs' changes show in.
    const EditorCore* previewOf = nullptr;

    std::optional<SectionPlace> askPlacement(const PlacementDialogRequest& request) override {
        placementRequests.push_back(request);
        if (placementScripts.empty())
            return std::nullopt;
        const PlacementScript script = placementScripts.front();
        placementScripts.pop_front();
        for (const SectionPlace& place : script.Typed) {
            request.Changed(place);
            if (previewOf != nullptr)
                placementPreviews.push_back(previewOf->preview().image());
        }
        return script.Accepted;
    }
    std::optional<MotionPose> askTransform(const TransformDialogRequest& request) override {
        transformRequests.push_back(request);
        if (!transformTyped.empty()) {
            for (const MotionPose& pose : transformTyped.front()) {
                request.Changed(pose);
                if (previewOf != nullptr)
                    transformPreviews.push_back(previewOf->preview().image());
            }
            transformTyped.pop_front();
        }
        if (transformAnswers.empty())
            return std::nullopt;
        const std::optional<MotionPose> answer = transformAnswers.front();
        transformAnswers.pop_front();
        return answer;
    }
    std::optional<SectionDialogAnswer> askSection(const SectionDialogRequest& request) override {
        sectionDialogsShown.push_back(request);
        if (sectionDialogAnswers.empty())
            return std::nullopt;
        const std::optional<SectionDialogAnswer> answer = sectionDialogAnswers.front();
        sectionDialogAnswers.pop_front();
        return answer;
    }
    SaveChangesAnswer askSaveChanges(const std::string& fileName) override {
        saveChangesAsked.push_back(fileName);
        if (saveChangesAnswers.empty())
            return SaveChangesAnswer::Discard;
        const SaveChangesAnswer answer = saveChangesAnswers.front();
        saveChangesAnswers.pop_front();
        return answer;
    }

private:
    std::optional<std::string> take(std::deque<std::optional<std::string>>& answers,
                                    const FileDialogRequest& request) {
        fileRequests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// An editor with scripted dialogs and a private folder for its files.
struct EditorFixture {
    FakeDialogs dialogs;
    EditorCore core{dialogs};
    QTemporaryDir folder;

    std::string path(const std::string& name) const {
        return QDir(folder.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    // New, answering the dialog with the given sizes (unchanged when equal to 10).
    void newVoxel(int32_t x = 10, int32_t y = 10, int32_t z = 10) {
        const bool changed = x != 10 || y != 10 || z != 10;
        dialogs.newVoxelAnswers.push_back(NewVoxelDialogResult{changed, x, y, z});
        core.files().newProject();
    }
    // Opens a project of these cubes on a grid of that size, from its bytes.
    bool openCubes(const std::vector<Cube>& cubes, uint8_t x = 10, uint8_t y = 10, uint8_t z = 10) {
        const CubeList list{cubes};
        return core.files().openProjectBytes(path("cubes.svxl"), writeProjectFile(list, x, y, z));
    }
    bool open(const std::string& file) {
        dialogs.openAnswers.push_back(file);
        const std::size_t before = dialogs.messages.size();
        core.files().openProject();
        return dialogs.messages.size() == before;
    }
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Pixel of the cell (U, V) of slice view index view, for the state after New or
// Open: zoom 4, no offsets, every view with its columns flipped (view numbers
// 1, 3, 5) and rows showing V upwards.
inline std::pair<int32_t, int32_t> pixelOf(const EditorCore& core, int view, int32_t U, int32_t V) {
    const SliceView& image = *core.currentSection().Views[static_cast<std::size_t>(view)];
    const int32_t column = image.Width - 1 - U;
    const int32_t row = image.Height - 1 - V;
    return {column * 4 + 1, row * 4 + 2};
}

// A left-button drag in a slice view from cell (u1, v1) to cell (u2, v2).
inline void dragCells(EditorCore& core, int view, int32_t u1, int32_t v1, int32_t u2, int32_t v2) {
    const auto [x1, y1] = pixelOf(core, view, u1, v1);
    const auto [x2, y2] = pixelOf(core, view, u2, v2);
    core.pointer().pointerPressed(view, MouseButton::Left, x1, y1);
    core.pointer().pointerMoved(view, x2, y2);
    core.pointer().pointerReleased(view, MouseButton::Left, x2, y2);
}

// A left-button drag of the box's handle at cell (u1, v1) to cell (u2, v2).
inline void dragHandle(EditorCore& core, int view, int32_t u1, int32_t v1, int32_t u2, int32_t v2) {
    dragCells(core, view, u1, v1, u2, v2);
}
