#include "sales/FrmRHZD.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include "core/Numbers.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/MonthView.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "masterdata/PackingStore.h"
#include "sales/StatementStore.h"
#include "ui_FrmRHZD.h"

using namespace cc;

namespace {
enum Box { Dh, Hyh, Rq, Hh, Js, Sl, Dj, Je };
}

FrmRHZD::FrmRHZD(const Db& db, const QVariant& lineId, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmRHZD>()), db_(db), id_(lineId)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    TxtPet[Dh] = ui->TxtPet_0;
    TxtPet[Hyh] = ui->TxtPet_1;
    TxtPet[Rq] = ui->TxtPet_2;
    TxtPet[Hh] = ui->TxtPet_3;
    TxtPet[Js] = ui->TxtPet_4;
    TxtPet[Sl] = ui->TxtPet_5;
    TxtPet[Dj] = ui->TxtPet_6;
    TxtPet[Je] = ui->TxtPet_7;
    // The remark box shows three lines and scrolls for more. Its form frames
    // it as a sunken box: the style's panel frame loses edges at 125 % and 150 %.
    const QFontMetrics fm = ui->TxtPet_8->fontMetrics();
    ui->TxtPet_8->setFixedHeight(fm.lineSpacing() * 3 + 2 * (ui->TxtPet_8->frameWidth() + 4));
    ui->TxtRRq->installEventFilter(this);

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
    ui->TxtPet_8->setPlainText(row.value(QStringLiteral("备注")).toString());

    connect(TxtPet[Sl], &QLineEdit::textChanged, this, &FrmRHZD::quantityChanged);
    connect(TxtPet[Dj], &QLineEdit::textChanged, this, &FrmRHZD::recomputeAmount);
    connect(ui->CmdOk, &QPushButton::clicked, this, &FrmRHZD::confirm);

    MonthView1 = new MonthView(this);
    connect(MonthView1, &MonthView::picked, this, [this](const QDate& d) { ui->TxtRRq->setText(MonthView::dateText(d)); });
}

FrmRHZD::~FrmRHZD() = default;

void FrmRHZD::quantityChanged()
{
    const double quantity = num::val(TxtPet[Sl]->text().trimmed());
    try {
        // Without packaging data (a bucket line) or with 包装率 0 the stored cartons stay.
        if (const auto c = StatementStore::cartons(packing::find(db_, TxtPet[Hh]->text()), quantity))
            TxtPet[Js]->setText(num::show(*c));
    } catch (const DbError&) {
        // A lookup that fails while typing leaves the cartons as they are.
    }
    recomputeAmount();
}

void FrmRHZD::recomputeAmount()
{
    // From the first edit of quantity or price on, the amount follows them.
    amountFollows_ = true;
    TxtPet[Je]->setText(num::shownAmount(num::val(TxtPet[Sl]->text().trimmed()), num::val(TxtPet[Dj]->text().trimmed())));
}

void FrmRHZD::confirm()
{
    StatementEdit e{TxtPet[Hh]->text(), TxtPet[Sl]->text(), TxtPet[Dj]->text(), ui->TxtPet_8->toPlainText(), std::nullopt,
                    !amountFollows_};
    if (ui->Check1->isChecked()) {
        if (ui->TxtRRq->text().trimmed().isEmpty()) {
            msg::warn(this, QStringLiteral("请录入您要修改的日期，如不需修改日期，请将复选框内的√去掉！"));
            return;
        }
        const QDate d = MonthView::fromText(ui->TxtRRq->text());
        if (!d.isValid()) {
            msg::warn(this, QStringLiteral("请录入您要修改的日期，如不需修改日期，请将复选框内的√去掉！"));
            return;
        }
        e.redate = d;
    }
    if (!cc::ui::attempt(this, [&] { StatementStore(db_).edit(id_, e); }, QStringLiteral("错误")))
        return;
    accept();
}

bool FrmRHZD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->TxtRRq && event->type() == QEvent::MouseButtonPress)
        MonthView1->showAt(ui->TxtRRq->mapTo(this, QPoint(0, ui->TxtRRq->height())));
    return QDialog::eventFilter(watched, event);
}

void FrmRHZD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog shows its whole form where the screen has room for it; on a
    // small screen at a large scale it keeps within the screen and its form
    // scrolls.
    if (const QScreen* s = screen())
        resize(sizeHint().boundedTo(s->availableGeometry().size() - (frameGeometry().size() - size())));
    cc::ui::centre(this);
}
