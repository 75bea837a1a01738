#include "masterdata/FrmFindKh.h"

#include "ui_FrmFindKh.h"

FrmFindKh::FrmFindKh(const cc::Session& session, QWidget* parent)
    : PartySearch(cc::masterdata::customers(), parent), ui(std::make_unique<Ui::FrmFindKh>())
{
    ui->setupUi(this);
    start({ui->DataGrid1, {ui->Txt1_0, ui->Txt1_1, ui->Txt1_2}, ui->CmdPrint, ui->CmdExit, ui->Lab1}, session);
}

FrmFindKh::~FrmFindKh() = default;
