// What the preview's "Game View" reads from the editor: the project's
// sections placed in the current motion frame (the one being edited), lit by the normals the export writes
// for the game chosen under Lighting, and the transform dialog's values
// while it is open.

#include "EditorCore.h"

#include "FramePlacement.h"

#include <algorithm>

void EditorCore::PreviewHost::gameViewToggled() {
    m_core.m_motion.m_playing = false;
}

bool EditorCore::PreviewHost::gameSections(std::vector<GameSection>& Sections,
                                           uint8_t& NormalsType) {
    const VoxelProject& project = m_core.m_project;
    Sections.clear();
    if (!project.loaded())
        return false;
    // Lighting Off draws for the export's default game: the one whose
    // normals an imported file holds, else Red Alert 2.
    Game game = project.sections().importedGame().value_or(Game::RedAlert2);
    if (m_core.m_preview.lighting() == PreviewLighting::TiberianSun)
        game = Game::TiberianSun;
    else if (m_core.m_preview.lighting() == PreviewLighting::RedAlert2)
        game = Game::RedAlert2;
    NormalsType = normalsTypeFor(game);
    const auto Frame = uint32_t(project.motion().currentFrame());
    placeProjectFrame(project.sections(), project.motion(), Frame, m_core.m_gamePlaced);
    if (const auto& shown = m_core.m_shownTransform;
        shown && int64_t(Frame) == shown->Frame &&
        std::size_t(shown->Section) < m_core.m_gamePlaced.size()) {
        // As OK will store it: a project without motion frames gets its
        // first, of identities but for this section.
        if (project.motion().frameCount() == 0)
            for (PlacedSection& placed : m_core.m_gamePlaced)
                std::copy(kIdentityMatrix.begin(), kIdentityMatrix.end(), placed.Matrix.begin());
        std::copy(shown->Matrix.begin(), shown->Matrix.end(),
                  m_core.m_gamePlaced[std::size_t(shown->Section)].Matrix.begin());
    }
    const ExportNormals normals = m_core.m_colours.exportNormals();
    for (std::size_t index = 0; index < m_core.m_gamePlaced.size(); ++index) {
        GameSection section;
        section.Placed = m_core.m_gamePlaced[index];
        section.Normals = m_core.m_gameNormals.of(project, int32_t(index), game, normals);
        Sections.push_back(section);
    }
    return true;
}
