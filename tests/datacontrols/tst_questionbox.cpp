// The question before a step that cannot be undone, as the user meets it: a
// real box (not scripted) whose default button is No, so that Enter or Esc
// never says Yes by accident.
// engine-independent
#include <QtTest>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "datacontrols/MessageBox.h"

using namespace cc;

class TestQuestionBox : public QObject {
    Q_OBJECT
private slots:
    void noIsTheDefault_data()
    {
        QTest::addColumn<int>("key");  // 0: the Yes button clicked
        QTest::addColumn<bool>("yes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
        QTest::newRow("Yes clicked") << 0 << true;
    }
    void noIsTheDefault()
    {
        QFETCH(int, key);
        QFETCH(bool, yes);
        QVERIFY(!msg::script::enabled());
        QString defaultButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (key)
                QTest::keyClick(box, Qt::Key(key));
            else
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("是(&Y)"))
                        b->click();
        });
        QCOMPARE(msg::askDefaultNo(nullptr, QStringLiteral("确定要恢复吗？")), yes);
        QCOMPARE(defaultButton, QStringLiteral("否(&N)"));
    }
};

QTEST_MAIN(TestQuestionBox)
#include "tst_questionbox.moc"
