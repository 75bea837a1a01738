// A window runs a store call through one helper: a value on success, and on
// failure the box every window shows, after the store's transaction has
// rolled back (so it is shown, never refused), or the window's own handling
// of a refusal.
#include <QtTest>

#include "core/Db.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/StoreCall.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

class TestStoreCall : public QObject {
    Q_OBJECT
private slots:
    void failuresAreShownOnceTheTransactionHasEnded_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::newRow("done") << "done" << "" << "" << -1;
        QTest::newRow("database error") << "error" << "错误描述:写入失败\n;错误代码:42P01" << "错误"
                                        << int(msg::Icon::Critical);
        QTest::newRow("refusal") << "refused" << "打款金额超过欠款金额！" << "错误" << int(msg::Icon::Exclamation);
        QTest::newRow("rows changed meanwhile")
            << "stale" << RecordSource::StaleRowMessage << "错误" << int(msg::Icon::Exclamation);
    }

    void failuresAreShownOnceTheTransactionHasEnded()
    {
        QFETCH(QString, ending);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        TestHome home;
        const Db db = home.db();
        db.exec(QStringLiteral("CREATE TABLE 试写 (n INTEGER)"));
        // A store's write: one transaction that ends as the row says.
        const auto write = [&] {
            db.transaction([&] {
                db.exec(QStringLiteral("INSERT INTO 试写 (n) VALUES (?)"), {7});
                if (ending == QStringLiteral("error"))
                    throw DbError(QStringLiteral("写入失败"), QStringLiteral("42P01"));
                if (ending == QStringLiteral("refused"))
                    throw Refused{QStringLiteral("打款金额超过欠款金额！")};
                if (ending == QStringLiteral("stale"))
                    throw Refused{};
            });
            return 7;
        };
        const std::optional<int> value = cc::ui::attempt(nullptr, write, QStringLiteral("错误"));
        QVERIFY(script::refused().isEmpty());
        const qint64 rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 试写")).toLongLong();
        if (icon < 0) {
            QCOMPARE(value, std::optional<int>(7));
            QVERIFY(script::shown().isEmpty());
            QCOMPARE(rows, 1);
            return;
        }
        QVERIFY(!value);
        QCOMPARE(rows, 0);
        QCOMPARE(script::shown().size(), 1);
        QCOMPARE(script::shown().first().text, text);
        QCOMPARE(script::shown().first().caption, caption);
        QCOMPARE(int(script::shown().first().icon), icon);
    }

    void aWindowMayHandleARefusalItself()
    {
        TestHome home;
        QString told;
        const bool done = cc::ui::attempt(
            nullptr, [] { throw Refused{QStringLiteral("此单已付清！")}; }, {},
            [&](const Refused& r) { told = r.text; });
        QVERIFY(!done);
        QCOMPARE(told, QStringLiteral("此单已付清！"));
        QVERIFY(script::shown().isEmpty());
        // A call that returns nothing says whether it was done.
        QVERIFY(cc::ui::attempt(nullptr, [] {}));
    }
};

QTEST_MAIN(TestStoreCall)
#include "tst_storecall.moc"
