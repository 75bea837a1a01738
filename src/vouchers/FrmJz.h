#pragma once
// "现金日记帐": one day's cash movement entered into the cash journal with
// its expense total and running balance; "单据打印[&P]" opens the query.

#include <QWidget>

#include <memory>

#include "core/Numbers.h"
#include "core/Session.h"
#include "vouchers/CashJournalStore.h"

namespace cc {
class MonthView;
}

namespace Ui {
class FrmJz;
}

class FrmJz : public QWidget {
    Q_OBJECT
public:
    explicit FrmJz(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmJz() override;

    void js();          // the expense total and the balance shown
    bool save();        // "保存[&S]"
    QWidget* print();   // "单据打印[&P]": the cash journal query

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::FrmJz> ui;
    void showTotals();
    cc::cash::Entry typedAmounts() const;
    cc::Db db() const;

    cc::Session session_;
    cc::MonthView* calendar_ = nullptr;  // opened by CmdRq
    cc::num::Money Pet_Zc;     // 今日支出 of the entry
    cc::num::Money previous_;  // the balance the entry starts from
    cc::num::Money Pet_Ye;
};
