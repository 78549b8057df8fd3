#pragma once

#include "VxlImport.h"

#include <QDialog>

#include <vector>

class QRadioButton;
class QTreeWidget;

// File > "Import VXL..." of a file of several sections: "All sections"
// (chosen at first) or "One section:" of the list below, which shows each
// section's name, size and used cells; picking an entry of the list chooses
// that one section. Object names: "SectionChooser", "AllSections",
// "OneSection", its list "SectionList".
class SectionChooser : public QDialog {
    Q_OBJECT
public:
    SectionChooser(const std::vector<VxlSectionSummary>& sections, QWidget* parent);

    // Whether every section is to be imported.
    bool allSections() const;
    // The list's current section's index; -1 for none.
    int chosen() const;
    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_one = nullptr;
};
