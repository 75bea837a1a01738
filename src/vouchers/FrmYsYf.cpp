#include "vouchers/FrmYsYf.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "core/ListQuery.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "vouchers/FrmFk.h"
#include "vouchers/FrmZmxq.h"
#include "vouchers/VoucherListStore.h"
#include "vouchers/VoucherStore.h"

using namespace cc;

FrmYsYf::FrmYsYf(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmYsYf"));
    setWindowTitle(QStringLiteral("应收应付款"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* l = new QLabel(QStringLiteral("凭证号"), this);
    ui::place(l, 120, 165, 700, 270);
    TxtPzh = new QLineEdit(this);
    TxtPzh->setObjectName(QStringLiteral("TxtPzh"));
    ui::place(TxtPzh, 800, 120, 1800, 330);
    TxtPzh->installEventFilter(this);
    OptAll = new QRadioButton(QStringLiteral("全部款项"), this);
    Opt1 = new QRadioButton(QStringLiteral("应收款"), this);
    Opt2 = new QRadioButton(QStringLiteral("应付款"), this);
    int left = 2900;
    for (auto [o, name] : {std::pair{OptAll, "OptAll"}, std::pair{Opt1, "Opt1"}, std::pair{Opt2, "Opt2"}}) {
        o->setObjectName(QString::fromLatin1(name));
        ui::place(o, left, 120, 1200, 330);
        left += 1300;
        connect(o, &QRadioButton::clicked, this, [this] {
            byNumber_ = false;
            select();
        });
    }
    Opt2->setChecked(true);

    Adodc1 = listSource(this, session.db, QStringLiteral("应收应付"));
    DataGrid1 = listGrid(this, Adodc1);
    DataGrid1->setShownColumns({QStringLiteral("凭证号"), QStringLiteral("对方单位"), QStringLiteral("数量"),
                                QStringLiteral("金额"), QStringLiteral("应收"), QStringLiteral("应付")});
    for (const char* c : {"金额", "应收", "应付"})
        DataGrid1->column(QString::fromUtf8(c)).displayFormat(QStringLiteral("\"￥\"#,##0.00"));
    // The party's name shows whole; number and quantity give up the room it
    // takes, so that every column stays in sight in the fixed window.
    DataGrid1->column(QStringLiteral("对方单位")).width(CompanyNameTwips);
    DataGrid1->column(QStringLiteral("凭证号")).width(1200);
    DataGrid1->column(QStringLiteral("数量")).width(1000);
    DataGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::place(DataGrid1, 0, 600, 9000, 5000);
    connect(DataGrid1, &DataGrid::rowDoubleClicked, this, [this](int row) { pay(row); });
    connect(DataGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = DataGrid1->rowAt(at.y());
        details(row >= 0 ? row : Adodc1->currentRow());
    });

    auto* total = new QLabel(QStringLiteral("总计："), this);
    ui::place(total, 120, 5700, 800, 270);
    LabSL = new QLabel(QStringLiteral("0"), this);
    LabJE = new QLabel(QStringLiteral("0"), this);
    LabYS = new QLabel(QStringLiteral("0"), this);
    LabYF = new QLabel(QStringLiteral("0"), this);
    left = 2500;
    for (auto [lab, name] : {std::pair{LabSL, "LabSL"}, std::pair{LabJE, "LabJE"}, std::pair{LabYS, "LabYS"},
                             std::pair{LabYF, "LabYF"}}) {
        lab->setObjectName(QString::fromLatin1(name));
        lab->setFrameShape(QFrame::Box);
        ui::place(lab, left, 5700, 1600, 300);
        left += 1650;
    }
    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    ui::place(PB1, 120, 6100, 8800, 250);
    PB1->setValue(0);

    setFixedSize(ui::px(9100), ui::px(6500));
    select();
    WheelPaging::install(this);
}

void FrmYsYf::select()
{
    ListQuery list = ListQuery::from(QStringLiteral("应收应付"));
    if (byNumber_) {
        QVariantList params;
        list.where(Adodc1->db().contains(QStringLiteral("应收应付"), QStringLiteral("凭证号"), TxtPzh->text(), params), params);
    } else if (Opt1->isChecked()) {
        list.where(QStringLiteral("应收 > 0"));
    } else if (Opt2->isChecked()) {
        list.where(QStringLiteral("应付 > 0"));
    }
    Adodc1->openLater(list.orderBy({QStringLiteral("id")}));
    JiSuan(list);
}

void FrmYsYf::JiSuan(const ListQuery& listed)
{
    const Db db = Adodc1->db();
    QStringList sums;
    for (const char* c : {"数量", "金额", "应收", "应付"})
        sums << vouchers::moneySum(db, QString::fromUtf8(c));
    QVariantList params;
    const QString sql = vouchers::totalsSql(db, listed, sums, params);
    PB1->setMaximum(1);
    PB1->setValue(0);
    totals_.start(this, db, sql, params, [this, db](const QVector<QVariant>& r) {
        QLabel* labels[4] = {LabSL, LabJE, LabYS, LabYF};
        try {
            for (int i = 0; i < 4; ++i)
                labels[i]->setText(vouchers::sumOf(db, r.value(i + 1)).show());
        } catch (const std::overflow_error&) {
            msg::critical(this, num::outOfRangeMessage());
        }
        PB1->setValue(1);
    });
}

QWidget* FrmYsYf::pay(int row)
{
    if (row < 0 || Adodc1->isEmpty())
        return nullptr;
    const QString number = Adodc1->value(row, QStringLiteral("凭证号")).toString().trimmed();
    const QString party = Adodc1->value(row, QStringLiteral("对方单位")).toString();
    Session s = session_;
    s.db = Adodc1->db();
    FrmFk* fk = FrmFk::openFor(this, s, number, party);
    if (!fk) {
        select();
        return nullptr;
    }
    close();
    return fk;
}

QWidget* FrmYsYf::details(int row)
{
    if (row < 0 || Adodc1->isEmpty())
        return nullptr;
    Session s = session_;
    s.db = Adodc1->db();
    return FrmZmxq::openFor(this, s, Adodc1->value(row, QStringLiteral("凭证号")).toString());
}

bool FrmYsYf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtPzh && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            byNumber_ = true;
            select();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmYsYf::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isWindow())
        ui::centre(this);
}
