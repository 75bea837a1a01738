/*
 * Finds rows of one of four tables that lack a value in a chosen column and deletes them on
 * confirmation. The index 0 to 3 ties together a radio button, a grid, its record source and a
 * table name. find() loads the matching rows into the chosen grid and remembers their table,
 * column and identities; deleteFound() works from that memory, not from what is selected on
 * screen, so a find must come first.
 */
#include "administration/FrmErr.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "administration/RepairStore.h"
#include "administration/UserStore.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "shell/WindowRegistry.h"
#include "ui_FrmErr.h"

using namespace cc;

FrmErr::FrmErr(const Session& session, QWidget* parent)
    : QWidget(parent), session_(session), ui(std::make_unique<Ui::FrmErr>())
{
    ui->setupUi(this);
    options_ = {ui->Opt1, ui->Opt2, ui->Opt3, ui->Opt4};
    const std::array<DataGrid*, 4> grids = {ui->DG1, ui->DG2, ui->DG3, ui->DG4};
    const QStringList& tables = admin::repairTables();
    for (int i = 0; i < 4; ++i) {
        sources_[i] = listSource(this, session.db, tables[i]);
        grids[i]->setSource(sources_[i]);
        // Switching from one radio button to another fires toggled twice, once for the button
        // going off; only the one coming on selects its table.
        connect(options_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                choose(i);
        });
    }
    connect(ui->CmdFind, &QPushButton::clicked, this, &FrmErr::find);
    connect(ui->CmdDelete, &QPushButton::clicked, this, &FrmErr::deleteFound);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);
    options_[0]->setChecked(true);
    // setChecked emits nothing if the form already has the first button on, so the column list is
    // filled by a direct call as well. Running choose() twice does no harm, since it refills from
    // scratch.
    choose(0);
}

FrmErr::~FrmErr() = default;

// Falls back to the first table when no button is on, so callers can use the result as an index
// without a test.
int FrmErr::chosen() const
{
    for (int i = 0; i < 4; ++i)
        if (options_[i]->isChecked())
            return i;
    return 0;
}

void FrmErr::choose(int table)
{
    ui->lists->setCurrentIndex(table);
    // Clearing the box also wipes its edit text, so what the user typed is put back and survives a
    // change of table. It may not be a column of the new table; find() sorts that out.
    const QString typed = ui->TxtTj->currentText();
    ui->TxtTj->clear();
    ui->TxtTj->addItems(admin::repairColumns(admin::repairTables().at(table)));
    ui->TxtTj->setEditText(typed);
}

void FrmErr::find()
{
    const int t = chosen();
    const QString table = admin::repairTables().at(t);
    // Only a column of the table's record counts; anything else finds nothing.
    const QString column = admin::repairColumn(table, ui->TxtTj->currentText());
    if (column.isEmpty())
        return;
    RecordSource* source = sources_[t];
    if (!source->open(admin::emptyRowsQuery(source->db(), table, column)))
        return;
    const int n = source->count();
    QVariantList ids;
    // The source loads its rows in portions, and rowCount() covers only those loaded. Without this
    // loop the identities of later rows would be missing and those rows would escape the delete.
    while (source->canFetchMore())
        source->fetchMore();
    for (int r = 0; r < source->rowCount(); ++r)
        ids << source->rowId(r);
    // Stored only after a successful query, and together, so that choosing another table or column
    // afterwards cannot pair these identities with the wrong one.
    foundTable_ = table;
    foundColumn_ = column;
    foundIds_ = ids;
    ui->LabPrint->setText(QStringLiteral("提示：共找到%1条符合条件的数据！").arg(n));
    ui->CmdDelete->setEnabled(n > 0);
}

void FrmErr::deleteFound()
{
    if (foundIds_.isEmpty())
        return;
    // Emptying tables is the administrator's alone, whoever opened the window.
    if (!session_.isAdministrator()) {
        msg::warn(this, RefusedText);
        return;
    }
    if (!msg::ask(this, QStringLiteral("共发现%1条数据,确实要全部删除吗？").arg(foundIds_.size())))
        return;
    // The column goes along with the identities, and the result counts deleted and kept rows
    // separately. If the call fails, the identities stay, so the delete can be tried again.
    const auto r =
        cc::ui::attempt(this, [&] { return admin::deleteEmptyRows(session_.db, foundTable_, foundColumn_, foundIds_); });
    if (!r)
        return;
    // The identities are used up: a further click does nothing until the next find.
    foundIds_.clear();
    // Refreshes the list of the table that was searched, which need not be the one now in front.
    // indexOf finds it because foundTable_ was taken from this same list.
    sources_[admin::repairTables().indexOf(foundTable_)]->requery();
    msg::info(this, QStringLiteral("已删除%1条数据，保留%2条（已审核、已开单或已填写的数据不删除）。").arg(r->deleted).arg(r->kept));
}
