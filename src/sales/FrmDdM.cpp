#include "sales/FrmDdM.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/Ui.h"

using namespace cc;

FrmDdM::FrmDdM(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDdM"));
    setWindowTitle(QStringLiteral("修改"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto add = [this](const char* name, const QString& caption, int row) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        auto* l = new QLabel(caption, this);
        ui::place(l, 240, 285 + row * 420, 900, 270);
        ui::place(b, 1200, 240 + row * 420, 2400, 330);
        return b;
    };
    TxtDh = add("TxtDh", QStringLiteral("单号"), 0);
    Text2 = add("Text2", QStringLiteral("货号"), 1);
    Text1 = add("Text1", QStringLiteral("客户名称"), 2);
    Txtsl = add("Txtsl", QStringLiteral("数量"), 3);
    TxtDw = add("TxtDw", QStringLiteral("单位"), 4);
    Txtdj = add("Txtdj", QStringLiteral("单价"), 5);
    TxtJs = add("TxtJs", QStringLiteral("件数"), 6);
    Text3 = add("Text3", QStringLiteral("金额"), 7);
    Text3->setReadOnly(true);

    CmdOk = new QPushButton(QStringLiteral("确定"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdCencel = new QPushButton(QStringLiteral("取消"), this);
    CmdCencel->setObjectName(QStringLiteral("CmdCencel"));
    ui::place(CmdOk, 720, 3700, 1200, 400);
    ui::place(CmdCencel, 2280, 3700, 1200, 400);
    setFixedSize(ui::px(3900), ui::px(4400));
}
