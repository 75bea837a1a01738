#pragma once
// The results of a cash statistics run, shared by 现金账目明细统计 and the
// month and year statistics: the income box, the six expense boxes, the
// expense total and the progress bar with its percentage. A run walks the
// selection on the statistics engine; the bar moves and the window keeps
// answering meanwhile.

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

#include "core/Db.h"
#include "core/ListQuery.h"
#include "vouchers/CashJournalStore.h"

namespace Ui {
class CashTotalsPanel;
}

class CashTotalsPanel : public QWidget {
    Q_OBJECT
public:
    // Placed by a window's form; the income caption is "收入累计：" until set.
    explicit CashTotalsPanel(QWidget* parent = nullptr);
    ~CashTotalsPanel() override;
    // "收入累计：" or "本月收入累计：", shown in front of the income box.
    void setIncomeCaption(const QString& caption);
    // Sums the selection and shows it; false after a database error (shown).
    bool run(const cc::Db& db, const cc::ListQuery& selection);
    // Sums the selection off the window's thread, on a connection of its
    // own: the bar shows at once that the run has begun and moves as rows
    // are done, the boxes are filled at the end; done(true) then. A run
    // cancelled (cancel(), a newer start, the panel closed) leaves the boxes
    // as they were and ends with done(false), as does a failure (shown).
    void start(const cc::Db& db, const cc::ListQuery& selection, std::function<void(bool shown)> done = {});
    void cancel();
    bool isRunning() const { return running_ != 0; }

private:
    void show(const cc::cash::Totals& t);
    void progressed(qint64 done, qint64 total);

    std::unique_ptr<Ui::CashTotalsPanel> ui;
    quint64 runs_ = 0;
    quint64 running_ = 0;  // the run under way; 0 when none
    std::shared_ptr<std::atomic<bool>> cancelled_;
};
