#pragma once
// The register 供应商资料登记 (suppliers, 供应商).

#include "masterdata/PartyRegister.h"

class FrmGys : public cc::masterdata::PartyRegister {
    Q_OBJECT
public:
    explicit FrmGys(QWidget* parent = nullptr);
};
