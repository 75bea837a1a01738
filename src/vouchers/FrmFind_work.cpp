#include "vouchers/FrmFind_work.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/Clock.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/Ui.h"
#include "ui_FrmFind_work.h"
#include "vouchers/AccountQueryStore.h"

using namespace cc;

namespace {
const char* const Letters = "JCK";
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list)
        out << QString::fromUtf8(c);
    return out;
}
}  // namespace

FrmFind_work::FrmFind_work(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmFind_work>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);
    Opt1 = ui->Opt1;
    Opt2 = ui->Opt2;
    Opt3 = ui->Opt3;
    TxtTj = ui->TxtTj;
    DT1 = ui->DT1;
    DT2 = ui->DT2;
    CmdFind = ui->CmdFind;
    CmdExit = ui->CmdExit;
    LabPrint = ui->LabPrint;
    DG1 = ui->DG1;
    DG2 = ui->DG2;
    DG3 = ui->DG3;
    DT1->setDate(clock::today().addDays(-150));
    DT2->setDate(clock::today());
    TxtTj->installEventFilter(this);
    for (QRadioButton* o : {Opt1, Opt2, Opt3})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showChosen();
        });
    connect(CmdFind, &QPushButton::clicked, this, &FrmFind_work::find);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    // The row identity is read from the sources, never shown.
    const QList<QStringList> columns{
        names({"日期", "单号", "货号", "订单数量", "内包装", "加工户", "加工数量", "单位", "单价", "提成", "是否开单",
               "生产流程", "备注", "凭证号", "审核人", "CK", "换算合计"}),
        names({"单号", "采购日期", "供应商编号", "供应商名称", "货号", "数量", "单位", "单价", "采购方式", "是否开单",
               "备注", "凭证号", "审核人", "CK"}),
        names({"日期", "单号", "品名", "加工户", "数量", "单位", "单价", "提成", "是否开单", "备注", "凭证号", "审核人",
               "主管", "CK"})};
    RecordSource** sources[] = {&Adodc1, &Adodc2, &Adodc3};
    DataGrid* grids[] = {DG1, DG2, DG3};
    for (int i = 0; i < 3; ++i) {
        auto* s = *sources[i] = listSource(this, session.db, vouchers::ofNumber(QString(QLatin1Char(Letters[i])))->table);
        grids[i]->setSource(s);
        grids[i]->setShownColumns(columns[i]);
    }
    showChosen();
    resize(cc::ui::px(15000), cc::ui::px(9000));
}

FrmFind_work::~FrmFind_work() = default;

int FrmFind_work::chosen() const { return Opt2->isChecked() ? 1 : Opt3->isChecked() ? 2 : 0; }

const VoucherKind& FrmFind_work::kind() const
{
    return *vouchers::ofNumber(QString(QLatin1Char(Letters[chosen()])));
}

void FrmFind_work::showChosen()
{
    DG1->setVisible(chosen() == 0);
    DG2->setVisible(chosen() == 1);
    DG3->setVisible(chosen() == 2);
}

void FrmFind_work::find()
{
    RecordSource* s = chosen() == 0 ? Adodc1 : chosen() == 1 ? Adodc2 : Adodc3;
    s->open(accounts::lines(kind(), TxtTj->text(), DT1->date(), DT2->date()));
    Data_Analysis();
}

void FrmFind_work::Data_Analysis()
{
    RecordSource* s = chosen() == 0 ? Adodc1 : chosen() == 1 ? Adodc2 : Adodc3;
    try {
        LabPrint->setText(accounts::analyse(s->db(), kind(), s->query()).text());
    } catch (const DbError& e) {
        msg::dbError(this, e);
    }
}

bool FrmFind_work::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtTj && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TxtTj, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}
