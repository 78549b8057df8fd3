/*
 * Puts swatch icons on the entries of a combo box that holds its own items. sync() compares the
 * wanted swatches and the entry count with those of its last run, and redraws the icons when
 * either differs. cubeSwatchIcon() paints one icon.
 */
#include "CubeSwatches.h"

#include "PalettePainting.h"

#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <utility>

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
        // A dark cross on a light outline shows on every colour.
        for (const auto& [colour, width] : {std::pair{Qt::white, 3}, std::pair{Qt::black, 1}}) {
            painter.setPen(QPen(colour, width));
            painter.drawLine(2, 2, size - 3, size - 3);
            painter.drawLine(2, size - 3, size - 3, 2);
        }
    }
    return QIcon(picture);
}

void CubeListSwatches::sync(const std::vector<CubeSwatchState>& swatches) {
    // m_shownEntries starts at -1, which no count equals, so the first call gets past this test.
    if (swatches == m_shownSwatches && m_shownEntries == m_cubeList.count())
        return;
    // The two lengths may differ: with 10 entries and 8 swatches, the first 8 get icons and the
    // last two are left as they are.
    const int entries = std::min(m_cubeList.count(), static_cast<int>(swatches.size()));
    for (int i = 0; i < entries; ++i)
        m_cubeList.setItemIcon(i,
                               cubeSwatchIcon(swatches[static_cast<std::size_t>(i)], kSwatchSize));
    m_cubeList.setIconSize(QSize(kSwatchSize, kSwatchSize));
    m_shownSwatches = swatches;
    m_shownEntries = m_cubeList.count();
}
