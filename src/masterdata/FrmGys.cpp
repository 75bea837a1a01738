#include "masterdata/FrmGys.h"

FrmGys::FrmGys(QWidget* parent) : PartyRegister(cc::masterdata::suppliers(), parent) {}
