/*
 * Pairs the customer definition with its form; start() runs once setupUi() has built the widgets.
 */
#include "masterdata/FrmKH.h"

#include "ui_FrmKH.h"

FrmKH::FrmKH(const cc::Session& session, QWidget* parent)
    : PartyRegister(cc::masterdata::customers(), parent), ui(std::make_unique<Ui::FrmKH>())
{
    ui->setupUi(this);
    start(session);
}

FrmKH::~FrmKH() = default;
