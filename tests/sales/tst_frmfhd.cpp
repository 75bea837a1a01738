// The delivery note dialog: begin, the checks before a store, and an amount
// that is not wholly a number refused.
#include <QtTest>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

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
        auto* w = new FrmFhd;
        w->show();
        w->DT1->setDate(QDate(2013, 3, 5));
        w->CmdAdd->click();
        QCOMPARE(w->CmdAdd->text(), QStringLiteral("保  存"));
        w->TxtLtd->setText(QStringLiteral("甲公司"));
        w->TxtJe->setText(amount);
        script::clear();
        w->CmdAdd->click();
        QCOMPARE(script::texts(), messages);
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT COUNT(*) FROM 发货单 WHERE 月份 = ? AND 总金额 = 1234.5"),
                                  {QStringLiteral("2013年3月")}).toInt(), stored);
    }
};

QTEST_MAIN(TestFrmFhd)
#include "tst_frmfhd.moc"
