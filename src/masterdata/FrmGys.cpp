#include "masterdata/FrmGys.h"

FrmGys::FrmGys(const cc::Session& session, QWidget* parent)
    : PartyRegister(cc::masterdata::suppliers(), session, parent)
{
}
