#include "masterdata/FrmFindGys.h"

FrmFindGys::FrmFindGys(const cc::Session& session, QWidget* parent)
    : PartySearch(cc::masterdata::suppliers(), session, parent)
{
}
