#pragma once
// "现金日记帐查询": the cash journal of one day, a range of days or whole,
// in the entry layout; "生成报表[&P]" prints exactly the rows listed, with
// the journal's balance at the time of printing. The rows are copied into
// the print table and read back off the window's thread, a bar showing the
// copy's parts and the button, " 取 消" meanwhile, stopping it; the preview
// opens once they are read.

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>

#include "core/Session.h"
#include "vouchers/CashJournalStore.h"

class FrmRpt;
namespace cc {
class MonthView;
class RecordSource;
}  // namespace cc

namespace Ui {
class FrmXjzd;
}

class FrmXjzd : public QWidget {
    Q_OBJECT
public:
    explicit FrmXjzd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmXjzd() override;

    void select();    // "查  询[&F]"
    void print();  // "生成报表[&P]"; while it runs, " 取 消"
    bool isPrinting() const { return printing_; }
    // The preview of the last print while it is open.
    FrmRpt* preview() const;
    // The balance line of the report's footer: "￥1234.56".
    static QString balanceText(cc::num::Money balance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::FrmXjzd> ui;
    cc::cash::Period period() const;

    cc::Session session_;
    cc::RecordSource* DataGrid1Source;
    cc::MonthView* calendar_ = nullptr;  // opened under the date box clicked
    bool Rq = true;  // the calendar fills TxtRq (else TxtRq2)
    cc::cash::Period listed_;
    QString printRun_;  // the key of this window's last print run in 帐单
    bool printing_ = false;
    std::shared_ptr<std::atomic<bool>> printCancelled_;
    QPointer<FrmRpt> preview_;
    void renewPrintRun() const;
};
