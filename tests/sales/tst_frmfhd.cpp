// The delivery note dialog: begin, the checks before a store, and an amount
// that is not wholly a number refused.
#include <QtTest>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "sales/FrmFhd.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

class TestFrmFhd : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { testing::closeAllWindows(); }

    void amounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("stored");
        QTest::newRow("number") << "1234.5" << QStringList{} << 1;
        QTest::newRow("grouped") << "1,234.5" << QStringList{"总金额必须为数字！"} << 0;
        QTest::newRow("empty") << "" << QStringList{"尚未输入总金额！"} << 0;
    }
    void amounts()
    {
        QFETCH(QString, amount);
        QFETCH(QStringList, messages);
        QFETCH(int, stored);
        TestHome home;
        auto* w = new FrmFhd(home.session());
        w->show();
        w->DT1->setDate(QDate(2013, 3, 5));
        w->CmdAdd->click();
        QCOMPARE(w->CmdAdd->text(), QStringLiteral("保  存"));
        w->TxtLtd->setPlainText(QStringLiteral("甲公司"));
        w->TxtJe->setText(amount);
        script::clear();
        w->CmdAdd->click();
        QCOMPARE(script::texts(), messages);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 发货单 WHERE 月份 = ? AND 总金额 = 1234.5"),
                                  {QStringLiteral("2013年3月")}).toInt(), stored);
    }

    // The customer list shows the customer number and company name; the row
    // identity it reads stays out of sight.
    void customerListShowsNumberAndName()
    {
        TestHome home;
        home.db().insert(QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QStringLiteral("Kh0001")},
                                                  {QStringLiteral("公司名称"), QStringLiteral("宁波海星贸易有限公司")}});
        auto* w = new FrmFhd(home.session());
        w->show();
        auto* list = w->findChild<DataGrid*>(QStringLiteral("DataGrid1"));
        QCOMPARE(list->shownColumns(), (QStringList{QStringLiteral("客户编号"), QStringLiteral("公司名称")}));
        QCOMPARE(list->model()->columnCount(), 2);
    }

    // A purchaser's name may run over several lines; it is stored as typed.
    void purchaserOfSeveralLines()
    {
        TestHome home;
        auto* w = new FrmFhd(home.session());
        w->show();
        w->CmdAdd->click();
        const QString name = QStringLiteral("宁波海星贸易\n有限公司");
        w->TxtLtd->setPlainText(name);
        w->TxtJe->setText(QStringLiteral("100"));
        w->CmdAdd->click();
        QCOMPARE(script::texts(), QStringList{});
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 采购单位 FROM 发货单")).toString(), name);
    }

    // Whenever the dialog becomes the active window again it stands in the
    // middle of the screen, wherever it was moved meanwhile.
    void centresOnEachActivation()
    {
        TestHome home;
        auto* w = new FrmFhd(home.session());
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QRect screen = w->screen()->availableGeometry();
        // The window with its frame stands in the middle.
        const QPoint centred = screen.center() - QPoint(w->frameGeometry().width() / 2, w->frameGeometry().height() / 2);
        QCOMPARE(w->pos(), centred);
        auto* other = new QWidget;
        other->setAttribute(Qt::WA_DeleteOnClose);
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        w->move(screen.topLeft());
        QCOMPARE(w->pos(), screen.topLeft());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->pos(), centred);
    }
};

QTEST_MAIN(TestFrmFhd)
#include "tst_frmfhd.moc"
