// The production ledger and its entry window driven as a user would: posting
// a line, the hand-over, the unit rules, the limit while typing, storing a
// household and a stock entry, the processing details and the ledger's delete.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "production/FrmJgxq.h"
#include "production/FrmScmxz.h"
#include "production/FrmSczz.h"
#include "shell/WindowRegistry.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

class TestFrmSczz : public QObject {
    Q_OBJECT

    static QVariant addLine(const Db& db, const QString& no, const QString& item, double qty, const QString& unit,
                            int done = 0)
    {
        const QVariant id = db.insert(QStringLiteral("生产总账"), {{QStringLiteral("单号"), no}, {QStringLiteral("货号"), item},
                                                                  {QStringLiteral("数量"), qty}, {QStringLiteral("单位"), unit},
                                                                  {QStringLiteral("完工"), done}});
        db.insert(QStringLiteral("订单"), {{QStringLiteral("单号"), no.trimmed()}, {QStringLiteral("货号"), item.trimmed()},
                                          {QStringLiteral("生产总账id"), id}});
        return id;
    }
    static FrmSczz* ledger()
    {
        auto* w = qobject_cast<FrmSczz*>(windows().open(QStringLiteral("FrmSczz")));
        return w;
    }
    template <class W>
    static QLineEdit* box(W* w, const char* name) { return w->template findChild<QLineEdit*>(QString::fromLatin1(name)); }
    static void type(QLineEdit* b, const QString& text)
    {
        b->setFocus();
        b->selectAll();
        b->insert(text);
    }
    static void click(FrmScmxz* w, int button) { w->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(button))->trigger(); }
    static FrmScmxz* postOnly(FrmSczz* l)
    {
        l->findChild<QPushButton*>(QStringLiteral("CmdAdd"))->click();
        return l->findChild<FrmScmxz*>();
    }

private slots:
    void initTestCase() { registerAllWindows(); }
    void init() { clock::set(QDateTime(QDate(2014, 5, 20), QTime(9, 0))); }
    void cleanup()
    {
        testing::closeAllWindows();
        clock::set({});
    }

    void postingAndHandOver()
    {
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("S13"), QStringLiteral(" A1 "), 1200.4, QStringLiteral(" PCS "));
        addLine(db, QStringLiteral("S20"), QStringLiteral("B2"), 10, QStringLiteral("PCS"));
        db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QStringLiteral("A1")}, {QStringLiteral("内包装"), QStringLiteral("OPP")}});
        FrmSczz* l = ledger();
        QVERIFY(l);
        QVERIFY(!windows().spec(QStringLiteral("FrmScmxz"))->placeholder);
        // Two lines listed: nothing happens.
        QVERIFY(!postOnly(l));
        type(box(l, "Txt"), QStringLiteral("13"));
        FrmScmxz* w = postOnly(l);
        QVERIFY(w);
        QCOMPARE(box(w, "TxtDh")->text(), QStringLiteral("S13"));
        QCOMPARE(box(w, "TxtHh")->text(), QStringLiteral(" A1 "));
        QCOMPARE(box(w, "TxtDds")->text(), QStringLiteral("1200.4"));
        QCOMPARE(modMain::HandOver.PassText, QStringLiteral("PCS"));
        QCOMPARE(w->findChild<QPlainTextEdit*>(QStringLiteral("TxtBz"))->toPlainText(), QStringLiteral("A1加工"));
        QCOMPARE(box(w, "TxtNbz")->text(), QStringLiteral("OPP"));
        QCOMPARE(w->windowModality(), Qt::ApplicationModal);
        // 1200.4 × 1.05 = 1260.42 passes, 1261 does not.
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        type(box(w, "TxtSl"), QStringLiteral("1260.42"));
        QVERIFY(script::texts().isEmpty());
        type(box(w, "TxtSl"), QStringLiteral("1261"));
        QCOMPARE(script::texts(), QStringList{QStringLiteral("加工流程的数量已经超过订单总数的5%，不能再多加工！")});
        QCOMPARE(box(w, "TxtSl")->text(), QString());
        // A stored household entry; the ledger is read again on close.
        type(box(w, "TxtJgh"), QStringLiteral("李四"));
        type(box(w, "TxtSl"), QStringLiteral("100"));
        type(box(w, "TxtDj"), QStringLiteral("0.5"));
        click(w, FrmScmxz::Store);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 订单数量 FROM 生产明细账")).toDouble(), 1200.4);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 内包装 FROM 生产明细账")).toString(), QStringLiteral("OPP"));
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Toolbar1_7"))->isEnabled());
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Toolbar1_4"))->isEnabled());
        QCOMPARE(w->findChild<DataGrid*>(QStringLiteral("DataGrid2"))->source()->count(), 1);
        // The same household again: No stores nothing.
        click(w, FrmScmxz::New);
        type(box(w, "TxtSl"), QStringLiteral("5"));
        script::clear();
        click(w, FrmScmxz::Store);
        QCOMPARE(script::texts(), QStringList{QStringLiteral("加工户：李四A1已经加工了100PCS，还需要再领加工吗？")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账")).toInt(), 1);

        // The processing details of the line.
        w->findChild<QPushButton*>(QStringLiteral("CmdXq"))->click();
        auto* d = w->findChild<FrmJgxq*>();
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("LabXQ"))->text(),
                 QStringLiteral("订单总数1200.4，其中：\n     加工已完成100，剩余1100.4；\n     打包装已完成 0，剩余 1200.4；\n"
                                "     其它流程 0，剩余 1200.4。"));
        type(box(d, "TxtName"), QStringLiteral("王"));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("LabXQ"))->text(), QStringLiteral("查无相关信息！"));
        type(box(d, "TxtName"), QStringLiteral("四"));
        QCOMPARE(d->findChild<DataGrid*>(QStringLiteral("DataGrid1"))->source()->count(), 1);
        d->close();

        db.exec(QStringLiteral("UPDATE 生产总账 SET 完工 = 1"));
        w->close();
        // Closed: the ledger read its list again and shows the line finished.
        QCOMPARE(l->findChild<DataGrid*>(QStringLiteral("DataGrid3"))->text(0, QStringLiteral("完工")), QStringLiteral("是"));
    }

    void finishedLinesAreRefused()
    {
        TestHome home;
        addLine(home.db(), QStringLiteral("S1"), QStringLiteral("A1"), 10, QStringLiteral("PCS"), 1);
        FrmSczz* l = ledger();
        QVERIFY(!postOnly(l));
        QVERIFY(!l->post(0, true));
        QCOMPARE(script::texts(), (QStringList{QStringLiteral("此单已完工，不能在操作！"), QStringLiteral("此单已完工，不能再操作！")}));
    }

    void unitRules_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("price");
        QTest::newRow("dozen") << "打" << "12" << true << "";
        QTest::newRow("order unit") << "PCS" << "1" << false << "";
        QTest::newRow("other unit") << "箱" << "" << true << "";
        QTest::newRow("default row") << "袋" << "50" << true << "3.5";
    }
    void unitRules()
    {
        QFETCH(QString, unit);
        QFETCH(QString, factor);
        QFETCH(bool, enabled);
        QFETCH(QString, price);
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        db.insert(QStringLiteral("日常生产信息2"), {{QStringLiteral("货号"), QStringLiteral("A1")}, {QStringLiteral("生产流程"), QStringLiteral("包装")},
                                                   {QStringLiteral("生产单位"), QStringLiteral("袋")}, {QStringLiteral("单位换算"), 50},
                                                   {QStringLiteral("生产单价"), 3.5}});
        FrmScmxz* w = postOnly(ledger());
        QVERIFY(w);
        type(box(w, "TxtDw"), unit);
        QCOMPARE(box(w, "TxtDwhs")->text(), factor);
        QCOMPARE(box(w, "TxtDwhs")->isEnabled(), enabled);
        QCOMPARE(box(w, "TxtDj")->text(), price);
    }

    void stockEntry()
    {
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 1000, QStringLiteral("PCS"));
        db.insert(QStringLiteral("库存表"), {{QStringLiteral("代号"), QStringLiteral("HH")}, {QStringLiteral("品名"), QStringLiteral("红盒")},
                                            {QStringLiteral("现存数量"), 30}});
        FrmScmxz* w = postOnly(ledger());
        type(box(w, "TxtJgh"), QStringLiteral("库存"));
        QVERIFY(box(w, "TxtPm")->isVisible() && !box(w, "TxtDj")->isVisible());
        type(box(w, "TxtPm"), QStringLiteral("HH"));
        w->findChild<DataGrid*>(QStringLiteral("DGKC"))->source()->setCurrentRow(0);
        emit w->findChild<DataGrid*>(QStringLiteral("DGKC"))->rowDoubleClicked(0);
        QCOMPARE(box(w, "TxtPm")->text(), QStringLiteral("红盒"));
        type(box(w, "TxtDw"), QStringLiteral("PCS"));
        type(box(w, "TxtSl"), QStringLiteral("31"));
        QCOMPARE(script::texts(), QStringList{QStringLiteral("现存数量不够所需！")});
        type(box(w, "TxtSl"), QStringLiteral("30"));
        click(w, FrmScmxz::Store);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 现存数量 FROM 库存表")).toDouble(), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 加工户 FROM 生产明细账")).toString(), QStringLiteral("库存"));
    }

    void deleteKeyTakesTheLinkedOrderLine()
    {
        TestHome home;
        const Db db = home.db();
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 10, QStringLiteral("PCS"));
        addLine(db, QStringLiteral("S1"), QStringLiteral("A1"), 20, QStringLiteral("PCS"));
        FrmSczz* l = ledger();
        auto* grid = l->findChild<DataGrid*>(QStringLiteral("DataGrid3"));
        grid->source()->setCurrentRow(1);
        script::answer(msg::Answer::Yes);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(script::texts(), QStringList{QStringLiteral("确定要删除单号S1中货号为A1的数据吗？")});
        QCOMPARE(db.scalar(QStringLiteral("SELECT 数量 FROM 生产总账")).toDouble(), 10.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 订单")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 生产总账id FROM 订单")), db.scalar(QStringLiteral("SELECT id FROM 生产总账")));
    }
};

QTEST_MAIN(TestFrmSczz)
#include "tst_frmsczz.moc"
