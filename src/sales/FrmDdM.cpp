#include "sales/FrmDdM.h"

#include "ui_FrmDdM.h"

FrmDdM::FrmDdM(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::FrmDdM>())
{
    // A fixed dialog: its form keeps it at the size its boxes need.
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
}

FrmDdM::~FrmDdM() = default;
