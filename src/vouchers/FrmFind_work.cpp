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

FrmFind_work::FrmFind_work(const Session& session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFind_work"));
    setWindowTitle(QStringLiteral("生产账目查询"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* l = new QLabel(QStringLiteral("数据表："), this);
    ui::place(l, 120, 160, 900, 270);
    Opt1 = new QRadioButton(QStringLiteral("生产明细账"), this);
    Opt2 = new QRadioButton(QStringLiteral("采购单"), this);
    Opt3 = new QRadioButton(QStringLiteral("库存生产单"), this);
    int left = 1000;
    for (auto [o, name] : {std::pair{Opt1, "Opt1"}, std::pair{Opt2, "Opt2"}, std::pair{Opt3, "Opt3"}}) {
        o->setObjectName(QString::fromLatin1(name));
        ui::place(o, left, 120, 1500, 330);
        left += 1600;
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showChosen();
        });
    }
    TxtTj = new QLineEdit(QStringLiteral("在此输入姓名或者凭证号"), this);
    TxtTj->setObjectName(QStringLiteral("TxtTj"));
    TxtTj->installEventFilter(this);
    ui::place(TxtTj, 120, 560, 2600, 330);
    l = new QLabel(QStringLiteral("时间段："), this);
    ui::place(l, 2900, 600, 800, 270);
    DT1 = new QDateEdit(clock::today().addDays(-150), this);
    DT2 = new QDateEdit(clock::today(), this);
    DT1->setObjectName(QStringLiteral("DT1"));
    DT2->setObjectName(QStringLiteral("DT2"));
    for (QDateEdit* d : {DT1, DT2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    ui::place(DT1, 3700, 560, 1500, 330);
    ui::place(DT2, 5600, 560, 1500, 330);
    ui::labelAfter(DT1, QStringLiteral("至"));
    CmdFind = new QPushButton(QStringLiteral("查询"), this);
    CmdExit = new QPushButton(QStringLiteral("关闭"), this);
    CmdFind->setObjectName(QStringLiteral("CmdFind"));
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    ui::place(CmdFind, 7300, 540, 1000, 380);
    ui::place(CmdExit, 8400, 540, 1000, 380);
    connect(CmdFind, &QPushButton::clicked, this, &FrmFind_work::find);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    LabPrint = new QLabel(QStringLiteral("提示：输入姓名或者凭证号，选择所处大概时间段后点查询！"), this);
    LabPrint->setObjectName(QStringLiteral("LabPrint"));
    LabPrint->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    ui::place(LabPrint, 120, 1000, 12000, 270);

    const QList<QStringList> columns{
        names({"日期", "单号", "货号", "订单数量", "内包装", "加工户", "加工数量", "单位", "单价", "提成", "是否开单",
               "生产流程", "备注", "凭证号", "审核人", "CK", "换算合计", "id"}),
        names({"单号", "采购日期", "供应商编号", "供应商名称", "货号", "数量", "单位", "单价", "采购方式", "是否开单",
               "备注", "凭证号", "审核人", "CK", "id"}),
        names({"日期", "单号", "品名", "加工户", "数量", "单位", "单价", "提成", "是否开单", "备注", "凭证号", "审核人",
               "主管", "CK", "id"})};
    RecordSource** sources[] = {&Adodc1, &Adodc2, &Adodc3};
    DataGrid** grids[] = {&DG1, &DG2, &DG3};
    for (int i = 0; i < 3; ++i) {
        auto* s = *sources[i] = listSource(this, session.db, vouchers::ofNumber(QString(QLatin1Char(Letters[i])))->table);
        auto* g = *grids[i] = listGrid(this, s, QStringLiteral("DG%1").arg(i + 1));
        g->setShownColumns(columns[i]);
    }
    Opt1->setChecked(true);
    showChosen();
    resize(ui::px(15000), ui::px(9000));
}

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

void FrmFind_work::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (DataGrid* g : {DG1, DG2, DG3})
        g->setGeometry(0, ui::px(1320), std::max(0, width() - ui::px(150)), std::max(0, height() - ui::px(1850)));
}
