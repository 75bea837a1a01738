#pragma once
// "生产账目查询": the processing, purchase or stock production lines of a
// period by a party's name or a voucher number, and the analysis of one
// voucher in the hint bar.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace cc {
class DataGrid;
class RecordSource;
struct VoucherKind;
}  // namespace cc

namespace Ui {
class FrmFind_work;
}

class FrmFind_work : public QWidget {
    Q_OBJECT
public:
    explicit FrmFind_work(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmFind_work() override;

    void find();           // "查询"
    void Data_Analysis();  // the analysis of the listed lines into LabPrint

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::FrmFind_work> ui;
    int chosen() const;  // 0, 1, 2: DG1 (processing), DG2 (purchase), DG3 (stock)
    const cc::VoucherKind& kind() const;
    QList<cc::DataGrid*> grids() const;
    cc::DataGrid* grid() const;  // the chosen one
    void showChosen();
};
