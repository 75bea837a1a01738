#pragma once
// "应收应付款": the open payables and receivables (应收应付), one row per
// voucher, with their totals. A double-click pays or receives the voucher
// (FrmFk); the right button shows its lines (FrmZmxq).

#include <QWidget>

#include <memory>

#include "core/ListQuery.h"
#include "core/Session.h"
#include "vouchers/LineGrids.h"

namespace Ui {
class FrmYsYf;
}
namespace cc {
class DataGrid;
class RecordSource;
}  // namespace cc

class FrmYsYf : public QWidget {
    Q_OBJECT
public:
    explicit FrmYsYf(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmYsYf() override;

    // Runs the current selection: its first page and its totals are read
    // off the window's thread.
    void select();
    // The four totals, summed exactly by the database over the selection;
    // only the newest selection's totals are shown. The bar stands at 0
    // while they are read and full once they are shown.
    void JiSuan(const cc::ListQuery& listed);
    // Opens the payment dialog on a row (the window closes); nullptr when nothing opens.
    QWidget* pay(int row);
    // Opens the voucher details of a row.
    QWidget* details(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Each total box stands under the column it totals, as wide as it: the
    // row follows the grid's column edges as they are sized, dragged or scrolled.
    void alignTotals();

    std::unique_ptr<Ui::FrmYsYf> ui;
    cc::Session session_;
    bool byNumber_ = false;  // Enter in TxtPzh chose the number search
    cc::vouchers::NewestRead totals_;

    cc::RecordSource* Adodc1;
};
