#pragma once
// The register 客户资料登记 (customers, petkh).

#include <memory>

#include "masterdata/PartyRegister.h"

#include "core/Session.h"

namespace Ui {
class FrmKH;
}

class FrmKH : public cc::masterdata::PartyRegister {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmKH(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmKH() override;

private:
    std::unique_ptr<Ui::FrmKH> ui;
};
