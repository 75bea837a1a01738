#pragma once
// "付款" / "收款": settles the open payable or receivable of one voucher in
// full or in part, with one row of the cash journal. Closing it by either
// button opens the payables window again.

#include <QWidget>

#include <memory>

#include "core/Numbers.h"
#include "core/Session.h"

namespace Ui {
class FrmFk;
}

class FrmFk : public QWidget {
    Q_OBJECT
public:
    // The dialog of a voucher, without its open amount (openFor reads it);
    // an empty number gives an empty dialog.
    explicit FrmFk(const cc::Session& session, const QString& number = {}, const QString& party = {},
                   QWidget* parent = nullptr);
    ~FrmFk() override;
    // Reads the voucher's open amount and shows its dialog modally; nullptr
    // (after the message) when its open row is gone or cannot be read.
    static FrmFk* openFor(QWidget* parent, const cc::Session& session, const QString& number, const QString& party);

    bool isReceipt() const { return receipt_; }
    bool settle();  // "确定(&O)": true when paid

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::FrmFk> ui;
    void amountChanged();
    void fullChosen(bool full);

    cc::Session session_;
    QString number_;
    QString party_;
    bool receipt_ = false;
    cc::num::Money open_;
};
