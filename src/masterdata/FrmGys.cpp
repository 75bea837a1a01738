/*
 * Pairs the supplier definition with its form; start() runs once setupUi() has built the widgets.
 */
#include "masterdata/FrmGys.h"

#include "ui_FrmGys.h"

FrmGys::FrmGys(const cc::Session& session, QWidget* parent)
    : PartyRegister(cc::masterdata::suppliers(), parent), ui(std::make_unique<Ui::FrmGys>())
{
    ui->setupUi(this);
    start(session);
}

FrmGys::~FrmGys() = default;
