#include "administration/FrmSetTool.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "administration/UserStore.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "schema/Rights.h"
#include "shell/MainWindow.h"

using namespace cc;

FrmSetTool::FrmSetTool(const Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmSetTool"));
    setWindowTitle(QStringLiteral("自定义工具栏"));
    auto* frame = new QGroupBox(QStringLiteral("工具栏："), this);
    auto* grid = new QGridLayout(frame);
    const QStringList& names = schema::toolbarFlagColumns();
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names[i], frame);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        grid->addWidget(box, i / 4, i % 4);
        Check1 << box;
    }
    CmdOk = new QPushButton(QStringLiteral("确 定[&O]"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(CmdOk, 0, Qt::AlignRight);
    connect(CmdOk, &QPushButton::clicked, this, &FrmSetTool::store);

    QList<bool> flags;
    try {
        flags = admin::readToolbarChoice(session_.db, session_.user.CurUserName);
    } catch (const DbError& e) {
        msg::dbError(this, e);
    }
    for (int i = 0; i < flags.size() && i < Check1.size(); ++i)
        Check1[i]->setChecked(flags[i]);
}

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
    try {
        admin::storeToolbarChoice(session_.db, session_.user.CurUserName, flags);
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return;
    }
    if (MainWindow* main = mainWindow()) {
        main->UserTools();
        main->setShortcutBarVisible(true);
    }
    close();
}
