#include "administration/FrmErr.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "administration/RepairStore.h"
#include "administration/UserStore.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "shell/WindowRegistry.h"

using namespace cc;

FrmErr::FrmErr(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmErr"));
    setWindowTitle(QStringLiteral("数据错误处理"));
    const QStringList& tables = admin::repairTables();
    const QStringList captions = {QStringLiteral("生产明细账"), QStringLiteral("采购单"), QStringLiteral("库存生产单"),
                                  QStringLiteral("包装明细表")};
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("数据表："), this));
    auto* stack = lists_ = new QStackedLayout;
    for (int i = 0; i < 4; ++i) {
        Opt[i] = new QRadioButton(captions[i], this);
        Opt[i]->setObjectName(QStringLiteral("Opt%1").arg(i + 1));
        options->addWidget(Opt[i]);
        sources_[i] = listSource(this, session.db, tables[i]);
        DG[i] = listGrid(this, sources_[i], QStringLiteral("DG%1").arg(i + 1));
        stack->addWidget(DG[i]);
        connect(Opt[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                choose(i);
        });
    }
    auto* condition = new QGroupBox(QStringLiteral("条件："), this);
    auto* conditionRow = new QHBoxLayout(condition);
    TxtTj = new QComboBox(condition);
    TxtTj->setObjectName(QStringLiteral("TxtTj"));
    TxtTj->setEditable(true);  // typing stays possible; the list names the table's columns
    TxtTj->setMinimumWidth(160);
    OptTj1 = new QRadioButton(QStringLiteral("空值"), condition);
    OptTj1->setObjectName(QStringLiteral("OptTj1"));
    OptTj1->setChecked(true);
    conditionRow->addWidget(TxtTj);
    conditionRow->addWidget(new QLabel(QStringLiteral("="), condition));
    conditionRow->addWidget(OptTj1);
    CmdFind = new QPushButton(QStringLiteral("查询"), condition);
    CmdFind->setObjectName(QStringLiteral("CmdFind"));
    CmdDelete = new QPushButton(QStringLiteral("删除"), condition);
    CmdDelete->setObjectName(QStringLiteral("CmdDelete"));
    CmdDelete->setEnabled(false);
    CmdExit = new QPushButton(QStringLiteral("关闭"), condition);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    for (QPushButton* b : {CmdFind, CmdDelete, CmdExit})
        conditionRow->addWidget(b);
    conditionRow->addStretch();
    LabPrint = new QLabel(QStringLiteral("提示："), this);
    LabPrint->setObjectName(QStringLiteral("LabPrint"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addWidget(condition);
    layout->addWidget(LabPrint);
    layout->addLayout(stack, 1);

    connect(CmdFind, &QPushButton::clicked, this, &FrmErr::find);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmErr::deleteFound);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    Opt[0]->setChecked(true);
    choose(0);
}

int FrmErr::chosen() const
{
    for (int i = 0; i < 4; ++i)
        if (Opt[i]->isChecked())
            return i;
    return 0;
}

void FrmErr::choose(int table)
{
    lists_->setCurrentIndex(table);
    const QString typed = TxtTj->currentText();
    TxtTj->clear();
    TxtTj->addItems(admin::repairColumns(admin::repairTables().at(table)));
    TxtTj->setEditText(typed);
}

void FrmErr::find()
{
    const int t = chosen();
    const QString table = admin::repairTables().at(t);
    // Only a column of the table's record counts; anything else finds nothing.
    const QString column = admin::repairColumn(table, TxtTj->currentText());
    if (column.isEmpty())
        return;
    RecordSource* source = sources_[t];
    if (!source->open(admin::emptyRowsQuery(source->db(), table, column)))
        return;
    const int n = source->count();
    QVariantList ids;
    while (source->canFetchMore())
        source->fetchMore();
    for (int r = 0; r < source->rowCount(); ++r)
        ids << source->rowId(r);
    foundTable_ = table;
    foundColumn_ = column;
    foundIds_ = ids;
    LabPrint->setText(QStringLiteral("提示：共找到%1条符合条件的数据！").arg(n));
    CmdDelete->setEnabled(n > 0);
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
    admin::RepairDeleted r;
    try {
        r = admin::deleteEmptyRows(session_.db, foundTable_, foundColumn_, foundIds_);
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return;
    }
    foundIds_.clear();
    sources_[admin::repairTables().indexOf(foundTable_)]->requery();
    msg::info(this, QStringLiteral("已删除%1条数据，保留%2条（已审核、已开单或已填写的数据不删除）。").arg(r.deleted).arg(r.kept));
}
