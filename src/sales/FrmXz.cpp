/*
 * Lists the customers of petkh, narrowed to those whose number or name contains the typed text,
 * and hands the chosen one to the order window. Typing reaches search through a pause, and its
 * query is read off the window's thread. Enter and a double-click both lead to pickCurrent, which
 * settles pending typing before it reads a row; pick then passes the customer on and closes the
 * dialog.
 */
#include "sales/FrmXz.h"

#include <QKeyEvent>

#include "datacontrols/TypingPause.h"
#include "datacontrols/DataGrid.h"
#include "core/Db.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"
#include "sales/CustomerList.h"
#include "sales/FrmDd.h"
#include "ui_FrmXz.h"

using namespace cc;

// orderWindow must not be null here, because its connection is used at once; pick tests the kept
// pointer again before using it.
FrmXz::FrmXz(FrmDd* orderWindow, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmXz>()), orderWindow_(orderWindow)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    // The picker works on its order window's connection.
    Adodc1 = listSource(this, orderWindow->db(), QStringLiteral("petkh"), QStringLiteral("Adodc1"));
    ui->DataGrid1->setSource(Adodc1);
    showCustomerColumns(ui->DataGrid1);
    ui->DataGrid1->setMinimumSize(customerListSize(ui->DataGrid1, 12));  // a dozen customers

    // The list follows typing after a pause; Enter picks from the list of
    // the final text.
    filter_ = new TypingPause(this, [this] { search(true); });
    filter_->watch(ui->Text1);
    connect(ui->DataGrid1, &DataGrid::rowDoubleClicked, this, &FrmXz::pickCurrent);
    ui->Text1->installEventFilter(this);
    search();
}

FrmXz::~FrmXz() = default;

// Empty text leaves the condition empty, so all customers are listed. The text is not trimmed, so
// spaces count as part of the search.
void FrmXz::search(bool offThread)
{
    const Db db = Adodc1->db();
    QVariantList params;
    QString where;
    const QString text = ui->Text1->text();
    if (!text.isEmpty()) {
        // Two separate statements, because C++ does not fix the order in which the operands of +
        // are evaluated, and params has to be filled in the order of the conditions.
        const QString byNo = db.contains(QStringLiteral("petkh"), QStringLiteral("客户编号"), text, params);
        const QString byName = db.contains(QStringLiteral("petkh"), QStringLiteral("公司名称"), text, params);
        where = byNo + QStringLiteral(" OR ") + byName;
    }
    const ListQuery list = ListQuery::from(QStringLiteral("petkh"))
                               .select({QStringLiteral("客户编号"), QStringLiteral("公司名称"), QStringLiteral("id")})
                               .where(where, params)
                               .orderBy({QStringLiteral("客户编号")});
    // Typed: read off the window's thread, so the next key is not held up.
    if (offThread)
        Adodc1->openLater(list);
    else
        Adodc1->open(list);
}

void FrmXz::pickCurrent()
{
    // Has to precede the row count, or a quick Enter would be judged by the rows of the previous
    // text.
    filter_->flush();
    if (Adodc1->rowCount() == 0) {
        msg::warn(this, QStringLiteral("未找到任何记录！"), QStringLiteral("提示！"));
        return;
    }
    // With no current row (-1) the first one is taken, so Enter straight after typing picks the
    // top match.
    const int row = ui->DataGrid1->currentRow() < 0 ? 0 : ui->DataGrid1->currentRow();
    pick(Adodc1->value(row, QStringLiteral("客户编号")).toString(), Adodc1->value(row, QStringLiteral("公司名称")).toString());
}

void FrmXz::pick(const QString& customerNo, const QString& customerName)
{
    if (orderWindow_)
        orderWindow_->setCustomer(customerNo, customerName);
    // Comes last, since closing also schedules the dialog's deletion.
    close();
}

void FrmXz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    cc::ui::centre(this);
}

bool FrmXz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickCurrent();
            // Consumes the key, so QDialog does not also press its default button; Key_Enter is
            // the one on the keypad.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
