/*
 * Asks which sections of a file to import, all of them or one picked from a list. Two radio
 * buttons hold the mode and the list's current row holds the section; signals from the list switch
 * the mode to one section. After the dialog is accepted, the caller reads allSections() first and
 * chosen() only if that is false.
 */
#include "SectionChooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

SectionChooser::SectionChooser(const std::vector<VxlSectionSummary>& sections, QWidget* parent)
    : QDialog(parent), m_list(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("SectionChooser"));
    setWindowTitle(QStringLiteral("Import VXL"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The file has several sections. Import:"), this));
    m_all = new QRadioButton(QStringLiteral("&All sections"), this);
    m_all->setObjectName(QStringLiteral("AllSections"));
    // The radio buttons share a parent, so Qt unchecks one when the other is checked.
    m_all->setChecked(true);
    m_one = new QRadioButton(QStringLiteral("O&ne section:"), this);
    m_one->setObjectName(QStringLiteral("OneSection"));
    layout->addWidget(m_all);
    layout->addWidget(m_one);

    m_list->setObjectName(QStringLiteral("SectionList"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Section"), QStringLiteral("Size"), QStringLiteral("Used cells")});
    // A fixed locale groups digits the same way on every system: 12345 is shown as 12,345.
    const QLocale numbers(QLocale::English);
    for (const VxlSectionSummary& section : sections) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromLatin1(section.Name.c_str()));
        item->setText(1, QStringLiteral("%1 x %2 x %3")
                             .arg(section.SizeX)
                             .arg(section.SizeY)
                             .arg(section.SizeZ));
        item->setText(2, numbers.toString(qulonglong(section.UsedCells)));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Done before the signals are connected below; otherwise selecting the first row would already
    // switch from "All sections" to "One section".
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Picking a section chooses that one; a double click imports it.
    connect(m_list, &QTreeWidget::currentItemChanged, m_one, [this] { m_one->setChecked(true); });
    // Clicking the row that is already current changes no current item, so the click needs its own
    // connection.
    connect(m_list, &QTreeWidget::itemClicked, m_one, [this] { m_one->setChecked(true); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
        m_one->setChecked(true);
        accept();
    });
    layout->addWidget(buttons);
    resize(420, 300);
}

bool SectionChooser::allSections() const {
    return m_all->isChecked();
}

// Rows were added in the order of the sections passed in, so the row number is the index into that
// vector; -1 means that no row is current, as with an empty list.
int SectionChooser::chosen() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item != nullptr ? m_list->indexOfTopLevelItem(item) : -1;
}
