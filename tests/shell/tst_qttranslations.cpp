// Qt's own dialogs speak Chinese once the program's start-up has loaded Qt's
// translations (engine-independent: no database): the standard buttons of
// every dialog, the print dialog, the page set-up and the file dialog. With
// the program's own locale, Qt's calendars and file lists are Chinese too,
// in every locale the system may give (LANG unset, C.UTF-8, zh_CN.UTF-8).
#include <QtTest>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileSystemModel>
#include <QTreeView>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "shell/Startup.h"

namespace {

// English words of Qt's calendars and file lists: months, weekdays, sizes, file types.
const QStringList EnglishWords{
    QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"), QStringLiteral("April"),
    QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
    QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December"), QStringLiteral("Jan"),
    QStringLiteral("Dec"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
    QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun"),
    QStringLiteral("bytes"), QStringLiteral("KB"), QStringLiteral("KiB"), QStringLiteral("application"),
    QStringLiteral("File"), QStringLiteral("AM"), QStringLiteral("PM")};

// The English words a text holds, as whole words.
QStringList englishIn(const QString& text)
{
    QStringList found;
    for (const QString& word : EnglishWords)
        if (text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word))))
            found << word;
    return found;
}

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

    // A date box's calendar: its month, its year and the weekdays over its days.
    void dateBoxCalendar()
    {
        QDateEdit box(QDate(2026, 12, 18));
        box.setCalendarPopup(true);
        box.show();
        QCalendarWidget* calendar = box.calendarWidget();
        QVERIFY(calendar);
        calendar->show();
        QStringList texts;
        for (auto* b : calendar->findChildren<QAbstractButton*>())
            texts << b->text();
        QAbstractItemModel* days = calendar->findChild<QTableView*>()->model();
        for (int r = 0; r < days->rowCount(); ++r)
            for (int c = 0; c < days->columnCount(); ++c)
                texts << days->index(r, c).data().toString();
        for (int c = 0; c < days->columnCount(); ++c)
            texts << days->headerData(c, Qt::Horizontal).toString();
        const QString all = texts.join(QLatin1Char('|'));
        QVERIFY2(englishIn(all).isEmpty(), qPrintable(englishIn(all).join(QLatin1Char(',')) + QStringLiteral(": ") + all));
        QVERIFY2(all.contains(QStringLiteral("十二月")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("周一")) || all.contains(QStringLiteral("一")), qPrintable(all));
        QVERIFY2(box.text().contains(QStringLiteral("2026")), qPrintable(box.text()));
        QVERIFY2(englishIn(box.text()).isEmpty(), qPrintable(box.text()));
    }

    // The open-file dialog's list: a file's size, type and date.
    void fileDialogList()
    {
        QTemporaryDir dir;
        QFile log(dir.filePath(QStringLiteral("程序.log")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(75, 'x'));
        log.close();
        QFileDialog dialog(nullptr, QStringLiteral("打开"), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        QModelIndex file;
        QTRY_VERIFY((file = model->index(log.fileName())).isValid() && !model->data(file.siblingAtColumn(1)).toString().isEmpty());
        QStringList texts;
        for (int c = 0; c < model->columnCount(file.parent()); ++c) {
            texts << model->data(file.siblingAtColumn(c)).toString();
            texts << model->headerData(c, Qt::Horizontal).toString();
        }
        const QString all = texts.join(QLatin1Char('|'));
        QVERIFY2(englishIn(all).isEmpty(), qPrintable(englishIn(all).join(QLatin1Char(',')) + QStringLiteral(": ") + all));
        QVERIFY2(all.contains(QStringLiteral("75 字节")), qPrintable(all));
    }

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

// The program's start: its locale before the application object.
int main(int argc, char* argv[])
{
    cc::installProgramLocale();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestQtTranslations test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qttranslations.moc"
