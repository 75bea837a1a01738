#include "vouchers/FrmCK.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>
#include <optional>

#include "core/BackgroundRead.h"
#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "shell/WindowRegistry.h"
#include "vouchers/FrmKd.h"
#include "ui_FrmCK.h"

using namespace cc;

FrmCK::FrmCK(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmCK>()), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui::scrollable(this, *ui);
    for (QRadioButton* o : {ui->Opt1, ui->Opt2, ui->Opt3})
        connect(o, &QRadioButton::clicked, this, &FrmCK::viewChosen);

    // The row identity is read from the sources, never shown.
    grids_ = vouchers::makeLineGrids(
        this, session, {ui->DGCg, ui->DGJg, ui->DGKc},
        {QStringList{"单号", "采购日期", "供应商编号", "供应商名称", "货号", "数量", "单位", "单价", "采购方式", "是否开单",
                     "备注", "凭证号", "审核人", "CK"},
         QStringList{"日期", "单号", "货号", "订单数量", "内包装", "加工户", "加工数量", "单位", "单价", "提成", "是否开单",
                     "生产流程", "备注", "凭证号", "审核人", "CK", "换算合计"},
         QStringList{"日期", "单号", "品名", "加工户", "数量", "单位", "单价", "提成", "是否开单", "备注", "凭证号",
                     "审核人", "主管", "CK"}},
        true);
    for (const vouchers::LineGrid& g : grids_) {
        g.grid->setEditable(true);
        RecordSource* src = g.source;
        g.grid->setRowEditable([src](int row) { return src->value(row, QStringLiteral("CK")).toInt() == 0; });
        connect(g.grid, &DataGrid::keyRefused, this, [this] {
            msg::box(this, QStringLiteral("此单已通过审核，需要反审核后才能修改相应内容。"));
        });
        g.grid->installEventFilter(this);
    }

    typing_ = new TypingPause(this, [this] { Vsb(); });
    typing_->watch(ui->TxtName);
    connect(ui->ChkCk, &QCheckBox::clicked, this, [this] {
        filter_ = ui->ChkCk->isChecked() ? Filter::Unreviewed : Filter::Reviewed;
        Vsb();
    });
    connect(ui->CmdCk, &QPushButton::clicked, this, &FrmCK::review);
    connect(ui->CmdNotCK, &QPushButton::clicked, this, &FrmCK::reverseReview);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    ui->TxtName->installEventFilter(this);

    resize(cc::ui::px(12200), cc::ui::px(8300));
    Vsb();
    WheelPaging::install(this);
}

FrmCK::~FrmCK() = default;

const vouchers::LineGrid& FrmCK::current() const
{
    return grids_.at(ui->Opt2->isChecked() ? 1 : ui->Opt3->isChecked() ? 2 : 0);
}

void FrmCK::Vsb(bool now)
{
    const vouchers::LineGrid& g = current();
    for (const vouchers::LineGrid& other : grids_)
        other.grid->setVisible(other.grid == g.grid);
    ui->LabName->setText(vouchers::partyCaption(*g.kind));
    QVariantList params;
    const QString party = g.source->db().contains(g.kind->table, g.kind->partyColumn, ui->TxtName->text(), params);
    ListQuery list = ListQuery::from(g.kind->table).where(party, params);
    switch (filter_) {
    case Filter::Unreviewed: list.where(QStringLiteral("CK = 0")); break;
    case Filter::Reviewed: list.where(QStringLiteral("CK = 1")); break;
    case Filter::Voucher: list.where(QStringLiteral("CK = 1 AND 凭证号 = ?"), {voucher_}); break;
    }
    list.orderBy({QStringLiteral("id")});
    if (now) {
        g.source->open(list);
        setButtons();
        return;
    }
    // Read off the window's thread; the buttons follow the rows listed.
    g.source->openLater(list, [this] { setButtons(); });
}

void FrmCK::setButtons()
{
    const bool rows = !current().source->isEmpty();
    ui->CmdCk->setEnabled(rows && ui->ChkCk->isChecked());
    ui->CmdNotCK->setEnabled(rows && !ui->ChkCk->isChecked());
}

void FrmCK::viewChosen()
{
    Vsb();
    ui->TxtName->setFocus();
}

bool FrmCK::isReviewer()
{
    if (!session_.user.CurReviewer.trimmed().isEmpty())
        return true;
    msg::warn(this, RefusedText);
    return false;
}

void FrmCK::review()
{
    const vouchers::LineGrid& g = current();
    if (g.source->isEmpty() || !isReviewer())
        return;
    const int row = std::max(0, g.source->currentRow());
    const QString party = g.source->value(row, g.kind->partyColumn).toString().trimmed();
    const VoucherKind* kind = g.kind;
    // The ids of the lines not fetched yet are read, and the lines reviewed,
    // off the window's thread (on a connection of its own, in one
    // transaction); the button waits meanwhile.
    ui->CmdCk->setEnabled(false);
    // A short list is read whole first, so that it can show its rows reviewed
    // afterwards without being read again; a longer one is read again then.
    g.source->fetchAll(ShownInPlaceRows);
    const QVariantList read = vouchers::idsRead(g.source);
    const bool unread = vouchers::hasUnreadRows(g.source);
    const ListQuery list = g.source->query();
    const QString reviewer = session_.user.CurReviewer.trimmed();
    struct Outcome {
        bool stale = false;
        std::optional<DbError> error;
    };
    auto out = std::make_shared<Outcome>();
    BackgroundRead::run(
        g.source->db(), this,
        [kind, read, unread, list, reviewer, out](const Db& conn) {
            try {
                VoucherStore(conn).review(*kind, unread ? vouchers::allIds(conn, list, read) : read, reviewer);
            } catch (const Refused&) {
                out->stale = true;
            } catch (const DbError& e) {
                out->error = e;
            }
        },
        [this, kind, party, read, reviewer, out] { reviewed(*kind, party, read, reviewer, out->stale, out->error); });
}

void FrmCK::reviewed(const VoucherKind& kind, const QString& party, const QVariantList& ids, const QString& reviewer,
                     bool stale, const std::optional<DbError>& error)
{
    if (error) {
        msg::dbError(this, *error);
        setButtons();
        return;
    }
    if (stale) {
        msg::warn(this, RecordSource::StaleRowMessage);
        Vsb(true);
        return;
    }
    // The list keeps its rows and shows them reviewed; a list longer than
    // the rows it holds (or another list chosen meanwhile) is read again.
    const vouchers::LineGrid& g = current();
    if (g.kind != &kind || !g.source->showWritten(ids, {{QStringLiteral("CK"), 1}, {QStringLiteral("审核人"), reviewer}}))
        Vsb();
    ui->CmdCk->setEnabled(false);
    ui->CmdNotCK->setEnabled(true);
    if (!msg::ask(this, QStringLiteral("审核通过，是否进入开单管理？")))
        return;
    auto* kd = qobject_cast<FrmKd*>(windows().open(QStringLiteral("FrmKd")));
    if (!kd)
        return;
    kd->showFor(kind, party);
    close();
}

void FrmCK::reverseReview()
{
    if (!isReviewer())
        return;
    const QString number = msg::input(this, QStringLiteral("请输入凭证号："), QStringLiteral("凭证号录入")).trimmed();
    filter_ = Filter::Voucher;
    voucher_ = number;
    Vsb(true);
    const vouchers::LineGrid& g = current();
    if (g.source->isEmpty()) {
        ui->CmdCk->setEnabled(false);
        ui->CmdNotCK->setEnabled(true);
        return;
    }
    const VoucherStore store(g.source->db());
    int voided = 0;
    try {
        const VoucherStore::Payments paid = store.paymentsOf(number);
        if (paid.count > 0 && !msg::ask(this, VoucherStore::reversePaymentsQuestion(number, paid)))
            return;
        voided = store.reverseReview(*g.kind, number, ui->TxtName->text());
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return;
    }
    if (voided > 0)
        msg::box(this, QStringLiteral("已撤销审核，原凭证号作废，并已消除应收应付账！"));
    ui->CmdCk->setEnabled(false);
    ui->CmdNotCK->setEnabled(true);
    filter_ = Filter::Unreviewed;
    Vsb(true);
}

void FrmCK::deleteCurrent()
{
    const vouchers::LineGrid& g = current();
    const int row = g.source->currentRow();
    if (row < 0 || !g.grid->currentRowEditable() || !isReviewer())
        return;
    auto v = [&](const char* c) { return g.source->value(row, QString::fromUtf8(c)).toString().trimmed(); };
    QString question;
    switch (g.kind->letter.unicode()) {
    case 'C':
        question = QStringLiteral("确定要删除“") + v("供应商名称") + QStringLiteral("”单号") + v("单号") +
                   QStringLiteral("中货号为“") + v("货号") + QStringLiteral("”的数据吗？");
        break;
    case 'J':
        question = QStringLiteral("确定要删除“") + v("加工户") + QStringLiteral("”加工的单号") + v("单号") +
                   QStringLiteral("中货号为“") + v("货号") + QStringLiteral("”的数据吗？");
        break;
    default:
        question = QStringLiteral("确定要删除“") + v("加工户") + QStringLiteral("”加工的品名为“") + v("品名") +
                   QStringLiteral("”的数据吗？");
    }
    if (msg::ask(this, question))
        g.source->remove();
}

bool FrmCK::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        watched == current().grid && current().grid->currentRowEditable()) {
        deleteCurrent();
        return true;
    }
    if (watched == ui->TxtName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->TxtName, [this] { ui->TxtName->selectAll(); });
    return QWidget::eventFilter(watched, event);
}
