#pragma once
// The search 客户查询 (customers).

#include "masterdata/PartySearch.h"

class FrmFindKh : public cc::masterdata::PartySearch {
    Q_OBJECT
public:
    explicit FrmFindKh(QWidget* parent = nullptr);
};
