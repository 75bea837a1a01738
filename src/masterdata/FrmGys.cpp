#include "masterdata/FrmGys.h"

#include "ui_FrmGys.h"

FrmGys::FrmGys(const cc::Session& session, QWidget* parent)
    : PartyRegister(cc::masterdata::suppliers(), parent), ui(std::make_unique<Ui::FrmGys>())
{
    ui->setupUi(this);
    start({ui->Label1,
           {ui->TxtKh_0, ui->TxtKh_1, ui->TxtKh_2, ui->TxtKh_3, ui->TxtKh_4, ui->TxtKh_5, ui->TxtKh_6, ui->TxtKh_7,
            ui->TxtKh_8, ui->TxtKh_9, ui->TxtKh_10, ui->TxtKh_11},
           ui->Adodc1,
           ui->CmdAdd,
           ui->CmdModfiy,
           ui->CmdDel,
           ui->CmdFind,
           ui->CmdExit},
          session);
}

FrmGys::~FrmGys() = default;
