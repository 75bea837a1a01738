#pragma once
// The customer order window "客户订单": one opening is one order header and
// one "X" voucher. The user picks the customer, types item lines and stores
// each line with its production ledger line, its receivable or income row and
// the item's packaging data (OrderStore); the order list below shows the
// order's lines, which can be queried, deleted, edited and printed.

#include <QWidget>

#include <memory>
#include <optional>

#include "core/Db.h"
#include "sales/OrderStore.h"

#include "core/Session.h"

namespace cc {
class RecordSource;
class TypingPause;
}
namespace Ui {
class FrmDd;
}

class FrmDd : public QWidget {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmDd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmDd() override;

    // Empties the line boxes (item, quantity, price, cartons, amount); the
    // header, unit, inner packing, remark and payment option stay.
    void Set_Empty();
    // Locks or unlocks the entry boxes by EntryLocked; once a line is stored
    // the order header stays fixed.
    void Lock_Text();

    // The connection the window works on (its login context's).
    cc::Db db() const;

    // A customer chosen outside the window (the customer picker).
    void setCustomer(const QString& customerNo, const QString& customerName);

    // The window's state.
    bool EntryLocked = true;
    QString BaseDh;    // the order number, fixed by the first store of this opening
    QString OrderPzh;  // the "X" voucher of this opening, drawn by its first store
    QString GridDh;    // 单号 and 货号 of the order-list line last clicked
    QString GridHh;

public slots:
    void newLine();    // 新增
    void store();      // 存储
    void deleteLine(); // 删除
    void findOrder();  // 查询
    void printOrder(); // 打印

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cc::OrderStore orderStore() const;
    void itemTyped();
    bool askAboutRepeat();
    void quantityTyped();
    void recomputeAmount();
    void orderNoLeft();
    void showOrderLines(const QString& orderNo);
    void showCustomers(const QString& column, const QString& text);
    void customerPicked();
    cc::OrderLineInput typedLine() const;
    QWidget* boxOf(cc::OrderField field) const;

    std::unique_ptr<Ui::FrmDd> ui;
    cc::RecordSource* Adodc1;  // the order list (订单)
    cc::RecordSource* Adodc4;  // the customer list (petkh)
    cc::TypingPause* customerPause_;

    // Packaging data found for the item number typed, if any.
    std::optional<cc::PackingInfo> packing_;
    // The item number the repeat question has run for (once per completed number).
    QString askedItem_;
    // A repeated item the user confirmed: stored under repeatBase_ + "追加".
    bool repeatConfirmed_ = false;
    QString repeatBase_;
};
