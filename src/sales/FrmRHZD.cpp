#include "sales/FrmRHZD.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "core/Numbers.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/Ui.h"
#include "masterdata/PackingStore.h"
#include "sales/StatementStore.h"

using namespace cc;

namespace {
enum Box { Dh, Hyh, Rq, Hh, Js, Sl, Dj, Je };
}

FrmRHZD::FrmRHZD(const Db& db, const QVariant& lineId, QWidget* parent) : QDialog(parent), db_(db), id_(lineId)
{
    setObjectName(QStringLiteral("FrmRHZD"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const QStringList captions = {QStringLiteral("单    号："), QStringLiteral("合 约 号："), QStringLiteral("日    期："),
                                  QStringLiteral("货    号："), QStringLiteral("件    数："), QStringLiteral("数    量："),
                                  QStringLiteral("单    价："), QStringLiteral("金    额："), QStringLiteral("备    注：")};
    int top = 150;
    for (int i = 0; i < 9; ++i) {
        auto* l = new QLabel(captions[i], this);
        ui::place(l, 150, top + 45, 1100, 270);
        if (i < 8) {
            TxtPet[i] = new QLineEdit(this);
            TxtPet[i]->setObjectName(QStringLiteral("TxtPet_%1").arg(i));
            ui::place(TxtPet[i], 1300, top, 3000, 330);
            top += 420;
        }
        if (i == Rq) {
            Check1 = new QCheckBox(QStringLiteral("将此单号中所有日期修改为>>>>"), this);
            Check1->setObjectName(QStringLiteral("Check1"));
            ui::place(Check1, 150, top, 3000, 330);
            TxtRRq = new QLineEdit(this);
            TxtRRq->setObjectName(QStringLiteral("TxtRRq"));
            ui::place(TxtRRq, 3200, top, 1500, 330);
            TxtRRq->installEventFilter(this);
            top += 420;
        }
    }
    TxtBz = new QPlainTextEdit(this);
    TxtBz->setObjectName(QStringLiteral("TxtPet_8"));
    TxtBz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::place(TxtBz, 1300, top, 3400, 900);
    top += 1000;
    CmdOk = new QPushButton(QStringLiteral("确      定[&O]"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    ui::place(CmdOk, 150, top, 4550, 450);
    resize(ui::px(4900), ui::px(top + 900));

    for (int i : {Dh, Hyh, Rq, Js, Je})
        TxtPet[i]->setReadOnly(true);

    const QVariantMap row = StatementStore(db_).line(id_);
    setWindowTitle(QStringLiteral("核账单修改--【单号：") + row.value(QStringLiteral("单号")).toString().trimmed() +
                   QStringLiteral("】"));
    TxtPet[Dh]->setText(row.value(QStringLiteral("单号")).toString());
    TxtPet[Hyh]->setText(row.value(QStringLiteral("合约号")).toString());
    TxtPet[Rq]->setText(MonthView::dateText(row.value(QStringLiteral("日期")).toDate()));
    TxtPet[Hh]->setText(row.value(QStringLiteral("货号")).toString());
    TxtPet[Js]->setText(RecordSource::toText(row.value(QStringLiteral("件数")), schema::ColType::Float));
    TxtPet[Sl]->setText(RecordSource::toText(row.value(QStringLiteral("数量")), schema::ColType::Float));
    TxtPet[Dj]->setText(RecordSource::toText(row.value(QStringLiteral("单价")), schema::ColType::Float));
    TxtPet[Je]->setText(RecordSource::toText(row.value(QStringLiteral("金额")), schema::ColType::Float));
    TxtBz->setPlainText(row.value(QStringLiteral("备注")).toString());

    connect(TxtPet[Sl], &QLineEdit::textChanged, this, &FrmRHZD::quantityChanged);
    connect(TxtPet[Dj], &QLineEdit::textChanged, this, &FrmRHZD::recomputeAmount);
    connect(CmdOk, &QPushButton::clicked, this, &FrmRHZD::confirm);

    MonthView1 = new MonthView(this);
    connect(MonthView1, &MonthView::picked, this, [this](const QDate& d) { TxtRRq->setText(MonthView::dateText(d)); });
}

void FrmRHZD::quantityChanged()
{
    const double quantity = num::val(TxtPet[Sl]->text().trimmed());
    try {
        // Without packaging data (a bucket line) or with 包装率 0 the stored cartons stay.
        if (const auto c = StatementStore::cartons(packing::find(db_, TxtPet[Hh]->text()), quantity))
            TxtPet[Js]->setText(num::show(*c));
    } catch (const DbError&) {
    }
    recomputeAmount();
}

void FrmRHZD::recomputeAmount()
{
    // From the first edit of quantity or price on, the amount follows them.
    amountFollows_ = true;
    TxtPet[Je]->setText(num::show(num::val(TxtPet[Sl]->text().trimmed()) * num::val(TxtPet[Dj]->text().trimmed())));
}

void FrmRHZD::confirm()
{
    StatementEdit e{TxtPet[Hh]->text(), TxtPet[Sl]->text(), TxtPet[Dj]->text(), TxtBz->toPlainText(), std::nullopt,
                    !amountFollows_};
    if (Check1->isChecked()) {
        if (TxtRRq->text().trimmed().isEmpty()) {
            msg::warn(this, QStringLiteral("请录入您要修改的日期，如不需修改日期，请将复选框内的√去掉！"));
            return;
        }
        const QDate d = MonthView::fromText(TxtRRq->text());
        if (!d.isValid()) {
            msg::warn(this, QStringLiteral("请录入您要修改的日期，如不需修改日期，请将复选框内的√去掉！"));
            return;
        }
        e.redate = d;
    }
    try {
        StatementStore(db_).edit(id_, e);
    } catch (const DbError& err) {
        msg::box(this, err.boxText(), msg::Icon::Critical, msg::Buttons::Ok, QStringLiteral("错误"));
        return;
    }
    accept();
}

bool FrmRHZD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtRRq && event->type() == QEvent::MouseButtonPress)
        MonthView1->showAt(QPoint(ui::px(1560), ui::px(1560)));
    return QDialog::eventFilter(watched, event);
}

void FrmRHZD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}
