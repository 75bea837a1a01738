// The message layer never opens a box while the program's connection runs a
// transaction: the box is refused with the harmless answer and recorded, so
// the test that asked for it fails. Another connection's transaction does
// not stand in the way.
#include <QtTest>

#include <QPrinter>

#include "core/Db.h"
#include "datacontrols/MessageBox.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

class TestMessageBox : public QObject {
    Q_OBJECT
private:
    // Asks in the way the row names; the answer as text.
    static QString ask(const QString& kind)
    {
        if (kind == QStringLiteral("box"))
            return msg::ask(nullptr, QStringLiteral("删除吗？")) ? QStringLiteral("yes") : QStringLiteral("no");
        if (kind == QStringLiteral("input")) {
            bool ok = true;
            const QString text = msg::input(nullptr, QStringLiteral("请输入数量"), {}, {}, &ok);
            return ok ? text : QStringLiteral("cancelled");
        }
        if (kind == QStringLiteral("open file"))
            return msg::openFileName(nullptr, QStringLiteral("打开"));
        return msg::saveFileName(nullptr, QStringLiteral("保存"));
    }
    static void queueAnswer(const QString& kind)
    {
        if (kind == QStringLiteral("box"))
            script::answer(msg::Answer::Yes);
        else if (kind == QStringLiteral("input"))
            script::answerInput(QStringLiteral("12"));
        else
            script::answerFile(QStringLiteral("/tmp/a.xlsx"));
    }

private slots:
    void refusedInsideATransaction_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("harmless");
        QTest::addColumn<QString>("answered");
        QTest::newRow("question") << "box" << "no" << "yes";
        QTest::newRow("input") << "input" << "cancelled" << "12";
        QTest::newRow("open file") << "open file" << "" << "/tmp/a.xlsx";
        QTest::newRow("save file") << "save file" << "" << "/tmp/a.xlsx";
    }

    void refusedInsideATransaction()
    {
        QFETCH(QString, kind);
        QFETCH(QString, harmless);
        QFETCH(QString, answered);
        TestHome home;
        const Db db = home.db();
        queueAnswer(kind);
        QString inside, nested;
        db.transaction([&] {
            inside = ask(kind);
            db.transaction([&] { nested = ask(kind); });
        });
        // Not shown, the harmless answer, the scripted answer left for later.
        QCOMPARE(inside, harmless);
        QCOMPARE(nested, harmless);
        QVERIFY(script::shown().isEmpty());
        const QList<script::Shown> refused = script::takeRefused();
        QCOMPARE(refused.size(), 2);
        QVERIFY(!refused.first().text.isEmpty());

        // Once the transaction has returned the box opens.
        QCOMPARE(ask(kind), answered);
        QCOMPARE(script::shown().size(), 1);
        QVERIFY(script::refused().isEmpty());
    }

    void shownAfterARolledBackTransaction()
    {
        TestHome home;
        const Db db = home.db();
        QVERIFY_THROWS_EXCEPTION(DbError, db.transaction([&] { db.exec(QStringLiteral("SELECT * FROM 无此表")); }));
        msg::warn(nullptr, QStringLiteral("保存失败"));
        QCOMPARE(script::texts(), QStringList{QStringLiteral("保存失败")});
        QVERIFY(script::refused().isEmpty());
    }

    void printDialogIsScriptedAndRefusedInATransaction()
    {
        TestHome home;
        const Db db = home.db();
        QPrinter printer;
        // Without an answer the scripted dialog is cancelled.
        QVERIFY(!msg::printDialog(nullptr, printer));
        int asked = 0;
        script::answerPrint([&](QPrinter& p) {
            ++asked;
            p.setDocName(QStringLiteral("已选"));
            return true;
        });
        QVERIFY(msg::printDialog(nullptr, printer));
        QCOMPARE(printer.docName(), QStringLiteral("已选"));
        QCOMPARE(script::shown().size(), 2);
        QCOMPARE(script::shown().last().kind, script::Shown::Print);
        // Inside a transaction the dialog is refused: cancelled, not asked.
        bool accepted = true;
        db.transaction([&] { accepted = msg::printDialog(nullptr, printer); });
        QVERIFY(!accepted);
        QCOMPARE(asked, 1);
        QCOMPARE(script::takeRefused().size(), 1);
    }

    void transactionOnAnyConnectionOfTheThreadRefuses()
    {
        // The box would hold the thread's work whichever of its connections
        // runs the transaction (a second connection, say, to the same database).
        TestHome home;
        home.db();
        const Db other = home.otherWorkstation();
        other.transaction([&] { msg::info(nullptr, QStringLiteral("另一连接")); });
        QVERIFY(script::texts().isEmpty());
        QCOMPARE(script::takeRefused().size(), 1);
        msg::info(nullptr, QStringLiteral("事务之后"));
        QCOMPARE(script::texts(), QStringList{QStringLiteral("事务之后")});
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
