#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A tooltip over each cell of the palette panel: the entry's index in
// decimal and hexadecimal, as the active colour's label writes it. None while
// shown() is false.
class PaletteToolTip : public QObject {
    Q_OBJECT
public:
    PaletteToolTip(QWidget& panel, std::function<bool()> shown, QObject* parent);

    // The tooltip's text at pixel (x, y) of a panel of that size.
    static QString textAt(int x, int y, int width, int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_panel;
    std::function<bool()> m_shown;
};
