#pragma once

#include "VxlImport.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

// File > "Import VXL..." of a file of several sections: the sections listed
// with their name, size and used cells, the first one chosen; OK imports the
// chosen one. Object names: "SectionChooser", its list "SectionList".
class SectionChooser : public QDialog {
    Q_OBJECT
public:
    SectionChooser(const std::vector<VxlSectionSummary>& sections, QWidget* parent);

    // The chosen section's index; -1 for none.
    int chosen() const;
    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list;
};
