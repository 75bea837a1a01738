#pragma once
// "应收应付款": the open payables and receivables (应收应付), one row per
// voucher, with their totals. A double-click pays or receives the voucher
// (FrmFk); the right button shows its lines (FrmZmxq).

#include <QWidget>

#include "core/ListQuery.h"
#include "core/Session.h"
#include "vouchers/LineGrids.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
namespace cc {
class DataGrid;
class RecordSource;
}  // namespace cc

class FrmYsYf : public QWidget {
    Q_OBJECT
public:
    explicit FrmYsYf(const cc::Session& session, QWidget* parent = nullptr);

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
    cc::Session session_;
    bool byNumber_ = false;  // Enter in TxtPzh chose the number search
    cc::vouchers::NewestRead totals_;

    QLineEdit* TxtPzh;
    QRadioButton* OptAll;
    QRadioButton* Opt1;
    QRadioButton* Opt2;
    cc::RecordSource* Adodc1;
    cc::DataGrid* DataGrid1;
    QLabel* LabSL;
    QLabel* LabJE;
    QLabel* LabYS;
    QLabel* LabYF;
    QProgressBar* PB1;
};
