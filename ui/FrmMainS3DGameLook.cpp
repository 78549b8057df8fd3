// The window's part of the game's look: File > Export > "Compute Normals",
// the "Palette" menu after "Edit" and "Lighting" in the preview's popup menu.
// Their state is the editor's and the preview's; the window mirrors it.

#include "FrmMainS3D.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

// Export1, Views1 and popup3dview must exist before this runs, as they are used without a check.
// The actions made here are stored in members that connectGameLookCommands and syncGameLook
// dereference, so both must come later.
void TFrmMainS3D::buildGameLookMenus() {
    Export1->addSeparator();
    ComputeNormals1 = Export1->addAction(QStringLiteral("Compute Normals"));
    ComputeNormals1->setObjectName(QStringLiteral("ComputeNormals1"));
    ComputeNormals1->setCheckable(true);

    Palette1 = new QMenu(QStringLiteral("Palette"), this);
    Palette1->setObjectName(QStringLiteral("Palette1"));
    // insertMenu puts the new menu in front of the action it is given, so Palette1 stands directly
    // before Views1.
    menuBar()->insertMenu(Views1->menuAction(), Palette1);
    LoadGamePalette1 = Palette1->addAction(QStringLiteral("Load Game Palette..."));
    LoadGamePalette1->setObjectName(QStringLiteral("LoadGamePalette1"));
    DefaultPalette1 = Palette1->addAction(QStringLiteral("Default Palette"));
    DefaultPalette1->setObjectName(QStringLiteral("DefaultPalette1"));
    DefaultPalette1->setCheckable(true);

    Lighting1 = popup3dview->addMenu(QStringLiteral("Lighting"));
    Lighting1->setObjectName(QStringLiteral("Lighting1"));
    // An action group is exclusive unless told otherwise: checking one of the three unchecks the
    // one before.
    auto* lights = new QActionGroup(Lighting1);
    // Each entry pairs the member to fill with its caption, and names runs beside it by index. A
    // new level needs an entry at the same place in both: i = 1 fills LightingTS1, captioned
    // "Tiberian Sun".
    const std::pair<QAction**, const char*> items[] = {
        {&LightingOff1, "Off"}, {&LightingTS1, "Tiberian Sun"}, {&LightingRA21, "Red Alert 2"}};
    const char* names[] = {"LightingOff1", "LightingTS1", "LightingRA21"};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        QAction* item = Lighting1->addAction(QString::fromLatin1(items[i].second));
        item->setObjectName(QString::fromLatin1(names[i]));
        item->setCheckable(true);
        lights->addAction(item);
        *items[i].first = item;
    }
}

void TFrmMainS3D::connectGameLookCommands() {
    EditorCore& core = *m_core;
    // triggered comes from the user's choice and not from setChecked, so syncGameLook can set the
    // marks without starting a command.
    auto on = [this](QAction* action, auto run) {
        connect(action, &QAction::triggered, this, [this, run] { command(run); });
    };
    // Connected by hand because the new check state is needed, which the helper above drops.
    connect(ComputeNormals1, &QAction::triggered, this,
            [this, &core](bool checked) { command([&core, checked] { core.setComputeNormals(checked); }); });
    on(LoadGamePalette1, [&core] { core.loadGamePalette(); });
    on(DefaultPalette1, [&core] { core.useDefaultPalette(); });
    on(LightingOff1, [&core] { core.setLighting(PreviewLighting::Off); });
    on(LightingTS1, [&core] { core.setLighting(PreviewLighting::TiberianSun); });
    on(LightingRA21, [&core] { core.setLighting(PreviewLighting::RedAlert2); });
}

void TFrmMainS3D::syncGameLook() {
    const ControlState c = m_core->controls();
    ComputeNormals1->setChecked(c.ComputeNormals1Checked);
    DefaultPalette1->setChecked(c.DefaultPalette1Checked);
    // The marks follow the preview, not the last click: with TiberianSun, LightingTS1 is checked
    // and the other two are cleared.
    const PreviewLighting lighting = m_core->preview().lighting();
    LightingOff1->setChecked(lighting == PreviewLighting::Off);
    LightingTS1->setChecked(lighting == PreviewLighting::TiberianSun);
    LightingRA21->setChecked(lighting == PreviewLighting::RedAlert2);
}
