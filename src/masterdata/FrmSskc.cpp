#include "masterdata/FrmSskc.h"

#include <QAction>
#include <QFocusEvent>
#include <QTimer>

#include "datacontrols/DataGrid.h"
#include "core/BackgroundRead.h"
#include "core/Numbers.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "ui_FrmSskc.h"

using namespace cc;

FrmSskc::FrmSskc(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::FrmSskc>())
{
    ui->setupUi(this);
    ui->Toolbar1->addSeparator();
    auto button = [this](int index, const QString& caption) {
        QAction* a = ui->Toolbar1->addAction(caption);
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(index));
        return a;
    };
    connect(button(2, QStringLiteral("退出")), &QAction::triggered, this, &QWidget::close);
    ui->Toolbar1->addSeparator();
    // The view only reads: changing and searching stock belong to production,
    // and its print was never finished.
    button(4, QStringLiteral("修改"))->setVisible(false);
    button(5, QStringLiteral("查询"))->setVisible(false);
    button(6, QStringLiteral("打印"))->setEnabled(false);
    ui->Txtpm->installEventFilter(this);

    Adodc1 = listSource(this, session.db, QStringLiteral("库存表"), QStringLiteral("Adodc1"));
    ui->DGSP->setSource(Adodc1);
    Adodc1->open(ListQuery::from(QStringLiteral("库存表")));
    // The list follows typing after a pause; the totals read every matching
    // item and are dropped when a newer keystroke overtakes them.
    filter_ = new TypingPause(this, [this] { search(ui->Txtpm->text()); });
    filter_->watch(ui->Txtpm);
    // The totals read every item: they follow the first paint.
    filter_->later([this] { Txt_Count(); });
}

FrmSskc::~FrmSskc() = default;

QString FrmSskc::filter(QVariantList& params) const
{
    if (searched_.isEmpty())
        return {};
    const Db db = Adodc1->db();
    const QString code = db.contains(QStringLiteral("库存表"), QStringLiteral("代号"), searched_, params);
    const QString name = db.contains(QStringLiteral("库存表"), QStringLiteral("品名"), searched_, params);
    return code + QStringLiteral(" or ") + name;
}

void FrmSskc::search(const QString& text)
{
    Remove_Count();
    searched_ = text;
    QVariantList params;
    const QString where = filter(params);
    // The list and its totals are read off the window's thread: keys typed
    // meanwhile are handled at once, a newer keystroke's list overtakes this one.
    const quint64 typed = filter_->generation();
    Adodc1->openLater(ListQuery::from(QStringLiteral("库存表")).where(where, params), [this, typed] {
        if (typed == filter_->generation())
            Txt_Count();
    });
}

void FrmSskc::Txt_Count()
{
    // Summed by the database as numbers over exactly the listed items, off
    // the window's thread; the captions only show the result, and only for
    // the text still searched.
    QVariantList params;
    const QString where = filter(params);
    const QString sql =
        QStringLiteral("select count(*) as n, sum(coalesce(现存数量, 0)) as xc, sum(coalesce(已用数量, 0)) as yy "
                       "from 库存表") + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    const Db db = Adodc1->db();
    const QString searched = searched_;
    const quint64 typed = filter_->generation();
    BackgroundRead::start(db, sql, params, this, [this, db, sql, params, searched, typed](const BackgroundRead::Result& r) {
        if (searched != searched_ || typed != filter_->generation())
            return;  // overtaken by a newer keystroke: its own totals follow
        QVector<QVariant> totals = r.rows.value(0);
        if (!r.ok) {
            // Read again here, where the failure is told.
            const auto row =
                cc::ui::attempt(this, [&] { return db.firstRow(sql, params); }, QStringLiteral("打开记录集错误"));
            if (!row)
                return;
            totals = {row->value(QStringLiteral("n")), row->value(QStringLiteral("xc")),
                      row->value(QStringLiteral("yy"))};
        }
        if (totals.value(0).toLongLong() == 0)
            return;
        ui->LabXc->setText(num::show(totals.value(1).toDouble()));
        ui->LabYy->setText(num::show(totals.value(2).toDouble()));
    });
}

void FrmSskc::Remove_Count()
{
    ui->LabXc->clear();
    ui->LabYy->clear();
}

bool FrmSskc::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the search box selects its text, so typing replaces the hint.
    if (watched == ui->Txtpm && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui->Txtpm, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}
