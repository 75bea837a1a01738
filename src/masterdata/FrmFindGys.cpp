/*
 * Builds the supplier search: PartySearch gets the supplier definition, and start runs once
 * setupUi has created the controls.
 */
#include "masterdata/FrmFindGys.h"

#include "ui_FrmFindGys.h"

FrmFindGys::FrmFindGys(const cc::Session& session, QWidget* parent)
    : PartySearch(cc::masterdata::suppliers(), parent), ui(std::make_unique<Ui::FrmFindGys>())
{
    ui->setupUi(this);
    start(session);
}

FrmFindGys::~FrmFindGys() = default;
