#include "masterdata/FrmFindGys.h"

#include "ui_FrmFindGys.h"

FrmFindGys::FrmFindGys(const cc::Session& session, QWidget* parent)
    : PartySearch(cc::masterdata::suppliers(), parent), ui(std::make_unique<Ui::FrmFindGys>())
{
    ui->setupUi(this);
    start({ui->DataGrid1, {ui->Txt1_0, ui->Txt1_1, ui->Txt1_2}, ui->CmdPrint, ui->CmdExit, ui->Lab1}, session);
}

FrmFindGys::~FrmFindGys() = default;
