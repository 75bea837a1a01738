/*
 * Reviews the voucher lines of three line tables and takes a review back by voucher number. The
 * option buttons pick one grid through current(), and Vsb() lists it by the name box and filter_,
 * after which setButtons() enables what the rows allow. A review runs on a background connection
 * and comes back through reviewed(), while a reversal runs straight through on the window's
 * thread. Both change the buttons and the list themselves, so the order of their calls to Vsb()
 * and the button settings matters.
 */
#include "vouchers/FrmCK.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include "core/BackgroundRead.h"
#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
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

    // The order of the grids here is the index current() uses: 0 for DGCg, 1 for DGJg, 2 for DGKc.
    grids_ = vouchers::makeLineGrids(this, session, {ui->DGCg, ui->DGJg, ui->DGKc}, vouchers::LineView::Review);
    for (const vouchers::LineGrid& g : grids_) {
        connect(g.grid, &DataGrid::keyRefused, this, [this] {
            msg::box(this, QStringLiteral("此单已通过审核，需要反审核后才能修改相应内容。"));
        });
        g.grid->installEventFilter(this);
    }

    typing_ = new TypingPause(this, [this] { Vsb(); });
    typing_->watch(ui->TxtName);
    // Connected to clicked, which a change of the box from code does not emit. A click also leaves
    // Filter::Voucher, since filter_ is set anew from the box.
    connect(ui->ChkCk, &QCheckBox::clicked, this, [this] {
        filter_ = ui->ChkCk->isChecked() ? Filter::Unreviewed : Filter::Reviewed;
        Vsb();
    });
    connect(ui->CmdCk, &QPushButton::clicked, this, &FrmCK::review);
    connect(ui->CmdNotCK, &QPushButton::clicked, this, &FrmCK::reverseReview);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    ui->TxtName->installEventFilter(this);

    Vsb();
    WheelPaging::install(this);
}

FrmCK::~FrmCK() = default;

const vouchers::LineGrid& FrmCK::current() const
{
    return grids_.at(ui->Opt2->isChecked() ? 1 : ui->Opt3->isChecked() ? 2 : 0);
}

// With now set the rows are there on return, which a caller that tests isEmpty() next depends on;
// otherwise they arrive later and the buttons keep their state until then.
void FrmCK::Vsb(bool now)
{
    const vouchers::LineGrid& g = current();
    ListQuery list = vouchers::showLines(grids_, g, ui->LabName, ui->TxtName->text());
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

// Goes by the check box, not by filter_: under Filter::Voucher a ticked box would enable the
// review button over reviewed rows, so reverseReview() sets the buttons itself after listing.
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

// A name of blanks counts as none. The refusal is told here, so callers just return.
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
    // The empty list is tested first, so that nobody is warned about rights when there is nothing
    // to review.
    if (g.source->isEmpty() || !isReviewer())
        return;
    // Without a current row (-1) the first row gives the party; it exists, as the list is not
    // empty.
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
    // Taken from the source here, on the window's thread; the worker gets copies and does not
    // touch the grid's source.
    const QVariantList read = vouchers::idsRead(g.source);
    const bool unread = vouchers::hasUnreadRows(g.source);
    const ListQuery list = g.source->query();
    const QString reviewer = session_.user.CurReviewer.trimmed();
    // Shared by both callbacks: the worker writes the outcome, and the window's callback reads it
    // afterwards.
    auto out = std::make_shared<Outcome>();
    BackgroundRead::run(
        g.source->db(), this,
        [kind, read, unread, list, reviewer, out](const Db& conn) {
            *out = Outcome::of([&] {
                VoucherStore(conn).review(*kind, unread ? vouchers::allIds(conn, list, read) : read, reviewer);
            });
        },
        [this, kind, party, read, reviewer, out] { reviewed(*kind, party, read, reviewer, *out); });
}

void FrmCK::reviewed(const VoucherKind& kind, const QString& party, const QVariantList& ids, const QString& reviewer,
                     const Outcome& outcome)
{
    // Lines changed meanwhile: told, and the list read again at once.
    const bool done = cc::ui::show(this, outcome, {}, [this](const Refused& r) {
        msg::warn(this, cc::ui::refusalText(r));
        Vsb(true);
    });
    if (!done) {
        setButtons();  // the button waited for the review
        return;
    }
    // The list keeps its rows and shows them reviewed; a list longer than
    // the rows it holds (or another list chosen meanwhile) is read again.
    const vouchers::LineGrid& g = current();
    // The kinds are compared by address first, so if the user switched to another table meanwhile,
    // its rows are not marked with these ids.
    if (g.kind != &kind || !g.source->showWritten(ids, {{QStringLiteral("CK"), 1}, {QStringLiteral("审核人"), reviewer}}))
        Vsb();
    // Set by hand because the box is still ticked: setButtons() would offer the review again for
    // rows that were just reviewed and stay listed.
    ui->CmdCk->setEnabled(false);
    ui->CmdNotCK->setEnabled(true);
    if (!msg::ask(this, QStringLiteral("审核通过，是否进入开单管理？")))
        return;
    auto* kd = qobject_cast<FrmKd*>(windows().open(QStringLiteral("FrmKd")));
    if (!kd)
        return;
    // The party was read before the review began, since the list may have changed by now.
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
    // Read at once, so that the test for an empty list below is about this number and not the list
    // shown before.
    Vsb(true);
    const vouchers::LineGrid& g = current();
    if (g.source->isEmpty()) {
        ui->CmdCk->setEnabled(false);
        ui->CmdNotCK->setEnabled(true);
        return;
    }
    const VoucherStore store(g.source->db());
    const auto paid = cc::ui::attempt(this, [&] { return store.paymentsOf(number); });
    // Asked only when payments exist. A failed read or a declined question ends here with nothing
    // reversed and the voucher still listed.
    if (!paid || (paid->count > 0 && !msg::ask(this, VoucherStore::reversePaymentsQuestion(number, *paid))))
        return;
    const QString party = ui->TxtName->text();
    const auto voided = cc::ui::attempt(this, [&] { return store.reverseReview(*g.kind, number, party); });
    if (!voided)
        return;
    // A count of 0 gives no message, but the list still returns to the unreviewed lines below.
    if (*voided > 0)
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
    // The letter decides which columns name the line: C asks by 供应商名称, 单号 and 货号, J by 加工户, 单号 and
    // 货号, and the rest by 加工户 and 品名.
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
    // Delete is swallowed only over an editable row of the grid in view, so the grid does not
    // handle it a second time; elsewhere the key goes on as usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        watched == current().grid && current().grid->currentRowEditable()) {
        deleteCurrent();
        return true;
    }
    // Delayed to the next turn of the event loop: the mouse press that gives the focus would
    // otherwise place the cursor and clear the selection.
    if (watched == ui->TxtName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->TxtName, [this] { ui->TxtName->selectAll(); });
    return QWidget::eventFilter(watched, event);
}
