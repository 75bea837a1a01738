#pragma once
// Fixture rows the tests of several subsystems write: one builder for each
// kind of row, so that every test lays out its rows the same way.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "core/Db.h"

namespace testing {

// A line of 生产明细账 (order S1, item A1) for a processing household; ck is
// its review mark, voucher its voucher number ("0" before the issue), and it
// counts as issued (是否开单) once it carries a number. The day (an invalid
// one leaves 日期 empty) and the unit are written only when given. Returns its id.
QVariant addProcessing(const cc::Db& db, const QString& household, double qty, double price, double bonus, int ck = 0,
                       const QString& voucher = QStringLiteral("0"), const QDate& day = QDate(2014, 5, 6),
                       const QString& unit = {});

// A line of 采购单 (order CG14000001, supplier G01, item B1), issued once it
// carries a voucher number; an empty supplier number is not written. Returns its id.
QVariant addPurchase(const cc::Db& db, const QString& supplier, double qty, double price, int ck = 0,
                     const QString& voucher = QStringLiteral("0"), const QString& orderNo = QStringLiteral("CG14000001"),
                     const QString& supplierNo = QStringLiteral("G01"));

// A line of 库存生产单 (a carton, 纸箱) made by a processing household under
// a supervisor, reviewed (ck 1) and not yet issued. Returns its id.
QVariant addStockOrder(const cc::Db& db, const QString& orderNo, const QString& household, double qty, double price,
                       double bonus, const QString& supervisor = QStringLiteral("王主管"), int ck = 1);

// The columns of a 包装明细 row beside its item and packing rate. Each is
// written only when given, so that the row holds what its test sets.
struct PackingColumns {
    QString unit = {};              // 单位
    QString inner = {};             // 内包装
    std::optional<bool> drum = {};  // 桶, written together with its price
    double drumPrice = 0;           // 桶单价
    QStringList heads = {};         // 负责人1 to 负责人3 in order; an empty name leaves its column empty
    QVariantMap more = {};          // any other columns, as they stand
};

// A row of 包装明细 for an item. Returns its id.
QVariant addPacking(const cc::Db& db, const QString& item, const QVariant& rate, const PackingColumns& columns = {});

// A line of 生产单 (the production order with this number) for an item; the
// quantity and the day are written only when given. Returns its id.
QVariant addProductionLine(const cc::Db& db, const QString& number, const QString& item = QStringLiteral("A1"),
                           std::optional<double> quantity = {}, const QDate& day = {});

// What a step entry of 生产明细账 records beside its step and total.
struct StepEntry {
    QString orderNo = QStringLiteral("S1");
    QString item = QStringLiteral("A1");
    double orderQty = 1000;                      // 订单数量
    QString household = QStringLiteral("张三");  // 加工户
    QString unit = {};                           // 单位, written when given
    QString remark = {};                         // 备注, written when given
};

// A line of 生产明细账 for the work done at one step of an order: 加工数量
// and 换算合计 both hold the total (a null total leaves them empty). Returns its id.
QVariant addStepEntry(const cc::Db& db, const QString& step, const QVariant& total, const StepEntry& entry = {});

// The columns of a product (pet) beside its number and price; each written only when given.
struct ProductColumns {
    QString category = {};  // 类别
    QString name = {};      // 品名
    QString size = {};      // 规格
    QString unit = {};      // 单位
    QByteArray photo = {};  // photo
};

// A product of pet; its price (单价) is written only when given. Returns its id.
QVariant addProduct(const cc::Db& db, const QString& number, std::optional<double> price = {},
                    const ProductColumns& columns = {});

// A row of 现金日记账 on a day with the amounts of its columns (收入, 支出,
// 易耗品 …); the summary (摘要) is written only when given. Returns its id.
QVariant addCash(const cc::Db& db, const QDate& day, const QString& summary, const QVariantMap& amounts = {});

// A row of 应收应付 of one piece for the amount still open; a receivable by
// default when its voucher number starts with X (a 销售 voucher).
void addPayable(const cc::Db& db, const QString& number, const QString& party, double open,
                std::optional<bool> receivable = {});

// An employee of ygb with the initials that find the name; telephone and
// address are written only when given.
void addStaff(const cc::Db& db, const QString& name, const QString& initials, const QString& tel = {},
              const QString& addr = {});

}  // namespace testing
