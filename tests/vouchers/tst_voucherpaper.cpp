// Voucher paper as it leaves the printer: 开单管理 issues a party's voucher,
// its preview's "打印" sends it through the print dialog to a PDF, and the
// PDF read back holds every line, the reviewers stored on the lines joined
// by "、", and the total in figures formatted as the line amounts are, which
// add up to it (an amount with a third decimal shows it), for the purchase,
// processing and stock vouchers and the splash's processing voucher. The
// total in capital numerals states the amount the figures state, to the 厘
// and beyond where the figures carry such decimals. The paper reads the same
// in every locale the program may start in.
#include <QtTest>

#include <QDir>
#include <QPrinter>
#include <QPushButton>

#include "all/Windows.h"
#include "core/Clock.h"
#include "core/Numbers.h"
#include "core/ProgramFolder.h"
#include "reports/FrmRpt.h"
#include "datacontrols/MessageBox.h"
#include "reports/Report.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "datacontrols/TypingPause.h"
#include "support/PdfText.h"
#include "support/TestWindows.h"
#include "vouchers/FrmKd.h"
#include "vouchers/FrmKp.h"
#include "vouchers/VoucherStore.h"

using namespace cc;
using testing::TestHome;

// A voucher line of the fixture.
struct Line {
    double quantity;
    double price;
    double bonus;
    QString reviewer;
};
Q_DECLARE_METATYPE(Line)

namespace {

// A reviewed, unissued line of the kind for the party.
void addReviewedLine(const Db& db, const VoucherKind& kind, const QString& party, const Line& l, int n)
{
    QVariantMap row{{kind.partyColumn, party},
                    {kind.itemColumn, QStringLiteral("货品%1").arg(n)},
                    {QStringLiteral("单号"), QStringLiteral("D%1").arg(n)},
                    {kind.quantityColumn, l.quantity},
                    {QStringLiteral("单位"), QStringLiteral("PCS")},
                    {QStringLiteral("单价"), l.price},
                    {QStringLiteral("是否开单"), 0},
                    {QStringLiteral("凭证号"), QStringLiteral("0")},
                    {QStringLiteral("审核人"), l.reviewer},
                    {QStringLiteral("CK"), 1}};
    row.insert(kind.letter == QLatin1Char('C') ? QStringLiteral("采购日期") : QStringLiteral("日期"), QDate(2014, 5, 6));
    if (kind.withBonus)
        row.insert(QStringLiteral("提成"), l.bonus);
    db.insert(kind.table, row);
}

// The preview's "打印" to a PDF file, as the print dialog would send it, read
// back by Qt's reader (and by pdftotext into poppler).
QList<testing::PdfPage> printedPages(FrmRpt* preview, QList<testing::PdfPage>* poppler = nullptr)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("voucher.pdf"));
    msg::script::answerPrint([&](QPrinter& printer) {
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("CmdPrint")), Qt::LeftButton);
    if (poppler)
        *poppler = testing::readPdfWithPoppler(pdf);
    return testing::readPdf(pdf);
}

}  // namespace

class TestVoucherPaper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void init() { clock::set(QDateTime(QDate(2014, 5, 6), QTime(9, 0))); }
    void cleanup()
    {
        clock::set({});
        msg::script::answerPrint({});
    }

    void printedVoucherShowsLinesReviewersAndTotal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QStringList>("amounts");  // each line's amount as printed
        QTest::addColumn<QString>("total");        // in figures
        QTest::addColumn<QString>("capital");      // in capital numerals
        QTest::addColumn<QString>("reviewers");
        const QString one = QStringLiteral("审核员");
        const QString two = QStringLiteral("复核员");
        // Each line is booked to the fen (1.125 rounds half up to 1.13) and
        // the total is the sum of what the lines print.
        QTest::newRow("processing, each line to the fen")
            << "加工单" << QList<Line>{{1, 1.1, 0.025, one}, {1, 1.125, 0, two}} << QStringList{"￥1.13", "￥1.13"}
            << "￥2.26" << "贰元贰角陆分" << "审核员、复核员";
        // The capitals state the fen the figures and the booking carry.
        QTest::newRow("processing, capitals to the fen")
            << "加工单" << QList<Line>{{1, 1.125, 0, one}, {2, 2.5, 0, one}, {3, 0.333, 0, one}}
            << QStringList{"￥1.13", "￥5.00", "￥1.00"} << "￥7.13" << "柒元壹角叁分" << "审核员";
        QTest::newRow("purchase, whole total")
            << "采购单" << QList<Line>{{3, 100, 0, one}, {2, 18, 0, one}} << QStringList{"￥300.00", "￥36.00"} << "￥336.00"
            << "叁佰叁拾陆元整" << "审核员";
        QTest::newRow("stock, grouped total")
            << "库存单" << QList<Line>{{2, 19961.9, 0.02, two}, {1, 0.3, 0, one}} << QStringList{"￥39,923.84", "￥0.30"}
            << "￥39,924.14" << "叁万玖仟玖佰贰拾肆元壹角肆分" << "复核员、审核员";
    }
    void printedVoucherShowsLinesReviewersAndTotal()
    {
        QFETCH(QString, kind);
        QFETCH(QList<Line>, lines);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QFETCH(QString, capital);
        QFETCH(QString, reviewers);
        const VoucherKind* k = vouchers::named(kind);
        QVERIFY(k);
        TestHome home;
        QVERIFY(testing::installLayout(k->layout));
        const Db db = home.db();
        Session session = home.session();
        MainFrm::showMain(session);
        const QString party = QStringLiteral("张三");
        for (int i = 0; i < lines.size(); ++i)
            addReviewedLine(db, *k, party, lines.at(i), i + 1);

        auto* kd = qobject_cast<FrmKd*>(windows().open(QStringLiteral("FrmKd")));
        QVERIFY(kd);
        kd->showFor(*k, party);
        TypingPause::flushAll();
        QPointer<FrmRpt> preview = kd->issue(0);
        QVERIFY(preview);

        QList<testing::PdfPage> poppler;
        const QList<testing::PdfPage> pages = printedPages(preview, &poppler);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(poppler.size(), 1);
        const testing::PdfPage& paper = pages.first();
        const QString number = db.scalar(QStringLiteral("SELECT 凭证号 FROM 应收应付")).toString();
        QVERIFY(number.startsWith(k->letter));
        for (const testing::PdfPage& read : {paper, poppler.first()}) {
            for (const QString& text : {k->title, QStringLiteral("№") + number, party, QStringLiteral("审核人：") + reviewers,
                                        QStringLiteral("合计人民币（大写）：") + capital, total})
                QVERIFY2(read.holds(testing::comparable(text)), qPrintable(text + QStringLiteral(" / ") + read.text));
            for (int i = 0; i < lines.size(); ++i) {
                for (const QString& text : {QStringLiteral("货品%1").arg(i + 1), QStringLiteral("D%1").arg(i + 1), amounts.at(i)})
                    QVERIFY2(read.holds(testing::comparable(text)), qPrintable(text + QStringLiteral(" / ") + read.text));
            }
        }
        // Each amount printed once per line carrying it.
        QCOMPARE(paper.runs.count(testing::comparable(amounts.first())), amounts.count(amounts.first()));
        // Booked as printed.
        QCOMPARE(QStringLiteral("￥") + num::format(num::Money::fromStored(db.scalar(QStringLiteral("SELECT 应付 FROM 应收应付")).toDouble()),
                                                    QStringLiteral("#,##0.00####")),
                 total);
    }

    // The splash's processing voucher prints the same paper.
    void splashVoucherPrintsReviewersAndTotal()
    {
        TestHome home;
        QVERIFY(testing::installLayout(QStringLiteral("加工凭证.rpt")));
        const Db db = home.db();
        const VoucherKind* k = vouchers::named(QStringLiteral("加工单"));
        addReviewedLine(db, *k, QStringLiteral("张三"), {10, 1, 0.5, QStringLiteral("王审核")}, 1);
        addReviewedLine(db, *k, QStringLiteral("张三"), {16, 20, 0, QStringLiteral("王审核")}, 2);
        windows().setSession(home.session());  // the issuing window opens after the print
        auto* kp = new FrmKp(home.session(), QStringLiteral("生产明细账"), QStringLiteral("张三"));
        QPointer<FrmRpt> preview = kp->preview();
        QVERIFY(preview);
        const QList<testing::PdfPage> pages = printedPages(preview);
        QCOMPARE(pages.size(), 1);
        for (const QString& text : {QStringLiteral("审核人：王审核"), QStringLiteral("￥15.00"), QStringLiteral("￥320.00"),
                                    QStringLiteral("￥335.00"), QStringLiteral("叁佰叁拾伍元整")})
            QVERIFY2(pages.first().holds(testing::comparable(text)), qPrintable(text + QStringLiteral(" / ") + pages.first().text));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM 生产明细账 WHERE 是否开单 = 1")).toInt(), 2);
    }
};

QTEST_MAIN(TestVoucherPaper)
#include "tst_voucherpaper.moc"
