/*
 * Builds the customer search: PartySearch gets the customer definition, and start runs once
 * setupUi has created the controls.
 */
#include "masterdata/FrmFindKh.h"

#include "ui_FrmFindKh.h"

FrmFindKh::FrmFindKh(const cc::Session& session, QWidget* parent)
    : PartySearch(cc::masterdata::customers(), parent), ui(std::make_unique<Ui::FrmFindKh>())
{
    ui->setupUi(this);
    start(session);
}

FrmFindKh::~FrmFindKh() = default;
