#include "masterdata/PartySearch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/TypingPause.h"
#include "reports/Report.h"
#include "core/BackgroundRead.h"
#include "core/SharedState.h"
#include "datacontrols/WheelPaging.h"
#include "datacontrols/Ui.h"

namespace cc::masterdata {

PartySearch::PartySearch(const PartyKind& kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void PartySearch::start(const Session& session)
{
    DataGrid1 = ui::formControl<DataGrid>(this, QStringLiteral("DataGrid1"));
    for (int i = 0; i < 3; ++i)  // number, name, contact
        Txt1 << ui::formControl<QLineEdit>(this, QStringLiteral("Txt1_%1").arg(i));
    CmdPrint = ui::formControl<QPushButton>(this, QStringLiteral("CmdPrint"));
    CmdExit = ui::formControl<QPushButton>(this, QStringLiteral("CmdExit"));
    Lab1 = ui::formControl<QLabel>(this, QStringLiteral("Lab1"));

    Adodc1 = listSource(this, session.db, kind_.table, QStringLiteral("Adodc1"));
    // Rows are changed in the registers only: the list never writes.
    DataGrid1->setSource(Adodc1);
    DataGrid1->setEditable(false);
    DataGrid1->setShownColumns(kind_.columns);
    // A company's name is shown whole.
    DataGrid1->column(kind_.nameColumn).width(CompanyNameTwips);

    // The list follows typing after a pause, narrowed by the box changed last.
    filter_ = new TypingPause(this, [this] { filterBy(lastBox_, Txt1.value(lastBox_)->text()); });
    for (int i = 0; i < Txt1.size(); ++i) {
        connect(Txt1[i], &QLineEdit::textChanged, this, [this, i] {
            lastBox_ = i;
            filter_->typed();
        });
    }
    connect(CmdPrint, &QPushButton::clicked, this, &PartySearch::print);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    Adodc1->open(ListQuery::from(kind_.table).orderBy({kind_.keyColumn}));
    // The counts read every row: they follow the first paint instead of
    // holding it up.
    filter_->later([this] { LabCont(); });
    WheelPaging::install(this);
}

PartySearch::~PartySearch() = default;

void PartySearch::LabCont()
{
    // Both counts read every row: they are read off the window's thread, and
    // the label is set once both are there (for the list shown then).
    // A count that arrives after a newer keystroke is not shown: that
    // keystroke's list brings its own.
    const quint64 typed = filter_->generation();
    const auto show = [this, typed] {
        if (typed == filter_->generation() && total_ >= 0 && Adodc1->countKnown())
            Lab1->setText(QStringLiteral("总计： %1 条纪录！检索到符合条件纪录： %2 条！").arg(total_).arg(Adodc1->count()));
    };
    if (total_ < 0 && !countingAll_) {
        // Rows of the whole table, counted once (typing may narrow the list meanwhile).
        countingAll_ = true;
        QVariantList params;
        const Db db = Adodc1->db();
        const QString sql = ListQuery::from(kind_.table).countSql(db, {}, params);
        BackgroundRead::start(db, sql, params, this, [this, db, sql, params, show](const BackgroundRead::Result& r) {
            countingAll_ = false;
            if (r.ok) {
                total_ = r.first().toInt();
            } else {
                // Read again here, where the failure is told.
                const auto all =
                    cc::ui::attempt(this, [&] { return db.scalar(sql, params); }, QStringLiteral("打开记录集错误"));
                if (!all)
                    return;
                total_ = all->toInt();
            }
            show();
        });
    }
    Adodc1->countLater(show);
}

void PartySearch::filterBy(int box, const QString& text)
{
    // Only the box just changed counts; an emptied number box lists every row
    // by number, the other two every row as stored.
    const QString column = box == 0 ? kind_.keyColumn : box == 1 ? kind_.nameColumn : QStringLiteral("联系人");
    ListQuery list = ListQuery::from(kind_.table);
    QVariantList params;
    if (!text.isEmpty())
        list.where(Adodc1->db().contains(kind_.table, column, text, params), params);
    else if (box == 0)
        list.orderBy({kind_.keyColumn});
    // The list and its count are read off the window's thread: keys typed
    // meanwhile are handled at once, and a newer keystroke's list overtakes
    // this one unshown.
    const quint64 typed = filter_->generation();
    Adodc1->openLater(list, [this, typed] {
        if (typed == filter_->generation())
            LabCont();
    });
}

void PartySearch::print()
{
    filter_->flush();  // what was typed last is what is printed
    // The report reads the list's own statement, so it prints exactly the rows listed.
    report::printRequest(this, Adodc1->db(), {kind_.reportFile, Adodc1->statement(), Adodc1->parameters()});
}

}  // namespace cc::masterdata
