#pragma once

// Help > "User's Guide" inside the editor, where the desktop has nothing to
// open the guide with: its HTML page in a text browser in a window of its
// own, the pictures found beside the page.

#include <QString>
#include <QWidget>

class QTextBrowser;

class GuideWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window that closes with parent.
    explicit GuideWindow(QWidget* parent);

    // Shows the page at path, scrolled to its top; false when it cannot be
    // read (the window keeps what it showed).
    bool showDocument(const QString& path);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};
