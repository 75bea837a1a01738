// The delivery note dialog: begin, the checks before a store, and an amount
// that is not wholly a number refused.
#include <QtTest>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QImage>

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
        testing::child<QDateEdit>(w, "DT1")->setDate(QDate(2013, 3, 5));
        testing::child<QPushButton>(w, "CmdAdd")->click();
        QCOMPARE(testing::child<QPushButton>(w, "CmdAdd")->text(), QStringLiteral("保  存"));
        testing::child<QPlainTextEdit>(w, "TxtLtd")->setPlainText(QStringLiteral("甲公司"));
        testing::child<QLineEdit>(w, "TxtJe")->setText(amount);
        script::clear();
        testing::child<QPushButton>(w, "CmdAdd")->click();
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
        int visible = 0;  // the other columns of the result are hidden sections
        for (int c = 0; c < list->model()->columnCount(); ++c)
            visible += list->isColumnHidden(c) ? 0 : 1;
        QCOMPARE(visible, 2);
        // A company name of ten characters shows whole, and the list has
        // room beside the customer number's heading for a name of twenty
        // and the cells' margins.
        const QString name = list->text(0, QStringLiteral("公司名称"));
        const int column = list->columnOf(QStringLiteral("公司名称"));
        QVERIFY(list->fontMetrics().horizontalAdvance(name) < list->columnWidth(column) - 4);
        const QFontMetrics fm = list->fontMetrics();
        QVERIFY(list->viewport()->width() >= fm.horizontalAdvance(QStringLiteral("客户编号")) +
                                                 fm.horizontalAdvance(QString(20 + 2, QChar(0x6D77))));
    }

    // A purchaser's name may run over several lines; it is stored as typed.
    void purchaserOfSeveralLines()
    {
        TestHome home;
        auto* w = new FrmFhd(home.session());
        w->show();
        testing::child<QPushButton>(w, "CmdAdd")->click();
        const QString name = QStringLiteral("宁波海星贸易\n有限公司");
        testing::child<QPlainTextEdit>(w, "TxtLtd")->setPlainText(name);
        testing::child<QLineEdit>(w, "TxtJe")->setText(QStringLiteral("100"));
        testing::child<QPushButton>(w, "CmdAdd")->click();
        QCOMPARE(script::texts(), QStringList{});
        QCOMPARE(home.db().scalar(QStringLiteral("SELECT 采购单位 FROM 发货单")).toString(), name);
    }

    // The purchaser box keeps its border at the screen scales of laptops,
    // locked (as it opens) and open for typing: the box drawn at each scale
    // shows a line along its left, top and bottom edges.
    void purchaserBoxKeepsItsBorder_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("entering");
        for (double scale : {1.0, 1.25, 1.5, 2.0})
            for (bool entering : {false, true})
                QTest::addRow("%g %s", scale, entering ? "open" : "locked") << scale << entering;
    }
    void purchaserBoxKeepsItsBorder()
    {
        QFETCH(double, scale);
        QFETCH(bool, entering);
        TestHome home;
        auto* w = new FrmFhd(home.session());
        w->show();
        if (entering)
            testing::child<QPushButton>(w, "CmdAdd")->click();
        auto* box = testing::child<QPlainTextEdit>(w, "TxtLtd");
        QImage image((QSizeF(box->size()) * scale).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        image.fill(box->palette().color(QPalette::Window));
        box->render(&image);
        const QRgb inside = image.pixel(image.width() / 3, image.height() / 2);
        // A pixel of the edge stands out from the inside within the outer two
        // pixels of the box (at its scale).
        const auto edge = [&](QPoint from, QPoint step) {
            for (int i = 0; i < qCeil(2 * scale); ++i, from += step)
                if (qAbs(qGray(image.pixel(from)) - qGray(inside)) > 24)
                    return true;
            return false;
        };
        const int w2 = image.width() / 3, h2 = image.height() / 2;
        QVERIFY2(edge({0, h2}, {1, 0}), "left");
        QVERIFY2(edge({w2, 0}, {0, 1}), "top");
        QVERIFY2(edge({w2, image.height() - 1}, {0, -1}), "bottom");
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
