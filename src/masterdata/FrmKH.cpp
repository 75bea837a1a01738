#include "masterdata/FrmKH.h"

FrmKH::FrmKH(QWidget* parent) : PartyRegister(cc::masterdata::customers(), parent) {}
