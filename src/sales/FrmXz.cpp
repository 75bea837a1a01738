#include "sales/FrmXz.h"

#include <QLabel>
#include <QLineEdit>

#include "app/Ui.h"
#include "sales/FrmDd.h"

using namespace cc;

FrmXz::FrmXz(FrmDd* orderWindow, QWidget* parent) : QDialog(parent), orderWindow_(orderWindow)
{
    setObjectName(QStringLiteral("FrmXz"));
    setWindowTitle(QStringLiteral("选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1 = new QLabel(QStringLiteral("输入编号或者名称，回车选择光标所在行。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::place(Text1, 120, 120, 2400, 330);
    ui::place(Label1, 2640, 165, 4600, 270);
    setFixedSize(ui::px(7500), ui::px(5000));
}

void FrmXz::pick(const QString& customerNo, const QString& customerName)
{
    if (orderWindow_)
        orderWindow_->setCustomer(customerNo, customerName);
    close();
}
