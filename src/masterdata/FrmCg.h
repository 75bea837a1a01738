#pragma once
// Purchase entry "采购录入": one opening is one purchase order ("CG" + year
// + six digits), shown from the start and confirmed when its first line is
// stored. Lines are typed into the entry boxes with a supplier picked from
// the supplier list and stored one by one into 采购单; the line grid lets
// unreviewed, unissued lines be corrected and deleted, never reviewed or
// issued ones.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmCg;
}

namespace cc {
class RecordSource;
class TypingPause;
}  // namespace cc

class FrmCg : public QWidget {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmCg(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmCg() override;

    static const QString ReviewedLineMessage;

    // Public procedures of the window.
    void Set_Empty();  // empties the item, quantity, price and amount boxes
    void Lock_Text();  // applies the lock flag to the entry boxes
    void AddDh();      // draws the order number shown in TxtDh

    QString orderNumber() const { return number_; }
    bool isLocked() const { return locked_; }

private:
    void newLine();     // 新增
    void store();       // 存储
    void deleteLine();  // 删除
    void queryOrder();  // 查询
    void pickSupplier();
    void listSuppliers(const QString& column, const QString& text);
    void computeAmount();
    bool lineUnlocked(int row) const;
    void refuseReviewedLine();

    QString number_;
    bool numberConfirmed_ = false;  // a line of this opening is stored under number_
    bool locked_ = true;

    std::unique_ptr<Ui::FrmCg> ui;
    cc::RecordSource* Adodc1;  // suppliers for the picker
    cc::TypingPause* supplierPause_;
    cc::RecordSource* Adodc2;  // purchase lines
};
