#pragma once
// The reconciliation statement window "核账单": statement lines typed by hand
// (with a bucket line for items packed in buckets) or imported from a stored
// customer order, all stored under the statement number drawn at opening or
// by "新增单号"; the list of every line, find by contract, delete, clear,
// print, and the line dialog on a double-click.

#include "core/Session.h"
#include <QWidget>

#include <memory>
#include <optional>

#include "masterdata/PackingStore.h"
#include "sales/StatementStore.h"

namespace cc {
class MonthView;
class RecordSource;
}
namespace Ui {
class FrmHzd;
}

class FrmHzd : public QWidget {
    Q_OBJECT
public:
    explicit FrmHzd(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmHzd() override;

    // The statement number every line is stored under; changed only by
    // numbering and by the first store when another workstation took it.
    QString CurDh;

public slots:
    void numbering();     // 新增单号
    void addLine();       // 添加[&A]
    void importOrder();   // 引入订单
    void findContract();  //  查 单
    void deleteLine();    // 删除[&D]
    void clearAll();      // 数据清空[&C]
    void printStatement();// 打印[&P]
    void editLine(int row);  // the list's double-click
    // The number box takes the trimmed 单号 of the list's current line.
    void showCurrentLineNumber();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cc::StatementStore store() const;
    void showAll();
    void itemTyped();
    void settleItem();
    void quantityTyped();
    void recomputeAmount();
    std::optional<qint16> askBucketCount(const QString& prompt);
    // Writes the lines under CurDh (confirming it with the first write);
    // false (and the box shown) when nothing was written.
    bool storeLines(const QList<cc::StatementLine>& lines);

    std::unique_ptr<Ui::FrmHzd> ui;
    cc::MonthView* MonthView1;
    cc::RecordSource* Adodc1;

    // Packaging row of the typed item, if the last lookup found one.
    std::optional<cc::PackingInfo> packing_;
    // The bucket line of the item in hand: its unit price and the count
    // typed for it; no bucket line while the count is 0.
    double TongPrice = 0;
    qint16 TongCount = 0;
    // The item the bucket question was settled for (once per completed item).
    QString settledItem_;
    // Whether CurDh has been confirmed by a store of this window.
    bool confirmed_ = false;
};
