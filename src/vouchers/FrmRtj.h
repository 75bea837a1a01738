#pragma once
// "现金账目明细统计": the cash journal listed whole, and the statistics of a
// keyword of the entry text over a period (" 统 计"); a double-click on a
// row shows the details of its voucher.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmRtj;
}
namespace cc {
class DataGrid;
class RecordSource;
}  // namespace cc

class FrmRtj : public QWidget {
    Q_OBJECT
public:
    explicit FrmRtj(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmRtj() override;

    // " 统 计": lists and sums the selection off the window's thread; while
    // the sums run, the button reads " 取 消" and stops them.
    void count();
    static const QString CountCaption, CancelCaption;
    QWidget* details(int row);        // the double-click: "账目详情" of the row's voucher

private:
    std::unique_ptr<Ui::FrmRtj> ui;
    cc::Session session_;
    cc::RecordSource* Adodc1;
};

// The journal list as the statistics windows show it.
void showCashColumns(cc::DataGrid* grid);
