// The program's pictures: each drawing of resources/icons/ comes out of
// resourceIcon at the sizes the window uses (the SVG drawing on Linux, the
// PNG renderings in the Windows build), and those renderings are the SVG icon
// engine's own pixels.

#include "ResourceIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the program's icons against the SVG files in the source folder. The base names found
// there drive both tests, so a drawing added to the folder is covered without editing a list. One
// test asks resourceIcon for each name and counts solid pixels; the other, built only with
// KVADREL_ICONGEN, runs that tool into a temporary folder and compares its PNG files with Qt's
// rendering of the SVG resources.
QStringList iconPictureNames() {
    QStringList names;
    const QDir folder(QStringLiteral(KVADREL_ICON_SOURCE_DIR));
    for (const QString& file : folder.entryList({QStringLiteral("*.svg")}, QDir::Files))
        names << QFileInfo(file).completeBaseName();
    return names;
}

int iconOpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
    return count;
}

} // namespace

TEST(ResourceIcon, everyPictureIsThereAtTheWindowsSizes) {
    const QStringList names = iconPictureNames();
    // Without a lower bound, a wrong or empty folder would let the loops below run zero times and
    // pass.
    ASSERT_GE(names.size(), 11);
    for (const QString& name : names) {
        for (const int size : {16, 32, 48}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(name).arg(size).toStdString());
            const QImage image =
                resourceIcon(name.toLatin1().constData()).pixmap(QSize(size, size)).toImage();
            // QIcon may hand back a pixmap smaller than the one asked for, so the size is checked
            // as well.
            ASSERT_EQ(image.size(), QSize(size, size));
            // A blank picture has the right size too; at 16 pixels at least 9 must be fully
            // opaque, and half-transparent edge pixels do not count.
            EXPECT_GT(iconOpaquePixels(image), size / 2);
        }
    }
}

#ifdef KVADREL_ICONGEN
TEST(ResourceIcon, pngRenderingsAreTheSvgEnginesPixels) {
    QTemporaryDir out;
    QStringList arguments{out.path(), QStringLiteral("16,22,32")};
    const QStringList names = iconPictureNames();
    for (const QString& name : names)
        arguments << QDir(QStringLiteral(KVADREL_ICON_SOURCE_DIR)).filePath(name + QStringLiteral(".svg"));
    QProcess icongen;
    icongen.start(QStringLiteral(KVADREL_ICONGEN), arguments);
    ASSERT_TRUE(icongen.waitForFinished(60000));
    ASSERT_EQ(icongen.exitCode(), 0) << icongen.readAllStandardError().toStdString();
    for (const QString& name : names) {
        for (const int size : {16, 22, 32}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(name).arg(size).toStdString());
            const QImage png(QDir(out.path()).filePath(QStringLiteral("%1-%2.png").arg(name).arg(size)));
            const QImage svg = QIcon(QStringLiteral(":/icons/%1.svg").arg(name))
                                   .pixmap(QSize(size, size))
                                   .toImage();
            // Two null images compare equal, so a missing PNG beside a missing resource would
            // otherwise pass.
            ASSERT_FALSE(png.isNull());
            // QImage images of different formats are unequal even when they look alike, so both
            // are brought to one format first.
            EXPECT_EQ(png.convertToFormat(QImage::Format_ARGB32),
                      svg.convertToFormat(QImage::Format_ARGB32));
        }
    }
}
#endif
