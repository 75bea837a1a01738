#pragma once
// The search 供应商查询 (suppliers).

#include "masterdata/PartySearch.h"

class FrmFindGys : public cc::masterdata::PartySearch {
    Q_OBJECT
public:
    explicit FrmFindGys(QWidget* parent = nullptr);
};
