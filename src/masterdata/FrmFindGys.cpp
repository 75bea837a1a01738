#include "masterdata/FrmFindGys.h"

FrmFindGys::FrmFindGys(QWidget* parent) : PartySearch(cc::masterdata::suppliers(), parent) {}
