#pragma once
// The results of a cash statistics run, shared by 现金账目明细统计 and the
// month and year statistics: the income box, the six expense boxes, the
// expense total and the progress bar with its percentage. A run walks the
// selection on the statistics engine; the bar moves and the window keeps
// answering meanwhile.

#include <QWidget>

#include "core/Db.h"
#include "core/ListQuery.h"
#include "vouchers/CashJournalStore.h"

class QLabel;
class QLineEdit;
class QProgressBar;

class CashTotalsPanel : public QWidget {
    Q_OBJECT
public:
    // incomeLabel: "收入累计：" or "本月收入累计：", shown in front of the income box.
    CashTotalsPanel(const QString& incomeLabel, QWidget* parent);
    // Sums the selection and shows it; false after a database error (shown).
    bool run(const cc::Db& db, const cc::ListQuery& selection);

    QLineEdit *TxtSr, *TxtCl, *TxtJg, *TxtGz, *TxtGl, *TxtSj, *TxtYhp;
    QLabel *LabZc, *Label16, *Labbfb;
    QProgressBar* PBar1;

private:
    void show(const cc::cash::Totals& t);
};
