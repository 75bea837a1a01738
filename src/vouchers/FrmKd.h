#pragma once
// "开单管理": lists purchase, processing or stock production lines by party,
// issued state and review state, with their count and money. A double-click
// on a reviewed line issues its party's voucher: the print preview takes the
// next number of the kind for itself, and its "打印" commits it; closed
// without printing, it gives the number back (VoucherPrint).

#include <QWidget>

#include <memory>

#include "core/ListQuery.h"
#include "core/Numbers.h"
#include "core/Session.h"
#include "vouchers/LineGrids.h"

class FrmRpt;
namespace Ui {
class FrmKd;
}
namespace cc {
class TypingPause;
}

class FrmKd : public QWidget {
    Q_OBJECT
public:
    explicit FrmKd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmKd() override;

    // Lists the current view off the window's thread; the summary line
    // follows when its totals arrive (JiSuan).
    void Vsb();
    // The count and money of the listed lines, summed by the database off
    // the window's thread; only the newest view's totals are shown.
    void JiSuan(const cc::ListQuery& listed);
    // The view of a kind ("采购单", ...) on a party: the review's hand-over.
    void showFor(const cc::VoucherKind& kind, const QString& party);
    // The double-click on a row of the visible grid: the preview, or nullptr.
    FrmRpt* issue(int row);
    const cc::vouchers::LineGrid& current() const;
    cc::num::Money total() const { return total_; }

private:
    std::unique_ptr<Ui::FrmKd> ui;
    cc::Session session_;
    cc::num::Money total_;
    QList<cc::vouchers::LineGrid> grids_;
    cc::TypingPause* filter_ = nullptr;  // TxtName lists after a pause in typing
    cc::vouchers::NewestRead totals_;
};
