#pragma once
// "准开单审核": a reviewer releases a party's purchase, processing or stock
// production lines for vouchers ("审核通过"), voids an issued voucher
// ("反审核") and edits or deletes lines not yet reviewed.

#include <QWidget>

#include <memory>

#include "core/Outcome.h"
#include "core/Session.h"
#include "vouchers/LineGrids.h"

namespace Ui {
class FrmCK;
}
namespace cc {
class TypingPause;
}

class FrmCK : public QWidget {
    Q_OBJECT
public:
    explicit FrmCK(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmCK() override;

    // Lists the current view under the review filter, off the window's
    // thread unless now; the buttons follow the rows listed.
    void Vsb(bool now = false);
    void review();         // "审核通过"
    void reverseReview();  // "反审核"
    const cc::vouchers::LineGrid& current() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::FrmCK> ui;
    enum class Filter { Unreviewed, Reviewed, Voucher };
    bool isReviewer();
    void setButtons();
    void viewChosen();
    void deleteCurrent();
    // What "审核通过" shows once the lines are reviewed (or refused, or failed).
    void reviewed(const cc::VoucherKind& kind, const QString& party, const QVariantList& ids, const QString& reviewer,
                  const cc::Outcome& outcome);
    // A list of at most this many rows is read whole before a review and
    // shows its rows reviewed in place.
    static constexpr int ShownInPlaceRows = 1000;

    cc::Session session_;
    Filter filter_ = Filter::Unreviewed;
    QString voucher_;  // the number of the Voucher filter
    cc::TypingPause* typing_ = nullptr;  // TxtName lists after a pause in typing
    QList<cc::vouchers::LineGrid> grids_;
};
