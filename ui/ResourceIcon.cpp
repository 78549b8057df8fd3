/*
 * Builds an icon from the embedded resources: one PNG per size listed in KVADREL_PNG_ICON_SIZES
 * when that is defined, a single SVG otherwise.
 */
#include "ResourceIcon.h"

#include <QString>

QIcon resourceIcon(const char* name) {
    const QString picture = QString::fromLatin1(name);
#ifdef KVADREL_PNG_ICON_SIZES
    QIcon icon;
    for (const int size : {KVADREL_PNG_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(picture).arg(size), QSize(size, size));
    return icon;
#else
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(picture));
#endif
}
