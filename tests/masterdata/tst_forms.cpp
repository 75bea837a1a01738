// The forms of the master data windows as a user meets them: no list shows
// the row identity, a form larger than its window keeps every control within
// reach of its scroll bars, and the packaging row dialog opens over the
// packaging window.
//
// engine-independent: the windows need a database to open, but how their
// forms are laid out does not depend on the engine (runs on SQLite).
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>

#include "datacontrols/DataGrid.h"
#include "masterdata/FrmCg.h"
#include "masterdata/FrmFindGys.h"
#include "masterdata/FrmFindKh.h"
#include "masterdata/FrmFindhh.h"
#include "masterdata/FrmGys.h"
#include "masterdata/FrmHh.h"
#include "masterdata/FrmInsert.h"
#include "masterdata/FrmKH.h"
#include "masterdata/FrmRevise.h"
#include "masterdata/FrmSskc.h"
#include "masterdata/FrmZxdj.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;

namespace {
using Opener = std::function<QWidget*(const TestHome& home, const Session& session)>;

// One row in every table the windows list, so that each grid has columns.
void fill(const Db& db)
{
    const QVariant product = db.insert(QStringLiteral("pet"), {{QStringLiteral("编号"), QStringLiteral("HX-2008")},
                                                               {QStringLiteral("类别"), QStringLiteral("其他")}});
    Q_UNUSED(product);
    db.insert(QStringLiteral("包装明细"), {{QStringLiteral("货号"), QStringLiteral("HX-2008")}, {QStringLiteral("包装率"), 24}});
    db.insert(QStringLiteral("采购单"), {{QStringLiteral("单号"), QStringLiteral("CG26000001")},
                                       {QStringLiteral("货号"), QStringLiteral("HX-2008")}});
    db.insert(QStringLiteral("库存表"), {{QStringLiteral("代号"), QStringLiteral("A1")}, {QStringLiteral("现存数量"), 5}});
    db.insert(QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QStringLiteral("Kh0001")},
                                      {QStringLiteral("公司名称"), QStringLiteral("宁波海星进出口贸易有限公司")}});
    db.insert(QStringLiteral("供应商"), {{QStringLiteral("供应商编号"), QStringLiteral("GS0001")},
                                       {QStringLiteral("供应商名称"), QStringLiteral("义乌市金华五金制品有限公司")}});
}

const QList<std::pair<const char*, Opener>>& windowsToOpen()
{
    static const QList<std::pair<const char*, Opener>> list = {
        {"FrmInsert", [](const TestHome&, const Session& s) -> QWidget* { return new FrmInsert(s); }},
        {"FrmHh", [](const TestHome&, const Session& s) -> QWidget* { return new FrmHh(s); }},
        {"FrmZxdj", [](const TestHome&, const Session& s) -> QWidget* { return new FrmZxdj(s); }},
        {"FrmSskc", [](const TestHome&, const Session& s) -> QWidget* { return new FrmSskc(s); }},
        {"FrmKH", [](const TestHome&, const Session& s) -> QWidget* { return new FrmKH(s); }},
        {"FrmGys", [](const TestHome&, const Session& s) -> QWidget* { return new FrmGys(s); }},
        {"FrmFindKh", [](const TestHome&, const Session& s) -> QWidget* { return new FrmFindKh(s); }},
        {"FrmFindGys", [](const TestHome&, const Session& s) -> QWidget* { return new FrmFindGys(s); }},
        {"FrmCg", [](const TestHome&, const Session& s) -> QWidget* { return new FrmCg(s); }},
        {"FrmFindhh",
         [](const TestHome& home, const Session&) -> QWidget* {
             return FrmFindhh::showFor(nullptr, QString(), false, home.db());
         }},
        {"FrmRevise",
         [](const TestHome& home, const Session&) -> QWidget* {
             const QVariant id = home.db().scalar(QStringLiteral("SELECT id FROM pet"));
             return FrmRevise::showFor(nullptr, home.db(), id, QStringLiteral("HX-2008"), {});
         }},
    };
    return list;
}

// The window of the list, shown over tables holding a row each.
QPointer<QWidget> openFilled(const TestHome& home, int index)
{
    fill(home.db());
    QPointer<QWidget> w = windowsToOpen()[index].second(home, home.session());
    if (w)
        w->show();
    return w;
}

void addWindows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < windowsToOpen().size(); ++i)
        QTest::newRow(windowsToOpen()[i].first) << i;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The controls a user types into or presses.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                             qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w);
        // The parts of a compound control (a combo box's line) count with it.
        if (control && !w->isHidden() && !qobject_cast<QComboBox*>(w->parentWidget()) && !w->isWindow() &&
            w->window() == window)
            out << w;
    }
    return out;
}
}  // namespace

class TestForms : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { testing::closeAllWindows(); }

    // No grid of the window shows the row identity.
    void noRowIdentityShown_data() { addWindows(); }
    void noRowIdentityShown()
    {
        QFETCH(int, index);
        TestHome home;
        QPointer<QWidget> w = openFilled(home, index);
        QVERIFY(w);
        settle();
        for (DataGrid* grid : w->findChildren<DataGrid*>()) {
            QVERIFY(grid->model());
            QVERIFY(grid->model()->columnCount() > 0);
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
                QVERIFY2(grid->isColumnHidden(c) || heading.compare(QStringLiteral("id"), Qt::CaseInsensitive) != 0,
                         qPrintable(grid->objectName()));
            }
        }
    }

    // Made far smaller than its form (a large screen scale on a small
    // screen), the window scrolls: every box and button can be brought into
    // view and then stands inside the window.
    void everyControlWithinReach_data() { addWindows(); }
    void everyControlWithinReach()
    {
        QFETCH(int, index);
        TestHome home;
        QPointer<QWidget> w = openFilled(home, index);
        QVERIFY(w);
        w->resize(260, 180);
        settle();
        const QList<QWidget*> controls = controlsOf(w);
        QVERIFY(!controls.isEmpty());
        for (QWidget* c : controls) {
            for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(p); scroll && scroll->widget())
                    scroll->ensureWidgetVisible(c, 0, 0);
            settle();
            // A box wider or higher than the window shows a part of it.
            const QPoint topLeft = c->mapTo(w, QPoint(0, 0));
            const QRect seen = w->rect() & QRect(topLeft, c->size());
            QVERIFY2(seen.width() >= qMin(c->width(), 16) && seen.height() >= qMin(c->height(), 16),
                     qPrintable(QStringLiteral("%1 at %2,%3 of %4x%5")
                                    .arg(c->objectName())
                                    .arg(topLeft.x())
                                    .arg(topLeft.y())
                                    .arg(w->width())
                                    .arg(w->height())));
        }
    }

    // The row dialog stands centred over the packaging window that opens it.
    void packingDialogOpensOverItsWindow()
    {
        TestHome home;
        fill(home.db());
        FrmHh packing(home.session());
        packing.setGeometry(40, 30, 700, 520);  // on the test screen, with room around the dialog
        packing.show();
        settle();
        QPointer<FrmFindhh> dialog = FrmFindhh::showFor(&packing, QString(), false, home.db());
        QVERIFY(dialog);
        settle();
        const QPoint off = dialog->frameGeometry().center() - packing.frameGeometry().center();
        QVERIFY2(off.manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2 off centre").arg(off.x()).arg(off.y())));
        dialog->close();
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
