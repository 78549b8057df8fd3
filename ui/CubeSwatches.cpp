#include "CubeSwatches.h"

#include "PalettePainting.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kSwatchSize = 12;

} // namespace

QIcon cubeSwatchIcon(const CubeSwatchState& swatch, int size) {
    QPixmap picture(size, size);
    picture.fill(toQColor(swatch.Colour));
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, size - 1, size - 1);
    if (swatch.Erase) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(1, 1, size - 2, size - 2);
        painter.drawLine(1, size - 2, size - 2, 1);
    }
    return QIcon(picture);
}

void CubeListSwatches::sync(const std::vector<CubeSwatchState>& swatches) {
    if (swatches == m_shownSwatches && m_shownEntries == m_cubeList.count())
        return;
    const int entries = std::min(m_cubeList.count(), static_cast<int>(swatches.size()));
    for (int i = 0; i < entries; ++i)
        m_cubeList.setItemIcon(i,
                               cubeSwatchIcon(swatches[static_cast<std::size_t>(i)], kSwatchSize));
    m_cubeList.setIconSize(QSize(kSwatchSize, kSwatchSize));
    m_shownSwatches = swatches;
    m_shownEntries = m_cubeList.count();
}
