#pragma once
// The search 客户查询 (customers).

#include <memory>

#include "masterdata/PartySearch.h"

#include "core/Session.h"

namespace Ui {
class FrmFindKh;
}

class FrmFindKh : public cc::masterdata::PartySearch {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmFindKh(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmFindKh() override;

private:
    std::unique_ptr<Ui::FrmFindKh> ui;
};
