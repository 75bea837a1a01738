#pragma once
// The register 客户资料登记 (customers, petkh).

#include "masterdata/PartyRegister.h"

class FrmKH : public cc::masterdata::PartyRegister {
    Q_OBJECT
public:
    explicit FrmKH(QWidget* parent = nullptr);
};
