// Every store that writes a number typed into a box, on the engine under
// test: a number too large to hold (1e400), one that is not finite ("nan",
// "-inf"), and for quantities, factors, prices and commissions one below 0,
// is refused with the box's message (or "输入的数值超出范围！") and nothing
// is written.
#include <QtTest>

#include <functional>
#include <limits>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Numbers.h"
#include "masterdata/PackingStore.h"
#include "production/ProductionOrderStore.h"
#include "production/ProductionStore.h"
#include "production/StockOrderStore.h"
#include "sales/ConsignmentStore.h"
#include "sales/OrderStore.h"
#include "sales/StatementStore.h"
#include "staff/AttendanceStore.h"
#include "support/TestHome.h"

using namespace cc;
using testing::TestHome;

namespace {

// Writes the typed text through one store; returns the refusal shown (empty: written).
using Write = std::function<QString(const Db& db, const QString& typed)>;
}  // namespace
Q_DECLARE_METATYPE(Write)
namespace {

QString refusalOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const DbError& e) {
        return e.description();
    } catch (const std::overflow_error&) {
        return num::outOfRangeMessage();  // what the window shows for money it cannot hold
    }
    return {};
}

DetailEntry detail(const QString& box, const QString& typed)
{
    DetailEntry e;
    e.orderNo = QStringLiteral("S1");
    e.itemNo = QStringLiteral("A1");
    e.orderQuantity = 1000;
    e.orderUnit = QStringLiteral("PCS");
    e.household = QStringLiteral("李四");
    e.quantity = QStringLiteral("10");
    e.unit = QStringLiteral("PCS");
    e.price = QStringLiteral("0.5");
    e.commission = QStringLiteral("0.1");
    e.factor = QStringLiteral("1");
    (box == "数量" ? e.quantity : box == "单价" ? e.price : box == "提成" ? e.commission : e.factor) = typed;
    return e;
}

Write productionEntry(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        return ProductionStore(db).store(detail(box, typed)).message;
    };
}

Write stockOrder(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        StockOrderEntry e{QStringLiteral("纸盒"), QStringLiteral("李四"), QStringLiteral("10"), QStringLiteral("个"),
                          QStringLiteral("1"), QStringLiteral("0.1"), QStringLiteral("王主管"), {}};
        (box == "数量" ? e.quantity : box == "单价" ? e.price : e.commission) = typed;
        return refusalOf([&] { StockOrderStore(db).store(QString(), e); });
    };
}

Write order(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        OrderLineInput l;
        l.orderNo = QStringLiteral("HT-1");
        l.customerName = QStringLiteral("客户甲");
        l.place = QStringLiteral("上海");
        l.itemNo = QStringLiteral("A1");
        l.quantity = box == "数量" ? typed : QStringLiteral("10");
        l.price = box == "单价" ? typed : QStringLiteral("1");
        l.cartons = box == "件数" ? typed : QStringLiteral("1");
        return refusalOf([&] { OrderStore(db).store(l, {}); });
    };
}

Write statementEdit(const char* box)
{
    return [box = QString::fromUtf8(box)](const Db& db, const QString& typed) {
        const QVariant id = db.insert(QStringLiteral("核账单"), {{QStringLiteral("单号"), QStringLiteral("1456")},
                                                              {QStringLiteral("货号"), QStringLiteral("A1")},
                                                              {QStringLiteral("数量"), 10},
                                                              {QStringLiteral("单价"), 1},
                                                              {QStringLiteral("金额"), 10}});
        const QList<QVariantMap> before = db.rows(QStringLiteral("SELECT * FROM 核账单 ORDER BY id"));
        StatementEdit e{QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("1"), {}, {}};
        (box == "数量" ? e.quantity : e.price) = typed;
        const QString refused = refusalOf([&] { StatementStore(db).edit(id, e); });
        // Refused: the line stays as it was.
        if (!refused.isEmpty() && db.rows(QStringLiteral("SELECT * FROM 核账单 ORDER BY id")) != before)
            return QStringLiteral("changed");
        db.exec(QStringLiteral("DELETE FROM 核账单"));
        return refused;
    };
}

Write detailCorrection(const char* column)
{
    return [column = QString::fromUtf8(column)](const Db& db, const QString& typed) {
        const QVariant id = db.insert(QStringLiteral("生产明细账"), {{QStringLiteral("单号"), QStringLiteral("S1")},
                                                                  {QStringLiteral("货号"), QStringLiteral("A1")},
                                                                  {QStringLiteral("订单数量"), 1000},
                                                                  {QStringLiteral("生产流程"), QStringLiteral("加工")},
                                                                  {QStringLiteral("加工数量"), 10},
                                                                  {QStringLiteral("单价"), 1},
                                                                  {QStringLiteral("换算合计"), 10}});
        const QList<QVariantMap> before = db.rows(QStringLiteral("SELECT * FROM 生产明细账 ORDER BY id"));
        QString message;
        ProductionStore(db).editDetail(id, column, typed, &message);
        if (!message.isEmpty() && db.rows(QStringLiteral("SELECT * FROM 生产明细账 ORDER BY id")) != before)
            return QStringLiteral("changed");
        db.exec(QStringLiteral("DELETE FROM 生产明细账"));
        return message;
    };
}

}  // namespace

class TestTypedNumbers : public QObject {
    Q_OBJECT
private slots:
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    void cleanup() { clock::set({}); }

    void refusedAndNothingWritten_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("message");  // the refusal of every text
        QTest::addColumn<bool>("negativeRefused");
        const QString range = num::outOfRangeMessage();
        QTest::newRow("生产明细账 数量") << productionEntry("数量") << "请录入数量！" << true;
        QTest::newRow("生产明细账 单位换算") << productionEntry("单位换算") << "请录入单位换算值！" << true;
        QTest::newRow("生产明细账 单价") << productionEntry("单价") << "请录入单价！" << true;
        QTest::newRow("生产明细账 提成") << productionEntry("提成") << range << true;
        QTest::newRow("加工详情 加工数量") << detailCorrection("加工数量") << range << true;
        QTest::newRow("加工详情 单价") << detailCorrection("单价") << range << true;
        QTest::newRow("加工详情 换算合计") << detailCorrection("换算合计") << range << true;
        QTest::newRow("库存生产单 数量") << stockOrder("数量") << "请输入数量~！" << true;
        QTest::newRow("库存生产单 单价") << stockOrder("单价") << "请输入单价！" << true;
        QTest::newRow("库存生产单 提成") << stockOrder("提成") << range << true;
        QTest::newRow("订单 数量") << order("数量") << "请输入数量~！" << false;
        QTest::newRow("订单 单价") << order("单价") << "请输入单价！" << false;
        QTest::newRow("订单 件数") << order("件数") << "请输入件数！" << false;
        QTest::newRow("核账单 数量") << statementEdit("数量") << range << false;
        QTest::newRow("核账单 单价") << statementEdit("单价") << range << false;
        QTest::newRow("核账单 添加的单价") << Write([](const Db& db, const QString& typed) {
            StatementLine l;
            l.itemNo = QStringLiteral("A1");
            l.quantity = 10;
            l.price = num::val(typed) == 0 ? std::numeric_limits<double>::infinity() : num::val(typed);
            l.amount = l.price * 10;
            return refusalOf([&] { StatementStore(db).store(QStringLiteral("1456"), true, QDate(2014, 5, 20), {l}, QDate(2014, 5, 20)); });
        }) << range << false;
        QTest::newRow("包装明细 毛重") << Write([](const Db& db, const QString& typed) {
            packing::Entry e;
            e.hh = QStringLiteral("A1");
            e.bzl = QStringLiteral("10");
            e.mz = typed;
            return refusalOf([&] { db.insert(QStringLiteral("包装明细"), packing::newRowValues(e)); });
        }) << range << false;
        QTest::newRow("包装明细 包装率") << Write([](const Db& db, const QString& typed) {
            packing::Entry e;
            e.hh = QStringLiteral("A1");
            e.bzl = typed;
            return refusalOf([&] { db.insert(QStringLiteral("包装明细"), packing::newRowValues(e)); });
        }) << range << false;
        QTest::newRow("生产单 件数") << Write([](const Db& db, const QString& typed) {
            ProductionOrderLine l{QStringLiteral("1452"), QDate(2014, 5, 20), QStringLiteral("A1"), {}, typed, QStringLiteral("10"),
                                  QStringLiteral("PCS"), {}, {}, false, {}};
            return refusalOf([&] { ProductionOrderStore(db).add(l, true); });
        }) << range << false;
        QTest::newRow("生产单 数量") << Write([](const Db& db, const QString& typed) {
            ProductionOrderLine l{QStringLiteral("1452"), QDate(2014, 5, 20), QStringLiteral("A1"), {}, QStringLiteral("1"), typed,
                                  QStringLiteral("PCS"), {}, {}, false, {}};
            return refusalOf([&] { ProductionOrderStore(db).add(l, true); });
        }) << range << false;
        QTest::newRow("出口委托 合计数量") << Write([](const Db& db, const QString& typed) {
            PackingInfo p;
            p.rate = 10;
            return refusalOf([&] { ConsignmentStore(db).add(QStringLiteral("A1"), p, typed); });
        }) << range << false;
        QTest::newRow("工时记录 加班") << Write([](const Db&, const QString& typed) {
            DayEntry d;
            d.eveningText = typed;
            return refusalOf([&] { AttendanceStore::dayValues(d); });
        }) << range << false;
        QTest::newRow("现金日记账 and payments") << Write([](const Db&, const QString& typed) {
            return refusalOf([&] { num::Money::fromTyped(typed); });
        }) << range << false;
    }
    void refusedAndNothingWritten()
    {
        QFETCH(Write, write);
        QFETCH(QString, message);
        QFETCH(bool, negativeRefused);
        TestHome home;
        const Db db = home.db();
        const auto rowCount = [&] {
            int n = 0;
            for (const char* t : {"生产明细账", "库存生产单", "库存表", "订单", "应收应付", "核账单", "包装明细", "生产单", "出口委托"})
                n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.id(QString::fromUtf8(t))).toInt();
            return n;
        };
        QStringList texts{QStringLiteral("1e400"), QStringLiteral("nan"), QStringLiteral("-inf"), QStringLiteral(" -1E999")};
        if (negativeRefused)
            texts << QStringLiteral("-1");
        for (const QString& typed : texts) {
            QCOMPARE(write(db, typed), message);
            QCOMPARE(rowCount(), 0);
        }
        // A number that fits is written.
        QCOMPARE(write(db, QStringLiteral("2")), QString());
    }
};


QTEST_MAIN(TestTypedNumbers)
#include "tst_typednumbers.moc"
