// The road from the processing lines to the cash journal through the
// windows: a pay-later customer order books its receivable, the order's
// processing lines are reviewed in 准开单审核 (a non-reviewer is refused),
// 开单管理 issues the household's voucher, the preview's 打印 commits it only
// when the print is sent (a cancelled dialog issues nothing), 应收应付款 lists
// and sums it, 付款 settles it in full and 收款 receives part of the order,
// and 账目详情 shows the voucher's lines with their total. A number taken or a
// line corrected between preview and print issues nothing and reopens 开单管理;
// a preview closed without printing gives its number to the next preview; a
// commit that failed is tried again by the next print.
#include <QtTest>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "core/DocumentNumbers.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/TypingPause.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "sales/OrderStore.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "support/Rows.h"
#include "support/TestWindows.h"
#include "vouchers/FrmCK.h"
#include "vouchers/FrmFk.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmYsYf.h"
#include "vouchers/FrmZmxq.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using testing::addProcessing;
using testing::child;
using testing::TestHome;

namespace {

int count(const Db& db, const QString& sql) { return db.scalar(sql).toInt(); }

// The program open on the test database with the processing voucher's
// layout, and one reviewed line of 10 × 1 for each household; the lines' ids
// (none when the layout could not be installed).
QVariantList programWithReviewedLines(const TestHome& home, const QStringList& households)
{
    if (!testing::installLayout(QStringLiteral("加工凭证.rpt")))
        return {};
    const Db db = home.db();
    MainFrm::showMain(home.session());
    QVariantList ids;
    for (const QString& h : households)
        ids << addProcessing(db, h, 10, 1, 0, 0, QStringLiteral("0"), QDate(2014, 5, 6), QStringLiteral("PCS"));
    db.exec(QStringLiteral("UPDATE 生产明细账 SET CK = 1"));
    return ids;
}

// 开单管理 opened afresh (reviewed unissued processing lines) and its first
// line double-clicked: the voucher's preview, or nullptr.
FrmRpt* previewOfFirstListed()
{
    auto* kd = qobject_cast<FrmKd*>(windows().open(QStringLiteral("FrmKd")));
    TypingPause::flushAll();
    return kd ? kd->issue(0) : nullptr;
}

}  // namespace

class TestVoucherRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void init() { clock::set(QDateTime(QDate(2014, 5, 6), QTime(9, 0))); }
    void cleanup()
    {
        clock::set({});
        report::setPrintTarget({});
        report::setPrintChoice({});
    }

    void orderToCash()
    {
        TestHome home;
        QVERIFY(testing::installLayout(QStringLiteral("加工凭证.rpt")));
        const Db db = home.db();
        Session session = home.session();
        session.user = {QStringLiteral("开票员"), QStringLiteral("u1"), QString()};
        QPointer<MainFrm> main = MainFrm::showMain(session);

        // A pay-later order books its receivable; its processing lines follow.
        OrderLineInput order;
        order.orderNo = QStringLiteral("S1");
        order.customerName = QStringLiteral("客户甲");
        order.place = QStringLiteral("宁波");
        order.deliveryDate = QDate(2014, 6, 1);
        order.itemNo = QStringLiteral("A1");
        order.quantity = QStringLiteral("100");
        order.unit = QStringLiteral("PCS");
        order.price = QStringLiteral("5");
        order.cartons = QStringLiteral("10");
        const QString receivable = OrderStore(db).store(order, {}).voucher;
        addProcessing(db, QStringLiteral("张三"), 100, 1.1, 0.025, 0, QStringLiteral("0"), QDate(2014, 5, 6),
                      QStringLiteral("PCS"));
        addProcessing(db, QStringLiteral("张三"), 10, 2.4, 0.1, 0, QStringLiteral("0"), QDate(2014, 5, 6),
                      QStringLiteral("PCS"));
        addProcessing(db, QStringLiteral("李四"), 5, 1, 0, 0, QStringLiteral("0"), QDate(2014, 5, 6),
                      QStringLiteral("PCS"));

        // A user without the review right is refused.
        auto* ck = qobject_cast<FrmCK*>(windows().open(QStringLiteral("FrmCK")));
        QVERIFY(ck);
        child<QRadioButton>(ck, "Opt2")->click();
        TypingPause::flushAll();
        child<QLineEdit>(ck, "TxtName")->setText(QStringLiteral("张"));
        TypingPause::flushAll();
        QVERIFY(child<QPushButton>(ck, "CmdCk")->isEnabled());
        child<QPushButton>(ck, "CmdCk")->click();
        TypingPause::flushAll();
        QCOMPARE(msg::script::texts(), QStringList{RefusedText});
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE CK = 1")), 0);
        ck->close();

        // The reviewer reviews both lines of 张三 and goes on to the issue.
        session.user.CurReviewer = QStringLiteral("审核员");
        windows().setSession(session);
        msg::script::clear();
        ck = qobject_cast<FrmCK*>(windows().open(QStringLiteral("FrmCK")));
        child<QRadioButton>(ck, "Opt2")->click();
        TypingPause::flushAll();
        child<QLineEdit>(ck, "TxtName")->setText(QStringLiteral("张"));
        TypingPause::flushAll();
        msg::script::answer(msg::Answer::Yes);
        child<QPushButton>(ck, "CmdCk")->click();
        TypingPause::flushAll();
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("审核通过，是否进入开单管理？")});
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE CK = 1 AND 审核人 = '审核员'")), 2);
        auto* kd = windows().find<FrmKd>(QStringLiteral("FrmKd"));
        QVERIFY(kd);
        QCOMPARE(child<QLineEdit>(kd, "TxtName")->text(), QStringLiteral("张三"));
        QCOMPARE(kd->current().kind->letter, QLatin1Char('J'));
        QCOMPARE(child<QLabel>(kd, "LabBg")->text(), QStringLiteral("检索报告：符合条件的有2条数据，金额合计 137.5 元。"));

        // The double-click shows the voucher's preview.
        QStringList printed;
        report::setPrintTarget([&](const report::Document& doc, QWidget*) {
            printed = doc.pageTexts();
            return true;
        });
        QPointer<FrmRpt> preview = kd->issue(0);
        QVERIFY(preview);
        QCOMPARE(preview->request().fields.value(QStringLiteral("参数1")).toString(), QStringLiteral("J14000001"));
        QCOMPARE(preview->rows().RecordCount(), 2);
        QCOMPARE(preview->request().billKind, QStringLiteral("加工单"));

        // A cancelled print dialog issues nothing.
        report::setPrintChoice([](QWidget*) { return false; });
        child<QPushButton>(preview, "CmdPrint")->click();
        QVERIFY(preview->isVisible());
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1")), 0);
        QVERIFY(printed.isEmpty());

        // The print sent commits the voucher and opens 开单管理 again.
        report::setPrintChoice({});
        child<QPushButton>(preview, "CmdPrint")->click();
        QVERIFY(printed.join(QLatin1Char('\n')).contains(QStringLiteral("J14000001")));
        QVERIFY(printed.join(QLatin1Char('\n')).contains(QStringLiteral("壹佰叁拾柒元伍角")));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1 AND 凭证号 = 'J14000001'")), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 应付 FROM 应收应付 WHERE 凭证号 = 'J14000001'")).toDouble(), 137.5);
        QVERIFY(windows().find<FrmKd>(QStringLiteral("FrmKd")));

        // 应收应付款: all rows, their totals, and the voucher's lines.
        auto* ysyf = qobject_cast<FrmYsYf*>(windows().open(QStringLiteral("FrmYsYf")));
        QVERIFY(ysyf);
        child<QRadioButton>(ysyf, "OptAll")->click();
        TypingPause::flushAll();
        QCOMPARE(child<QLabel>(ysyf, "LabJE")->text(), QStringLiteral("￥637.50"));
        QCOMPARE(child<QLabel>(ysyf, "LabYF")->text(), QStringLiteral("￥137.50"));
        QCOMPARE(child<QLabel>(ysyf, "LabYS")->text(), QStringLiteral("￥500.00"));
        child<QRadioButton>(ysyf, "Opt2")->click();
        TypingPause::flushAll();
        auto* details = qobject_cast<FrmZmxq*>(ysyf->details(0));
        QVERIFY(details);
        QCOMPARE(details->resultText(), QStringLiteral("凭证号：J14000001，累计金额：137.5元"));
        details->close();

        // 付款: a processing voucher is paid in full only.
        msg::script::clear();
        auto* fk = qobject_cast<FrmFk*>(ysyf->pay(0));
        QVERIFY(fk);
        QVERIFY(!child<QRadioButton>(fk, "Opt1")->isEnabled());
        QCOMPARE(child<QLineEdit>(fk, "TxtDk")->text(), QStringLiteral("137.5"));
        child<QPushButton>(fk, "CmdOk")->click();
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("打款成功！")});
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付 WHERE 凭证号 = 'J14000001'")), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 摘要 FROM 现金日记账 WHERE 凭证号 = 'J14000001'")).toString(),
                 QStringLiteral("付张三加工费"));
        ysyf = windows().find<FrmYsYf>(QStringLiteral("FrmYsYf"));
        QVERIFY(ysyf);

        // 收款: part of the order's receivable; an amount above it is refused while typed.
        child<QRadioButton>(ysyf, "Opt1")->click();
        TypingPause::flushAll();
        msg::script::clear();
        fk = qobject_cast<FrmFk*>(ysyf->pay(0));
        QVERIFY(fk);
        QCOMPARE(fk->windowTitle(), QStringLiteral("收款"));
        child<QRadioButton>(fk, "Opt1")->click();
        auto* amount = child<QLineEdit>(fk, "TxtDk");
        QCOMPARE(amount->text(), QStringLiteral("在此输入收款金额"));
        amount->setText(QStringLiteral("600"));
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("收款金额超过应收金额！")});
        QVERIFY(amount->text().isEmpty());
        amount->setText(QStringLiteral("200"));
        child<QPushButton>(fk, "CmdOk")->click();
        QCOMPARE(db.scalar(QStringLiteral("SELECT 应收 FROM 应收应付 WHERE 凭证号 = ?"), {receivable}).toDouble(), 300.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 摘要 FROM 现金日记账 WHERE 凭证号 = ?"), {receivable}).toString(),
                 QStringLiteral("收客户甲客户订金"));
        QVERIFY(main);
    }

    void changedBeforePrintIssuesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("number taken") << "INSERT INTO 应收应付 (凭证号, 应付) VALUES ('J14000001', 1)"
                                      << vouchers::NumberTakenMessage;
        // A reviewer's correction in 加工详情 after the preview.
        QTest::newRow("price corrected") << "UPDATE 生产明细账 SET 单价 = 9.5" << vouchers::LinesChangedMessage;
    }
    void changedBeforePrintIssuesNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        TestHome home;
        QCOMPARE(programWithReviewedLines(home, {QStringLiteral("张三")}).size(), 1);
        const Db db = home.db();
        int prints = 0;
        report::setPrintTarget([&](const report::Document&, QWidget*) { return ++prints > 0; });
        QPointer<FrmRpt> preview = previewOfFirstListed();
        QVERIFY(preview);
        home.otherWorkstation().exec(change);
        child<QPushButton>(preview, "CmdPrint")->click();
        QCOMPARE(prints, 0);
        QCOMPARE(msg::script::texts(), QStringList{message});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!preview);
        QVERIFY(windows().find<FrmKd>(QStringLiteral("FrmKd")));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 应收应付 WHERE 应付 > 1")), 0);
    }

    void previewClosedWithoutPrintingGivesItsNumberBack()
    {
        TestHome home;
        const QVariantList lines = programWithReviewedLines(home, {QStringLiteral("张三"), QStringLiteral("李四")});
        QCOMPARE(lines.size(), 2);
        const QVariant other = lines[1];
        const Db db = home.db();
        // Another clerk's preview holds the first number meanwhile.
        const VoucherStore there(home.otherWorkstation());
        const VoucherStore::Issue held = there.prepare(*vouchers::named(QStringLiteral("加工单")), other, false, {}, true);
        QCOMPARE(held.number, QStringLiteral("J14000001"));

        QPointer<FrmRpt> preview = previewOfFirstListed();
        QVERIFY(preview);
        QCOMPARE(preview->request().fields.value(QStringLiteral("参数1")).toString(), QStringLiteral("J14000002"));
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!preview);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 预留单号 WHERE 单号 = 'J14000002' AND 持有者 = ''")), 1);

        // The next preview of the kind takes it and prints under it.
        QStringList printed;
        report::setPrintTarget([&](const report::Document& doc, QWidget*) {
            printed = doc.pageTexts();
            return true;
        });
        preview = previewOfFirstListed();
        QVERIFY(preview);
        QCOMPARE(preview->request().fields.value(QStringLiteral("参数1")).toString(), QStringLiteral("J14000002"));
        child<QPushButton>(preview, "CmdPrint")->click();
        QVERIFY(printed.join(QLatin1Char('\n')).contains(QStringLiteral("J14000002")));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 加工户 = '张三' AND 凭证号 = 'J14000002'")), 1);
        QCOMPARE(msg::script::texts(), QStringList{});
        there.commit(held);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 预留单号")), 0);
    }

    void openPreviewKeepsItsNumberPastTheLease()
    {
        // The preview renews its hold while it stands open: another clerk's
        // preview after the lease still takes the next number.
        TestHome home;
        const QVariantList lines = programWithReviewedLines(home, {QStringLiteral("张三"), QStringLiteral("李四")});
        QCOMPARE(lines.size(), 2);
        DocumentNumbers::setLease({2, 1});
        const auto restore = qScopeGuard([] { DocumentNumbers::setLease({}); });
        QPointer<FrmRpt> preview = previewOfFirstListed();
        QVERIFY(preview);
        QTest::qWait(3500);
        const VoucherStore::Issue later =
            VoucherStore(home.otherWorkstation()).prepare(*vouchers::named(QStringLiteral("加工单")), lines[1], false, {}, true);
        QCOMPARE(later.number, QStringLiteral("J14000002"));
    }

    void failedCommitIsTriedAgainByTheNextPrint()
    {
        // A commit that fails (the payables table out of reach for a moment)
        // prints nothing and keeps the preview's voucher: the next print
        // issues it, never a paper without its voucher.
        TestHome home;
        QCOMPARE(programWithReviewedLines(home, {QStringLiteral("张三")}).size(), 1);
        const Db db = home.db();
        int prints = 0;
        report::setPrintTarget([&](const report::Document&, QWidget*) { return ++prints > 0; });
        QPointer<FrmRpt> preview = previewOfFirstListed();
        QVERIFY(preview);
        const Db other = home.otherWorkstation();
        other.exec(QStringLiteral("ALTER TABLE 应收应付 RENAME TO 应收应付_暂"));
        child<QPushButton>(preview, "CmdPrint")->click();
        QCOMPARE(prints, 0);
        QCOMPARE(msg::script::texts().size(), 1);
        QVERIFY(preview);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1")), 0);
        other.exec(QStringLiteral("ALTER TABLE 应收应付_暂 RENAME TO 应收应付"));
        child<QPushButton>(preview, "CmdPrint")->click();
        QCOMPARE(prints, 1);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1 AND 凭证号 = 'J14000001'")), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT 应付 FROM 应收应付 WHERE 凭证号 = 'J14000001'")).toDouble(), 10.0);
    }
};

QTEST_MAIN(TestVoucherRoad)
#include "tst_voucherroad.moc"
