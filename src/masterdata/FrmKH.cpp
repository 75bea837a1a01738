#include "masterdata/FrmKH.h"

FrmKH::FrmKH(const cc::Session& session, QWidget* parent)
    : PartyRegister(cc::masterdata::customers(), session, parent)
{
}
