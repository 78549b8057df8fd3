#pragma once

#include "ControlState.h"

#include <QIcon>

#include <vector>

class QComboBox;

// The colour swatches beside the cube list's entries (CubeListBox): sync()
// puts one beside each entry when the swatches or the entries changed.
class CubeListSwatches {
public:
    explicit CubeListSwatches(QComboBox& cubeList) : m_cubeList(cubeList) {}

    void sync(const std::vector<CubeSwatchState>& swatches);

private:
    QComboBox& m_cubeList;
    std::vector<CubeSwatchState> m_shownSwatches;
    int m_shownEntries = -1;
};

// The swatch of a cube list entry: a size x size square of the colour with
// a dark border, crossed out for an erase cube (a dark cross on a light
// outline).
QIcon cubeSwatchIcon(const CubeSwatchState& swatch, int size);
