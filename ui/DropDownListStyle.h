#pragma once

// The style of a combo box whose list drops down below it, a scrolled list
// of at most its maxVisibleItems entries, rather than opening as a menu
// over it. A menu is sized to every entry before it shows (Qt measures the
// text and picture of each one), so a list of 500,000 cubes took seconds to
// open; the drop-down list asks only for the entries it shows. Everything
// else is drawn by the application's style.

#include <QProxyStyle>

class DropDownListStyle : public QProxyStyle {
public:
    // A style for one combo box, deleted with owner.
    explicit DropDownListStyle(QObject* owner);

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};
