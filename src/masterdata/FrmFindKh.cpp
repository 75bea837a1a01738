#include "masterdata/FrmFindKh.h"

FrmFindKh::FrmFindKh(const cc::Session& session, QWidget* parent)
    : PartySearch(cc::masterdata::customers(), session, parent)
{
}
