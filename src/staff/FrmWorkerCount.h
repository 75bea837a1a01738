#pragma once
// 员工考勤汇总: one employee's month in the detail list with its summary
// sentence, or (name box empty) one stored sentence per employee for this
// workstation; "汇总表打印" previews the list shown (DWorker or DWorkCount).

#include "core/Session.h"
#include <QWidget>

#include <memory>

#include "staff/AttendanceStore.h"

namespace Ui {
class FrmWorkerCount;
}
namespace cc {
class RecordSource;
namespace staff {
class MonthChooser;
class StaffLookup;
}  // namespace staff
}  // namespace cc

class FrmWorkerCount : public QWidget {
    Q_OBJECT
public:
    explicit FrmWorkerCount(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmWorkerCount() override;

    static const QString FindHint;
    static const QString SummaryHint;

    // The computation for one employee and the month of the last "查 询".
    void JiSuan(const QString& name);
    QString workDays() const { return WorkDays; }

    cc::staff::MonthChooser* months;
    cc::RecordSource* Adodc1;  // detail rows (工时记录)
    cc::RecordSource* Adodc2;  // this window's 工时汇总 rows
    QString run() const { return run_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find();
    void findOne();
    void findAll();
    void print();
    void summaryRowChanged();
    void openSummaryList();
    QString monthLine() const;

    std::unique_ptr<Ui::FrmWorkerCount> ui;
    cc::staff::StaffLookup* lookup_;
    QString MonthKey;
    QString WorkDays;
    // What the detail list shows: the employee and month of the last
    // one-employee "查 询" and whether it found rows.
    QString shownName_;
    QString shownMonth_;
    bool shownRows_ = false;
    bool summaryShown_ = false;  // which list is shown
    cc::Session session_;  // the login context: its connection and user
    // This opening's run of 工时汇总: its rows are this window's alone,
    // renewed while it is open and deleted when it closes.
    const QString run_;
    void renewRun() const;
};
