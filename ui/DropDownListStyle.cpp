/*
 * Answers one style hint itself, so that a combo box shows a list instead of a menu, and passes on
 * the others.
 */
#include "DropDownListStyle.h"

DropDownListStyle::DropDownListStyle(QObject* owner) {
    setParent(owner);
}

int DropDownListStyle::styleHint(StyleHint hint, const QStyleOption* option,
                                 const QWidget* widget, QStyleHintReturn* returnData) const {
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
