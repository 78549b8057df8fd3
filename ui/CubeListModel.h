#pragma once

#include "ControlState.h"

#include <QAbstractListModel>
#include <QIcon>

#include <functional>

// The cube list's entries for its combo box: "Cube 1".."Cube N" with the
// cube's swatch beside each. Nothing is stored per entry: the text and the
// swatch of an entry are made when the list shows it, so a list of 500,000
// cubes costs no more to keep up than one of ten.
class CubeListModel : public QAbstractListModel {
public:
    using SwatchOf = std::function<CubeSwatchState(int32_t index)>;

    explicit CubeListModel(SwatchOf swatchOf, QObject* parent = nullptr);

    // Takes the list's count and revision; the entries are read again only
    // when either changed.
    void sync(const CubeListState& list);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    SwatchOf m_swatchOf;
    int32_t m_count = 0;
    uint64_t m_revision = 0;
};

// The swatch of a cube list entry: a size x size square of the colour with
// a dark border, crossed out for an erase cube (a dark cross on a light
// outline).
QIcon cubeSwatchIcon(const CubeSwatchState& swatch, int size);

// The side of the swatches beside the cube list's entries.
inline constexpr int kCubeSwatchSize = 12;
