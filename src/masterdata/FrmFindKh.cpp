#include "masterdata/FrmFindKh.h"

FrmFindKh::FrmFindKh(QWidget* parent) : PartySearch(cc::masterdata::customers(), parent) {}
