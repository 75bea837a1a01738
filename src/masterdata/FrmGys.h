#pragma once
// The register 供应商资料登记 (suppliers, 供应商).

#include <memory>

#include "masterdata/PartyRegister.h"

#include "core/Session.h"

namespace Ui {
class FrmGys;
}

class FrmGys : public cc::masterdata::PartyRegister {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmGys(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmGys() override;

private:
    std::unique_ptr<Ui::FrmGys> ui;
};
