// Company rules: a rule stored as rich text, an older RTF rule shown as its
// plain text, changes never stored unasked, and the printed rule with the
// firm's texts from Setup.ini.
#include <QtTest>

#include <QPushButton>
#include <QTextEdit>

#include "reports/FrmRpt.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "reports/ReportLayout.h"
#include "masterdata/FrmLtdZd.h"
#include "masterdata/RuleText.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
// Returns what insert gives back; changedRuleIsNotStoredUnasked binds it as 编号 to read this same
// row again after the move.
QVariant addRule(const Db& db, const QString& text) { return db.insert(QStringLiteral("制度"), {{QStringLiteral("制度"), text}}); }
// Finds the box by its object name, so RB1 has to stay the name set in the window.
QTextEdit* rb1(QWidget* w) { return w->findChild<QTextEdit*>(QStringLiteral("RB1")); }
}  // namespace

// The tests drive the window through its buttons and record source, then compare what RB1 shows
// with what the table 制度 holds. Rules are compared as plain text after a pass through
// QTextDocument, because the stored HTML carries markup the tests do not fix.
class TestFrmLtdZd : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, also when a failed check has returned
    // early, so a window made with plain new does not reach into the next case.
    void cleanup() { testing::closeAllWindows(); }

    void rtfShowsAsPlainText_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("plain");
        // The blank after \fs20 and after \par only ends the control word and is not text, \par
        // becomes one line break, and the font name in the \fonttbl group must not show.
        QTest::newRow("ascii") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Be on time.\\par Thanks}"
                               << "Be on time.\nThanks";
        // Two \' bytes make one character, so the four bytes give two characters. The closing \par
        // leaves no line break at the end.
        QTest::newRow("code page 936") << "{\\rtf1\\ansi\\ansicpg936 \\'d7\\'bc\\'ca\\'b1\\par}" << "准时";
        QTest::newRow("unicode") << "{\\rtf1{\\*\\generator Msftedit;}\\uc1\\u20934?\\u26102?}" << "准时";
        QTest::newRow("escaped braces") << "{\\rtf1 a\\{b\\}c\\\\d}" << "a{b}c\\d";
    }
    void rtfShowsAsPlainText()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, plain);
        QVERIFY(masterdata::isRtf(rtf));
        QCOMPARE(masterdata::rtfToPlainText(rtf), plain);
    }

    void ruleIsStoredAsRichTextAndShownAgain()
    {
        TestHome home;
        // This rule names no \ansicpg, unlike the data row above, yet its bytes still have to be
        // read as Chinese.
        addRule(home.db(), QStringLiteral("{\\rtf1\\ansi \\'d7\\'bc\\'ca\\'b1\\par}"));
        auto* w = new FrmLtdZd(home.session());
        w->show();
        QCOMPARE(rb1(w)->toPlainText(), QStringLiteral("准时"));
        QVERIFY(rb1(w)->isReadOnly());
        auto* add = w->findChild<QPushButton*>(QStringLiteral("CmdADD"));
        QVERIFY(!w->isEditing());
        // The one button does both steps: the first click begins the addition, unlocks RB1 and
        // turns the caption to 保  存, the second click stores the text and locks RB1 again.
        add->click();
        QCOMPARE(add->text(), QStringLiteral("保  存"));
        QVERIFY(w->isEditing());
        QVERIFY(!rb1(w)->isReadOnly());
        // Only 上班 is bold, which gives the test a format to look for once the rule has been stored
        // and loaded again.
        rb1(w)->setHtml(QStringLiteral("<b>上班</b>不迟到"));
        add->click();
        QCOMPARE(add->text(), QStringLiteral("添  加"));
        QVERIFY(!w->isEditing());
        QVERIFY(rb1(w)->isReadOnly());
        // The highest 编号 comes first, so this reads the added rule and not the RTF rule inserted
        // at the start.
        const QString stored = home.db().scalar(QStringLiteral("SELECT 制度 FROM 制度 ORDER BY 编号 DESC")).toString();
        QVERIFY(Qt::mightBeRichText(stored));
        QTextDocument doc;
        doc.setHtml(stored);
        QCOMPARE(doc.toPlainText(), QStringLiteral("上班不迟到"));
        // Going to the first rule and back makes RB1 show another text in between, so the bold
        // found below comes from the stored rule and not from what was typed.
        QVERIFY(w->source()->moveFirst());
        QVERIFY(w->source()->moveLast());
        QVERIFY(rb1(w)->toHtml().contains(QStringLiteral("font-weight")));
        // The rule was stored by the button before the moves, so there was nothing left to ask
        // about.
        QVERIFY(msg::script::texts().isEmpty());
    }

    void changedRuleIsNotStoredUnasked_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes stores") << true;
        QTest::newRow("no drops") << false;
    }
    void changedRuleIsNotStoredUnasked()
    {
        QFETCH(bool, yes);
        TestHome home;
        const QVariant first = addRule(home.db(), QStringLiteral("一"));
        addRule(home.db(), QStringLiteral("二"));
        auto* w = new FrmLtdZd(home.session());
        w->show();
        w->findChild<QPushButton*>(QStringLiteral("CmdEdit"))->click();
        rb1(w)->setPlainText(QStringLiteral("一改"));
        // The answer has to be queued before moveNext, because the question comes up while the
        // move is running.
        msg::script::answer(yes ? msg::Answer::Yes : msg::Answer::No);
        QVERIFY(w->source()->moveNext());
        QCOMPARE(msg::script::texts(), QStringList{QStringLiteral("离开前要对所修改的项目进行保存吗？")});
        QTextDocument doc;
        // With No the column still holds the plain 一, with Yes it holds what the window stored.
        // ruleHtml takes either form, so one comparison serves both rows.
        doc.setHtml(masterdata::ruleHtml(
            home.db().scalar(QStringLiteral("SELECT 制度 FROM 制度 WHERE 编号 = ?"), {first}).toString()));
        QCOMPARE(doc.toPlainText(), yes ? QStringLiteral("一改") : QStringLiteral("一"));
        // Either answer lets the move go on; it decides only about storing.
        QCOMPARE(rb1(w)->toPlainText(), QStringLiteral("二"));
    }

    void printShowsTheShownRuleUnderTheFirmsTexts()
    {
        TestHome home;
        // Written before the window is built, so the firm's texts are in place whenever they are
        // read.
        home.writeSetupIni({QStringLiteral("CompanyName=澄川宠物用品有限公司"), QStringLiteral("CompanyTel=0571-8888"),
                            QStringLiteral("CompanyEmail=sales@example.com")});
        addRule(home.db(), QStringLiteral("第一条规则"));
        // One rule is plain and one is HTML. 规则 is bold here, yet the page must show 第二条规则 as one
        // run without tags.
        addRule(home.db(), QStringLiteral("<p>第二条<b>规则</b></p>"));
        auto* w = new FrmLtdZd(home.session());
        w->show();
        // Makes the second rule the shown one, so the last check, that 第一条规则 is absent, proves
        // that the print takes the current rule and not the whole table.
        QVERIFY(w->source()->moveLast());
        w->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
        // On failure the messages that appeared are printed, joined by a bar, so the reason shows
        // in the test log.
        QVERIFY2(msg::script::texts().isEmpty(), qPrintable(msg::script::texts().join(QLatin1Char('|'))));
        auto* preview = testing::openWindow<FrmRpt>();
        QVERIFY(preview);
        const QString page = preview->document().pageTexts().join(QLatin1Char('\n'));
        QVERIFY(page.contains(QStringLiteral("澄川宠物用品有限公司")));
        QVERIFY(page.contains(QStringLiteral("0571-8888")));
        QVERIFY(page.contains(QStringLiteral("sales@example.com")));
        QVERIFY(page.contains(QStringLiteral("公司内部规章制度")));
        QVERIFY(page.contains(QStringLiteral("第二条规则")));
        QVERIFY(!page.contains(QStringLiteral("第一条规则")));
    }
};

// Supplies main with the application object the widgets need. The class is declared in a .cpp, so
// its moc output has to be included after it.
QTEST_MAIN(TestFrmLtdZd)
#include "tst_frmltdzd.moc"
