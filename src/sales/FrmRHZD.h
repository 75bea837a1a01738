#pragma once
// The statement line dialog "核账单修改": edits the item, quantity, price and
// remark of the one statement line it is given; cartons and amount follow
// the quantity and price. A ticked "将此单号中所有日期修改为>>>>" gives a new
// date to the statement's lines with the same item number, in the same
// transaction. Closing it by its close box stores nothing.

#include <QDialog>
#include <QVariant>

#include <memory>

#include "core/Db.h"

class QLineEdit;
namespace cc {
class MonthView;
}
namespace Ui {
class FrmRHZD;
}

class FrmRHZD : public QDialog {
    Q_OBJECT
public:
    FrmRHZD(const cc::Db& db, const QVariant& lineId, QWidget* parent = nullptr);
    ~FrmRHZD() override;

    // The boxes 0 to 7 of the form (单号 合约号 日期 货号 件数 数量 单价 金额,
    // TxtPet_0 to TxtPet_7), by index; the remark is TxtPet_8.
    QLineEdit* TxtPet[8];

public slots:
    void confirm();  // 确      定[&O]

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void quantityChanged();
    void recomputeAmount();

    std::unique_ptr<Ui::FrmRHZD> ui;
    cc::Db db_;
    QVariant id_;
    // Whether quantity or price was edited: the amount box then shows their
    // product and is stored; otherwise the stored amount stays.
    bool amountFollows_ = false;
    cc::MonthView* MonthView1;
};
