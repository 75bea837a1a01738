#pragma once
// "加工凭证": the splash that issues one party's voucher without the
// issuing window's list. It numbers the voucher (the kind's yearly
// sequence), fixes the party's reviewed unissued lines and, half a second
// after it opens, closes and shows the preview whose print commits exactly
// those lines and books the payable. The kind comes from its opener:
// "生产明细账" (the production detail window) is a processing voucher;
// any other value prepares nothing.

#include <QWidget>

#include <memory>

#include "core/Session.h"

class QTimer;
class FrmRpt;

namespace Ui {
class FrmKp;
}

class FrmKp : public QWidget {
    Q_OBJECT
public:
    explicit FrmKp(const cc::Session& session, const QString& billKind = {}, const QString& party = {},
                   QWidget* parent = nullptr);
    ~FrmKp() override;

    // "打印预览" (also the timer's action): closes and shows the preview;
    // nullptr when there is nothing to issue.
    FrmRpt* preview();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::FrmKp> ui;
    cc::Session session_;
    QString kind_;  // "采购单", "加工单", "库存单" or empty
    QString party_;
    QTimer* timer_ = nullptr;  // "Timer1": the preview half a second after opening
    bool done_ = false;
};
