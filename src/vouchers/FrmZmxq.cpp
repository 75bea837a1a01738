/*
 * Shows the lines of one voucher and their total. The kind found from the number gives the table
 * to read, the columns to hide and the way a line's amount is worked out. Callers with a list go
 * through openForRow(), which takes the number from the row and hands it to openFor(); the
 * constructor then opens the lines and calls js() for the total.
 */
#include "vouchers/FrmZmxq.h"

#include <QHeaderView>
#include <QPushButton>

#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/MainWindow.h"
#include "vouchers/VoucherStore.h"
#include "ui_FrmZmxq.h"

using namespace cc;

namespace {
// The columns a voucher's lines do not show, by the voucher's letter; the row
// identities stay hidden in every list.
QStringList hiddenOf(QChar letter)
{
    // A number of no known kind arrives as a null letter and takes the default.
    switch (letter.unicode()) {
    case 'J': return {QStringLiteral("订单数量"), QStringLiteral("生产流程"), QStringLiteral("CK"), QStringLiteral("id")};
    case 'C': return {QStringLiteral("供应商编号"), QStringLiteral("采购方式"), QStringLiteral("CK"), QStringLiteral("id")};
    case 'K': return {QStringLiteral("主管"), QStringLiteral("id")};
    default: return {QStringLiteral("生产总账id"), QStringLiteral("id")};
    }
}
}  // namespace

FrmZmxq::FrmZmxq(const Session& session, const QString& number, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmZmxq>()), session_(session), number_(number.trimmed())
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come before the form's widgets are used below.
    ui::scrollable(this, *ui);
    connect(ui->CmdOK, &QPushButton::clicked, this, &QWidget::close);

    const VoucherKind* kind = vouchers::ofNumber(number_);
    Adodc1 = listSource(this, session.db);
    ui->VGrid1->setSource(Adodc1);
    // The fixed first column of the grid: the row header.
    ui->VGrid1->verticalHeader()->setVisible(true);
    for (const QString& column : hiddenOf(kind ? kind->letter : QChar()))
        ui->VGrid1->column(column).hide();
    if (kind) {
        Adodc1->setTable(kind->table);
        // Matches the trimmed number exactly. Without a kind nothing is opened, and js() leaves
        // the total blank.
        Adodc1->open(ListQuery::from(kind->table).where(QStringLiteral("凭证号 = ?"), {number_}).orderBy({QStringLiteral("id")}));
    }
    // Needs the source open, since it runs the source's statement again.
    js();
    WheelPaging::install(this);
}

FrmZmxq::~FrmZmxq() = default;

// A number of blanks alone also opens nothing. The window hangs on the common dialog parent, not
// on the caller's widget.
FrmZmxq* FrmZmxq::openFor(QWidget* parent, const Session& session, const QString& number)
{
    Q_UNUSED(parent);
    if (number.trimmed().isEmpty())
        return nullptr;
    auto* w = new FrmZmxq(session, number);
    w->setParent(cc::dialogParent(), Qt::Dialog);
    cc::ui::showModal(w);
    return w;
}

FrmZmxq* FrmZmxq::openForRow(QWidget* parent, const Session& session, RecordSource* list, int row)
{
    if (row < 0 || list->isEmpty())
        return nullptr;
    // A copy, so that the caller's session keeps its own connection.
    Session s = session;
    s.db = list->db();
    return openFor(parent, s, list->value(row, QStringLiteral("凭证号")).toString());
}

void FrmZmxq::js()
{
    const VoucherKind* kind = vouchers::ofNumber(number_);
    QString total;
    if (kind && kind->isLineVoucher() && Adodc1->isOpen()) {
        // The total of the lines; none without lines (or when they could not be read).
        const auto sum = cc::ui::attempt(this, [&] {
            // Stays empty until the first line is added, which keeps "no lines" apart from lines
            // that sum to 0. The statement is run afresh because the grid's source may have
            // fetched only its first pages.
            std::optional<num::Money> sum;
            for (const QVariantMap& r : Adodc1->db().rows(Adodc1->statement(), Adodc1->parameters()))
                sum = sum.value_or(num::Money()) + vouchers::lineAmount(*kind, r);
            return sum;
        });
        // The outer value is missing when the read failed, the inner one when there were no lines.
        // Amounts of 10 and 5 give 15; in both other cases the text between the caption and 元
        // stays empty.
        if (sum && *sum)
            total = (*sum)->show();
    }
    ui->LabPzh->setText(QStringLiteral("凭证号：") + number_ + QStringLiteral("，累计金额：") + total + QStringLiteral("元"));
}

QString FrmZmxq::resultText() const { return ui->LabPzh->text(); }

void FrmZmxq::showEvent(QShowEvent* event)
{
    // Centred only as a window of its own, as openFor() makes it; embedded in another widget it
    // keeps its place.
    QWidget::showEvent(event);
    if (isWindow())
        cc::ui::centre(this);
}
