/*
 * Serves the cube list's entries to a view on demand and draws their swatches. sync() takes over
 * the count and revision and resets the model when either differs; the view then asks data() for
 * the rows it needs, which calls m_swatchOf for the current colour. Cube data itself is not held
 * here.
 */
#include "CubeListModel.h"

#include "PalettePainting.h"

#include <QPainter>
#include <QPixmap>

#include <utility>

QIcon cubeSwatchIcon(const CubeSwatchState& swatch, int size) {
    QPixmap picture(size, size);
    picture.fill(toQColor(swatch.Colour));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    // The outline reaches one pixel past the given width, so size - 1 keeps it inside: for 12 it
    // covers pixels 0 to 11.
    painter.drawRect(0, 0, size - 1, size - 1);
    if (swatch.Erase) {
        // A dark cross on a light outline shows on every colour.
        for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
            painter.setPen(QPen(colour, width));
            painter.drawLine(2, 2, size - 3, size - 3);
            painter.drawLine(2, size - 3, size - 3, 2);
        }
    }
    return QIcon(picture);
}

CubeListModel::CubeListModel(SwatchOf swatchOf, QObject* parent)
    : QAbstractListModel(parent), m_swatchOf(std::move(swatchOf)) {}

void CubeListModel::sync(const CubeListState& list) {
    // The revision catches changes that leave the count alone, such as a recoloured cube.
    if (list.Count == m_count && list.Revision == m_revision)
        return;
    beginResetModel();
    m_count = list.Count;
    m_revision = list.Revision;
    endResetModel();
}

int CubeListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means a row's children, and a flat list has none.
    return parent.isValid() ? 0 : m_count;
}

QVariant CubeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(cubeListEntryText(index.row()));
    if (role == Qt::DecorationRole)
        return cubeSwatchIcon(m_swatchOf(index.row()), kCubeSwatchSize);
    return {};
}
