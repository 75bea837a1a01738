// Enter and Esc in a dialog shown by the shared layer (engine-independent:
// no database): Enter presses the default button, Esc the cancel button (or
// closes a dialog without one), a button with the focus answers Enter
// itself, a box of several lines keeps Enter for its new line, and a box
// that acts on Enter of its own keeps it.
#include <QtTest>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "datacontrols/Ui.h"

using namespace cc;

namespace {
// A dialog with a box, a box of several lines, 确定 (default) and 取消 (cancel).
struct Dialog {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QPlainTextEdit* note = new QPlainTextEdit(&window);
    QPushButton* ok = new QPushButton(QStringLiteral("确定"), &window);
    QPushButton* cancel = new QPushButton(QStringLiteral("取消"), &window);
    int oks = 0, cancels = 0;

    explicit Dialog(bool withCancel = true)
    {
        auto* column = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(note), static_cast<QWidget*>(ok),
                           static_cast<QWidget*>(cancel)})
            column->addWidget(w);
        ok->setDefault(true);
        if (withCancel)
            cancel->setProperty("cancel", true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancels; });
        ui::showModal(&window);
    }
    // A key pressed in a control with the focus (an offscreen window gets
    // none: the key goes where the user's would).
    void press(QWidget* in, Qt::Key key)
    {
        in->setFocus();
        QTest::keyClick(in, key);
    }
};
}  // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT
private slots:
    void enterPressesTheDefaultButton()
    {
        Dialog d;
        d.press(d.box, Qt::Key_Return);
        QCOMPARE(d.oks, 1);
        d.press(d.box, Qt::Key_Enter);
        QCOMPARE(d.oks, 2);
        QCOMPARE(d.cancels, 0);
    }

    void escPressesTheCancelButton()
    {
        Dialog d;
        d.press(d.box, Qt::Key_Escape);
        QCOMPARE(d.cancels, 1);
        QCOMPARE(d.oks, 0);
    }

    void escClosesADialogWithoutCancelButton()
    {
        Dialog d(false);
        d.press(d.box, Qt::Key_Escape);
        QVERIFY(!d.window.isVisible());
        QCOMPARE(d.cancels, 0);
    }

    void theFocusedButtonAnswersEnter()
    {
        Dialog d;
        d.press(d.cancel, Qt::Key_Return);
        QCOMPARE(d.cancels, 1);
        QCOMPARE(d.oks, 0);
    }

    void aBoxOfSeveralLinesKeepsEnter()
    {
        Dialog d;
        d.press(d.note, Qt::Key_Return);
        QCOMPARE(d.oks, 0);
        QCOMPARE(d.note->blockCount(), 2);
    }

    void aBoxWithItsOwnEnterKeepsIt()
    {
        Dialog d;
        int searches = 0;
        QObject::connect(d.box, &QLineEdit::returnPressed, [&searches] { ++searches; });
        d.press(d.box, Qt::Key_Return);
        QCOMPARE(searches, 1);
        QCOMPARE(d.oks, 0);
    }
};

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
