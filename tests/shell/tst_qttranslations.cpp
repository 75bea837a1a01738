// Qt's own dialogs speak Chinese once the program's start-up has loaded Qt's
// translations (engine-independent: no database): the standard buttons of
// every dialog, the print dialog, the page set-up and the file dialog.
#include <QtTest>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "shell/Startup.h"

namespace {

// A caption without its mnemonic: "属性(&R)" is 属性, "&Cancel" is Cancel.
QString plain(QString text)
{
    static const QRegularExpression mnemonic(QStringLiteral("\\(&\\w\\)|&"));
    return text.remove(mnemonic);
}

// The texts of a dialog's buttons and labels.
QStringList textsOf(QWidget* dialog)
{
    QStringList texts;
    for (auto* b : dialog->findChildren<QAbstractButton*>())
        texts << plain(b->text());
    for (auto* l : dialog->findChildren<QLabel*>())
        texts << plain(l->text());
    return texts;
}

}  // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(cc::installQtTranslations()); }

    void standardButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok") << int(QDialogButtonBox::Ok) << QStringLiteral("确定");
        QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
        QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("是");
        QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("否");
        QTest::newRow("close") << int(QDialogButtonBox::Close) << QStringLiteral("关闭");
    }
    void standardButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QDialogButtonBox box{QDialogButtonBox::StandardButtons(button)};
        QCOMPARE(plain(box.button(QDialogButtonBox::StandardButton(button))->text()), text);
    }

    // What the print dialog showed in English: its buttons and its file choice.
    void printDialog()
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.show();
        const QStringList texts = textsOf(&dialog);
        for (const QString& english : {QStringLiteral("Print to File (PDF)"), QStringLiteral("Properties"),
                                       QStringLiteral("Options >>"), QStringLiteral("Cancel"), QStringLiteral("Print")})
            QVERIFY2(!texts.contains(english), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("取消")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("属性")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    void pageSetupDialog()
    {
        QPrinter printer(QPrinter::HighResolution);
        QPageSetupDialog dialog(&printer);
        dialog.show();
        const QStringList texts = textsOf(&dialog);
        QVERIFY2(!texts.contains(QStringLiteral("Cancel")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("取消")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // The open-file dialog of "选择图片[&F]".
    void fileDialog()
    {
        QFileDialog dialog(nullptr, QStringLiteral("选择图片"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        const QStringList texts = textsOf(&dialog);
        for (const QString& english : {QStringLiteral("Look in:"), QStringLiteral("File name:"),
                                       QStringLiteral("Files of type:"), QStringLiteral("Cancel")})
            QVERIFY2(!texts.contains(english), qPrintable(texts.join(QLatin1Char('|'))));
        for (const QString& chinese : {QStringLiteral("查找范围："), QStringLiteral("文件名称："), QStringLiteral("文件类型：")})
            QVERIFY2(texts.contains(chinese), qPrintable(texts.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
