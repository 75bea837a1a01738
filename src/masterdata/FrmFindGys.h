#pragma once
// The search 供应商查询 (suppliers).

#include <memory>

#include "masterdata/PartySearch.h"

#include "core/Session.h"

namespace Ui {
class FrmFindGys;
}

class FrmFindGys : public cc::masterdata::PartySearch {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmFindGys(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmFindGys() override;

private:
    std::unique_ptr<Ui::FrmFindGys> ui;
};
