/*
 * Lets the logged-in user tick which shortcut buttons to show. The constructor gathers the boxes
 * in flag column order and ticks them from the stored choice; store() writes them back in that
 * order and has the main window rebuild its buttons. Position is the only link between a box and
 * its column.
 */
#include "administration/FrmSetTool.h"

#include <QCheckBox>
#include <QPushButton>

#include "administration/UserStore.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "schema/Rights.h"
#include "shell/MainWindow.h"
#include "ui_FrmSetTool.h"

using namespace cc;

FrmSetTool::FrmSetTool(const Session& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::FrmSetTool>())
{
    ui->setupUi(this);
    // Boxes are found by name, Check1_0 onwards. A name absent from the form is skipped, which
    // would move later boxes up one place, so the form needs a box for each flag column.
    for (int i = 0; i < schema::toolbarFlagColumns().size(); ++i)
        if (auto* box = findChild<QCheckBox*>(QStringLiteral("Check1_%1").arg(i)))
            Check1 << box;
    connect(ui->CmdOk, &QPushButton::clicked, this, &FrmSetTool::store);

    // A choice that cannot be read shows every box unticked.
    const QList<bool> flags =
        cc::ui::attempt(this, [&] { return admin::readToolbarChoice(session_.db, session_.user.CurUserName); })
            .value_or(QList<bool>());
    // The shorter list ends the loop, so an empty or short result leaves the remaining boxes
    // alone.
    for (int i = 0; i < flags.size() && i < Check1.size(); ++i)
        Check1[i]->setChecked(flags[i]);
}

FrmSetTool::~FrmSetTool() = default;

void FrmSetTool::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}

void FrmSetTool::store()
{
    QList<bool> flags;
    for (QCheckBox* box : Check1)
        flags << box->isChecked();
    // If storing fails, the dialog stays open with its ticks and the main window keeps its present
    // buttons.
    if (!cc::ui::attempt(this, [&] { admin::storeToolbarChoice(session_.db, session_.user.CurUserName, flags); }))
        return;
    // Comes after the store, so a stored choice is there to rebuild from. Without a main window
    // the choice is just saved.
    if (MainWindow* main = mainWindow()) {
        main->UserTools();
        main->setShortcutBarVisible(true);
    }
    close();
}
