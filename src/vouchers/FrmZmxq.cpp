#include "vouchers/FrmZmxq.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/MainWindow.h"
#include "vouchers/VoucherStore.h"

using namespace cc;

namespace {
// Column widths in twips by the voucher's letter; 1 hides a column.
QList<std::pair<const char*, int>> widthsOf(QChar letter)
{
    switch (letter.unicode()) {
    case 'J':
        return {{"单号", 2000}, {"货号", 2000}, {"订单数量", 1}, {"内包装", 1000}, {"加工户", 700}, {"是否开单", 900},
                {"生产流程", 1}, {"备注", 3000}, {"凭证号", 1000}, {"审核人", 700}, {"CK", 1}};
    case 'C':
        return {{"单号", 1000}, {"供应商编号", 1}, {"供应商名称", 2000}, {"货号", 2000}, {"数量", 1000},
                {"采购方式", 1}, {"备注", 3000}, {"审核人", 700}, {"CK", 1}};
    case 'K':
        return {{"品名", 2000}, {"加工户", 700}, {"单位", 500}, {"备注", 3000}, {"审核人", 700}, {"主管", 1}};
    default:
        return {};
    }
}
}  // namespace

FrmZmxq::FrmZmxq(const Session& session, const QString& number, QWidget* parent)
    : QWidget(parent), session_(session), number_(number.trimmed())
{
    setObjectName(QStringLiteral("FrmZmxq"));
    setWindowTitle(QStringLiteral("账目详情"));
    setAttribute(Qt::WA_DeleteOnClose);

    const VoucherKind* kind = vouchers::ofNumber(number_);
    Adodc1 = listSource(this, session.db);
    VGrid1 = listGrid(this, Adodc1, QStringLiteral("VGrid1"));
    // The fixed first column of the grid: the row header.
    VGrid1->verticalHeader()->setVisible(true);
    ui::place(VGrid1, 120, 120, 11000, 5000);
    LabPzh = new QLabel(this);
    LabPzh->setObjectName(QStringLiteral("LabPzh"));
    LabPzh->setFont(ui::font(QStringLiteral("宋体"), 15, true));
    LabPzh->setStyleSheet(QStringLiteral("color: red"));
    ui::place(LabPzh, 120, 5250, 9000, 400);
    CmdOK = new QPushButton(QStringLiteral("确  定"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    ui::place(CmdOK, 9800, 5250, 1200, 420);
    connect(CmdOK, &QPushButton::clicked, this, &QWidget::close);

    if (kind) {
        Adodc1->setTable(kind->table);
        if (Adodc1->open(ListQuery::from(kind->table).where(QStringLiteral("凭证号 = ?"), {number_}).orderBy({QStringLiteral("id")})))
            for (const auto& [column, twips] : widthsOf(kind->letter))
                VGrid1->setColumnWidthTwips(QString::fromUtf8(column), twips);
    }
    js();
    setFixedSize(ui::px(11300), ui::px(5900));
    WheelPaging::install(this);
}

FrmZmxq* FrmZmxq::openFor(QWidget* parent, const Session& session, const QString& number)
{
    Q_UNUSED(parent);
    if (number.trimmed().isEmpty())
        return nullptr;
    auto* w = new FrmZmxq(session, number);
    w->setParent(cc::dialogParent(), Qt::Dialog);
    ui::showModal(w);
    return w;
}

void FrmZmxq::js()
{
    const VoucherKind* kind = vouchers::ofNumber(number_);
    QString total;
    if (kind && kind->isLineVoucher() && Adodc1->isOpen()) {
        num::Money sum;
        bool any = false;
        try {
            for (const QVariantMap& r : Adodc1->db().rows(Adodc1->statement(), Adodc1->parameters())) {
                sum += vouchers::lineAmount(*kind, r);
                any = true;
            }
        } catch (const DbError& e) {
            msg::dbError(this, e);
        }
        if (any)
            total = sum.show();
    }
    LabPzh->setText(QStringLiteral("凭证号：") + number_ + QStringLiteral("，累计金额：") + total + QStringLiteral("元"));
}

QString FrmZmxq::resultText() const { return LabPzh->text(); }

void FrmZmxq::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isWindow())
        ui::centre(this);
}
