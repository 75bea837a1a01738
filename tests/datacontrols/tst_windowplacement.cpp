// Where the shared layer puts windows: a window opened by another stands
// centred over it and within the screen, a window larger than its screen or
// workspace is made to fit it, and a form laid out in a scroll page keeps
// every control within reach of the scroll bars (engine-independent: no
// database).
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "datacontrols/Ui.h"

using namespace cc;

namespace {
// A form as uic makes it: setupUi names the form and lays out its controls.
struct TallForm {
    QPushButton* last = nullptr;
    QLineEdit* lastBox = nullptr;
    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("FrmTall"));
        form->setWindowTitle(QStringLiteral("长表"));
        auto* column = new QVBoxLayout(form);
        for (int i = 0; i < 80; ++i)
            column->addWidget(lastBox = new QLineEdit(form));
        last = new QPushButton(QStringLiteral("保存"), form);
        last->setObjectName(QStringLiteral("CmdSave"));
        column->addWidget(last);
    }
};
}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    // 修改明细 and every window shown through showModal: over its parent.
    void modalWindowStandsOverItsParent()
    {
        QWidget parent;
        parent.setGeometry(500, 300, 600, 400);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        auto* editor = new QWidget(&parent, Qt::Window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->resize(200, 100);
        ui::showModal(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        const QPoint offset = editor->frameGeometry().center() - parent.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        editor->close();
    }

    // A parent near the screen's edge: the window stays on the screen.
    void centredWindowStaysOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget parent;
        parent.setGeometry(screen.right() - 150, screen.bottom() - 100, 140, 90);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QWidget window(&parent, Qt::Window);
        window.resize(400, 300);
        ui::centre(&window);
        QVERIFY(screen.contains(window.frameGeometry()));
    }

    // A tall form in a scroll page: the window fits the screen, the last
    // box is reached by scrolling, the button at the form's foot stands in
    // view below the scrolled boxes, and the window has the form's name.
    void scrollableFormFitsAndScrolls()
    {
        QWidget window;
        TallForm form;
        ui::scrollable(&window, form);
        QCOMPARE(window.objectName(), QStringLiteral("FrmTall"));
        QCOMPARE(window.windowTitle(), QStringLiteral("长表"));
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("CmdSave")), form.last);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(window.sizeHint().height() > screen.height());
        ui::fitToRoom(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.height() <= screen.height());
        auto* area = window.findChild<QScrollArea*>();
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        area->ensureWidgetVisible(form.lastBox);
        const QRect seen(form.lastBox->mapTo(area->viewport(), QPoint(0, 0)), form.lastBox->size());
        QVERIFY(area->viewport()->rect().contains(seen));
        QVERIFY(!area->isAncestorOf(form.last));
        QVERIFY(window.rect().contains(QRect(form.last->mapTo(&window, QPoint(0, 0)), form.last->size())));
        QVERIFY(form.last->isVisible());
    }

    // A child window larger than the workspace is made to fit inside it.
    void childWindowFitsTheWorkspace()
    {
        QMdiArea area;
        area.resize(500, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto* w = new QWidget;
        w->resize(900, 700);
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->move(50, 50);
        sub->show();
        ui::fitToRoom(w);
        QVERIFY(area.viewport()->rect().contains(sub->geometry()));
    }
};

// A screen of 1280x720, as 1920x1080 at 150 % leaves.
int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 720,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowPlacement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplacement.moc"
