// A database of the firm's earlier program met at the start: the program
// names its tables and rows and asks once; on 是 it backs the database up,
// adopts it, writes the summary and goes on to the login, where an earlier
// user logs in with the earlier password; on 否 it changes nothing and ends,
// saying why. On the adopted database every registered window opens, and the
// road order → ledger → entry → review → voucher → payable → payment → cash
// journal runs on the adopted rows.
#include <QtTest>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>

#include "administration/FrmAdopt.h"
#include "administration/FrmCopyDb.h"
#include "all/Windows.h"
#include "core/Adoption.h"
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/TypingPause.h"
#include "production/ProductionStore.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "sales/OrderStore.h"
#include "shell/MainFrm.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"
#include "shell/frmLogin.h"
#include "support/EarlierDatabase.h"
#include "support/TestWindows.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmFk.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmYsYf.h"

using namespace cc;
using testing::child;
using testing::TestHome;

namespace {

// Fills the test home's database with the earlier program's tables over a connection of its own
// and closes that by name, so each test starts from a database that has not been adopted yet.
void buildEarlier(const TestHome& home)
{
    testing::buildEarlierDatabase(Db::openSeparate(home.dbSettings(), QStringLiteral("cc:test-earlier"), false));
    Db::close(QStringLiteral("cc:test-earlier"));
}

// Opens with false as the last argument, so that looking does not itself bring the database to
// this program's layout; the declined test relies on this when it expects no version table.
Db look(const TestHome& home) { return Db::openSeparate(home.dbSettings(), QStringLiteral("cc:test-look"), false); }

// Matches only the backups taken before an adoption, by the mark 接管前 in the name. A missing Backup
// folder gives an empty list, so "no backup" and "no folder" read the same here.
QStringList backups(const TestHome& home)
{
    return QDir(home.path(QStringLiteral("Backup"))).entryList({QStringLiteral("*-接管前-*.BAK")}, QDir::Files);
}

}  // namespace

// Each test builds its own earlier database in its own TestHome; the tests share only the window
// registry, the scripted message answers, the test clock and the print target.
class TestAdoptedWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The registry must be filled before windows().targets() or
    // windows().open() is used, or there would be nothing to walk through.
    void initTestCase() { registerAllWindows(); }
    // Runs after every test function, also after one that a failed QVERIFY left early. The clock
    // and the print target are global, so a fixed date or a pretended printer would otherwise
    // reach the next test.
    void cleanup()
    {
        clock::set({});
        report::setPrintTarget({});
        testing::closeAllWindows();
    }

    // Goes through the real start, Main(), rather than calling the adoption directly, so question,
    // backup, adoption, summary and login are checked in the order a user meets them.
    void startAsksOnceAdoptsAndTheEarlierUserLogsIn()
    {
        TestHome home(false);
        buildEarlier(home);
        home.writeSetupIni();
        // The answer has to be waiting before Main() runs, because the question is asked inside
        // that call.
        msg::script::answer(msg::Answer::Yes);
        Main();
        const QStringList told = msg::script::texts();
        // Two texts are expected: the question, which names the tables found, and the closing
        // report, which names the summary file.
        QCOMPARE(told.size(), 2);
        QVERIFY(told[0].contains(QStringLiteral("早期程序的数据库")));
        QVERIFY(told[0].contains(QStringLiteral("订单：")));
        QVERIFY(told[1].contains(QStringLiteral("数据库已接管")));
        QVERIFY(told[1].contains(QStringLiteral("数据库接管记录-")));
        QCOMPARE(backups(home).size(), 1);
        QFile summary(adoption::summaryFile(home.dbSettings()));
        QVERIFY(summary.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(summary.readAll()).contains(QStringLiteral("【生产明细账】")));
        // The adopted database must carry the current schema version, since that is how a later
        // start knows that it need not ask again.
        QCOMPARE(schemaVersion(look(home)), schema::currentVersion());

        // The login follows; the earlier user logs in with the earlier password.
        frmLogin* login = testing::openWindow<frmLogin>();
        QVERIFY(login);
        // The login name li is typed, while the session afterwards shows the person's name 李会计;
        // both come from the adopted user row.
        child<QComboBox>(login, "DCName")->setEditText(QStringLiteral("li"));
        child<QLineEdit>(login, "Password")->setText(testing::earlierPasswords().value(QStringLiteral("li")));
        child<QPushButton>(login, "CmdOk")->click();
        QVERIFY(MainFrm::instance());
        QCOMPARE(MainFrm::instance()->session().user.CurUserName, QStringLiteral("李会计"));

        // A second start asks nothing.
        MainFrm::instance()->close();
        // Empties the recorded texts first, so that the comparison below sees only what the second
        // offer says. It must return true without a question, and the backup count stays at 1.
        msg::script::clear();
        QVERIFY(FrmAdopt::offer(home.dbSettings()));
        QCOMPARE(msg::script::texts(), QStringList());
        QCOMPARE(backups(home).size(), 1);
    }

    // A refusal is checked from four sides: the return value, the version table, the recognition
    // as an earlier database and the figures of the tables.
    void declinedChangesNothingAndEnds()
    {
        TestHome home(false);
        buildEarlier(home);
        // The figures are taken before the offer; comparing them with those taken afterwards shows
        // that no row was added, lost or altered in its sums.
        const auto before = testing::countsAndSums(look(home));
        msg::script::answer(msg::Answer::No);
        QVERIFY(!FrmAdopt::offer(home.dbSettings()));
        const QStringList told = msg::script::texts();
        QCOMPARE(told.size(), 2);
        // The second text is the reason for ending. Only its beginning is compared, so the rest of
        // the wording may change freely.
        QVERIFY(told[1].startsWith(QStringLiteral("数据库未作任何改动。本程序只能使用它建立或接管过的数据库")));
        const Db db = look(home);
        QVERIFY(!db.tableExists(schema::versionTable().name));
        // The database must still be recognised as an earlier one, so that the next start can ask
        // again.
        QVERIFY(adoption::inspect(db).earlier);
        QCOMPARE(testing::countsAndSums(db), before);
        // The backup belongs to the Yes branch: after a No not even a backup file may appear.
        QVERIFY(backups(home).isEmpty());
    }

    void everyWindowOpensOnTheAdoptedDatabase()
    {
        TestHome home(false);
        buildEarlier(home);
        // Adopts directly, without the question, as this test is about the windows and not about
        // the start.
        adoption::adopt(look(home));
        home.connect();
        // A QPointer turns null when its object is destroyed, so the check after the loop notices
        // a window that took the main window down with it.
        QPointer<MainFrm> main =
            MainFrm::showMain(home.session(QStringLiteral("admin"), QStringLiteral("系统管理员"), QStringLiteral("系统管理员")));
        // Takes the targets from the registry instead of a list kept here, so a newly registered
        // window is covered without a change to this test.
        for (const QString& t : windows().targets()) {
            QPointer<QWidget> w = windows().open(t);
            QVERIFY2(w, qPrintable(t));
            QCoreApplication::processEvents();
            // Runs the delayed reactions of the input fields now; a search that fails on adopted
            // rows would otherwise report only after the window is closed.
            TypingPause::flushAll();
            // Any message at all counts as a failure, and the failure text names the window's
            // target and what was said. A window that greets the user with a message on opening
            // would therefore break this test.
            QVERIFY2(msg::script::texts().isEmpty(), qPrintable(t + QStringLiteral(": ") + msg::script::texts().join(QLatin1Char('|'))));
            w->close();
            // The loop never returns to the event loop of the application, so deletions posted by
            // closing are delivered by hand; without this the closed windows could pile up through
            // the whole walk.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(main);
    }

    // The steps depend on each other: the stored ledger entry is reviewed, the review leads to the
    // voucher, the voucher makes the payable, and the payment moves it into the cash journal.
    // Changing a quantity or price early on changes the amounts expected at the end.
    void theRoadRunsOnAdoptedRows()
    {
        TestHome home(false);
        buildEarlier(home);
        adoption::adopt(look(home));
        // The layout is put in place before the voucher step needs it, and the test stops here
        // with a clear cause if it cannot be installed.
        QVERIFY(testing::installLayout(QStringLiteral("加工凭证.rpt")));
        // Fixes the date before anything is stored, so that dates and the voucher number J20000001
        // do not depend on the day the test runs.
        clock::set(QDateTime(QDate(2020, 3, 2), QTime(9, 0)));
        home.connect();
        const Db db = home.db();
        Session session = home.session();
        // Works as the adopted user 李会计 rather than as the default user of the test home.
        session.user = {QStringLiteral("李会计"), QStringLiteral("li"), QStringLiteral("李会计")};
        QPointer<MainFrm> main = MainFrm::showMain(session);

        // A pay-later order of an adopted customer books its receivable and its ledger line.
        OrderLineInput order;
        // S20 is a new order number, whereas the customer and the item are taken from the adopted
        // rows.
        order.orderNo = QStringLiteral("S20");
        order.customerName = QStringLiteral("公司名称1");
        order.place = QStringLiteral("宁波");
        order.deliveryDate = QDate(2020, 4, 1);
        order.itemNo = QStringLiteral("货号1");
        order.quantity = QStringLiteral("100");
        order.unit = QStringLiteral("PCS");
        order.price = QStringLiteral("5");
        order.cartons = QStringLiteral("10");
        // An empty voucher number would mean that no receivable was booked for the order.
        const QString receivable = OrderStore(db).store(order, {}).voucher;
        QVERIFY(!receivable.isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产总账 WHERE 单号 = 'S20'")).toInt(), 1);

        // The adopted ledger line of an earlier order goes into production.
        DetailEntry entry;
        // Uses 单号1, an order of the earlier program, and not S20 from above, so production is
        // shown to work on a line this program did not write.
        entry.orderNo = QStringLiteral("单号1");
        entry.itemNo = QStringLiteral("货号1");
        entry.orderQuantity = 100;
        entry.orderUnit = QStringLiteral("PCS");
        entry.household = QStringLiteral("张三");
        // These figures give the amount checked at the end: 50 pieces at 1.1 with commission 0 and
        // factor 1 make 55.
        entry.quantity = QStringLiteral("50");
        entry.unit = QStringLiteral("PCS");
        entry.price = QStringLiteral("1.1");
        entry.commission = QStringLiteral("0");
        entry.factor = QStringLiteral("1");
        const ProductionStore::Result stored = ProductionStore(db).store(entry);
        QCOMPARE(int(stored.outcome), int(ProductionStore::Outcome::Stored));

        // The review marks 张三's line, the issue follows.
        auto* ck = qobject_cast<FrmCK*>(windows().open(QStringLiteral("FrmCK")));
        QVERIFY(ck);
        // The choice and the name each start a delayed reaction. Flushing after each one lets the
        // list settle before CmdCk acts on it.
        child<QRadioButton>(ck, "Opt2")->click();
        TypingPause::flushAll();
        child<QLineEdit>(ck, "TxtName")->setText(QStringLiteral("张三"));
        TypingPause::flushAll();
        msg::script::answer(msg::Answer::Yes);
        child<QPushButton>(ck, "CmdCk")->click();
        TypingPause::flushAll();
        QCOMPARE(db.scalar(QStringLiteral("SELECT CK FROM 生产明细账 WHERE id = ?"), {stored.id}).toInt(), 1);
        // Looks the window up with find and does not open it: the review itself must have brought
        // FrmKd up.
        auto* kd = windows().find<FrmKd>(QStringLiteral("FrmKd"));
        QVERIFY(kd);
        // Stands in for the printer and reports success, so that CmdPrint can complete on a
        // machine without one; cleanup() removes it again.
        report::setPrintTarget([](const report::Document&, QWidget*) { return true; });
        QPointer<FrmRpt> preview = kd->issue(0);
        QVERIFY(preview);
        // Reads the number from the fields handed to the preview, so the later queries follow the
        // voucher actually shown.
        const QString voucher = preview->request().fields.value(QStringLiteral("参数1")).toString();
        QCOMPARE(voucher, QStringLiteral("J20000001"));
        child<QPushButton>(preview, "CmdPrint")->click();
        // 50 × 1.1 = 55, now standing as a payable under the voucher's number.
        QCOMPARE(db.scalar(QStringLiteral("SELECT 应付 FROM 应收应付 WHERE 凭证号 = ?"), {voucher}).toDouble(), 55.0);

        // The payable is paid from 应收应付款 into the cash journal.
        msg::script::clear();
        auto* ysyf = qobject_cast<FrmYsYf*>(windows().open(QStringLiteral("FrmYsYf")));
        QVERIFY(ysyf);
        auto* number = child<QLineEdit>(ysyf, "TxtPzh");
        number->setText(voucher);
        // The Return key starts the search for the number, which leaves the new payable in row 0,
        // the row paid next.
        QTest::keyClick(number, Qt::Key_Return);
        TypingPause::flushAll();
        auto* fk = qobject_cast<FrmFk*>(ysyf->pay(0));
        QVERIFY(fk);
        child<QPushButton>(fk, "CmdOk")->click();
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("打款成功！")});
        // Paying moves the amount: the payable is gone from 应收应付 and the same 55 stands as 支出 in
        // the cash journal.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 应收应付 WHERE 凭证号 = ?"), {voucher}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 支出 FROM 现金日记账 WHERE 凭证号 = ?"), {voucher}).toDouble(), 55.0);
        // The earlier payables with the same number stay as they were.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 应收应付 WHERE 凭证号 = 'X19000001'")).toInt(), 2);
        QVERIFY(main);
    }

    // 复制数据库: the copy runs beside the window, the comparison is shown,
    // and a configured database that holds rows is refused.
    void theCopyWindowCopiesAndShowsTheComparison_data()
    {
        // The same steps run twice; only the row already in the target decides whether the copy
        // must succeed or be refused.
        QTest::addColumn<bool>("targetHoldsRows");
        QTest::newRow("empty target") << false;
        QTest::newRow("target with rows") << true;
    }
    void theCopyWindowCopiesAndShowsTheComparison()
    {
        QFETCH(bool, targetHoldsRows);
        TestHome home;
        if (targetHoldsRows)
            home.db().insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("OWN")}});
        // An embedded database needs only its kind and its name, so the two fields between them
        // stay empty.
        const ConnectionSettings source{QStringLiteral("sqlite"), {}, {}, QStringLiteral("source")};
        {
            const Db s = Db::openSeparate(source, QStringLiteral("cc:test-source"));
            // The amounts are 1.5, 3.0 and 4.5, together 9.00, the sum looked for in the
            // comparison and in the copy.
            for (int i = 1; i <= 3; ++i)
                s.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), QStringLiteral("S%1").arg(i)}, {QStringLiteral("金额"), 1.5 * i}});
        }
        Db::close(QStringLiteral("cc:test-source"));
        FrmCopyDb w(home.session(QStringLiteral("admin"), QStringLiteral("系统管理员")));
        w.show();
        child<QLineEdit>(&w, "TxtServer")->setText(QStringLiteral("sqlite"));
        child<QLineEdit>(&w, "TxtDataBase")->setText(QStringLiteral("source"));
        // The spy is connected before the click, so the end of the copy cannot be missed.
        QSignalSpy ended(&w, &FrmCopyDb::copyEnded);
        msg::script::answer(msg::Answer::Yes);
        child<QPushButton>(&w, "CmdCopy")->click();
        // The click must return while the copy is still under way. This also makes the wait below
        // sound, since the ending signal is still to come.
        QVERIFY(w.copying());
        QVERIFY(ended.wait(30000));
        // The signal's first argument tells success, which is expected exactly when the target
        // held no rows.
        QCOMPARE(ended.first().first().toBool(), !targetHoldsRows);
        const QStringList told = msg::script::texts();
        QCOMPARE(told.size(), 2);
        if (targetHoldsRows) {
            QVERIFY2(told[1].startsWith(QStringLiteral("目标数据库不是空的，其中已有数据：订单（1 行）")), qPrintable(told[1]));
            // The refused target still holds its own order, and none of the source's.
            QCOMPARE(home.db().scalar(QStringLiteral("SELECT 单号 FROM 订单")).toString(), QStringLiteral("OWN"));
            return;
        }
        QVERIFY(told[1].startsWith(QStringLiteral("复制完成，各表的行数和金额合计与源数据库一致。")));
        const QString shown = child<QPlainTextEdit>(&w, "TxtResult")->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("订单：源 3 行，副本 3 行；")) &&
                     shown.contains(QStringLiteral("金额 合计 源 9.00，副本 9.00；一致")),
                 qPrintable(shown));
        // Reads the copy back over a fresh connection, so the window's own report is not the only
        // witness.
        QCOMPARE(Db::openSeparate(home.dbSettings(), QStringLiteral("cc:test-copy"), false)
                     .scalar(QStringLiteral("SELECT SUM(金额) FROM 订单"))
                     .toDouble(),
                 9.0);
    }
};

// The tests create widgets, so they need the full application object that this macro makes.
QTEST_MAIN(TestAdoptedWindows)
#include "tst_adoptedwindows.moc"
