// A program folder of its own, as a new user starts on it (engine-independent:
// the embedded database of the folder): an empty folder gets the shipped
// layouts and pictures at start, goes through the first start (settings,
// login), prints the customer list to a PDF that reads back, and makes a
// backup in a Backup folder made for it. A layout edited there survives the
// next start; a folder that cannot be made is named.
#include <QtTest>

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>

#include "administration/FrmBack.h"
#include "all/Windows.h"
#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "core/SharedState.h"
#include "datacontrols/MessageBox.h"
#include "masterdata/FrmFindKh.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "shell/FrmSysIni.h"
#include "shell/MainFrm.h"
#include "shell/Startup.h"
#include "shell/WindowRegistry.h"
#include "shell/frmLogin.h"
#include "support/PdfText.h"
#include "support/TestWindows.h"

using namespace cc;
using testing::TestHome;
namespace script = cc::msg::script;

namespace {


QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Every page's text of a PDF file, in the form printed text is compared in.
QString pdfText(const QString& file)
{
    QString text;
    for (const testing::PdfPage& page : testing::readPdf(file))
        text += testing::comparable(page.text);
    return text;
}

// Prints go to this PDF file.
struct PdfPrints {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("printed.pdf"));
    PdfPrints()
    {
        report::setPrintTarget([this](const report::Document& doc, QWidget*) { return report::printToPdf(doc, file); });
    }
    ~PdfPrints() { report::setPrintTarget({}); }
};

// The customer search prints what it lists; the preview's "打印" sends it.
QString printCustomers(PdfPrints& prints)
{
    auto* search = qobject_cast<FrmFindKh*>(windows().open(QStringLiteral("FrmFindKh")));
    if (!search)
        return {};
    testing::child<QPushButton>(search, "CmdPrint")->click();
    FrmRpt* preview = testing::openWindow<FrmRpt>();
    if (!preview)
        return {};
    testing::child<QPushButton>(preview, "CmdPrint")->click();
    search->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return pdfText(prints.file);
}

// The administrator logs in through the login window.
void logIn()
{
    QTRY_VERIFY(testing::openWindow<frmLogin>());
    frmLogin* login = testing::openWindow<frmLogin>();
    testing::child<QComboBox>(login, "DCName")->setEditText(QStringLiteral("admin"));
    testing::child<QLineEdit>(login, "Password")->setText(testing::AdminPassword);
    testing::child<QPushButton>(login, "CmdOk")->click();
    QVERIFY(MainFrm::instance());
}

}  // namespace

class TestProgramFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerAllWindows();
        // What the program ships: every layout and picture of its folder.
        const QStringList shipped = shippedFiles();
        QVERIFY(shipped.contains(QStringLiteral("CReport/客户资料.rpt")));
        QVERIFY(shipped.contains(QStringLiteral("ico/sw.jpg")));
        QVERIFY(shipped.filter(QRegularExpression(QStringLiteral("^CReport/.+\\.rpt$"))).size() >= 11);
        QCOMPARE(shipped.filter(QRegularExpression(QStringLiteral("^ico/"))).size(), 4);
    }

    void emptyFolderWorksLikeTheBuildsOwn()
    {
        TestHome home(false);
        QVERIFY(QDir(home.dir()).isEmpty());

        // First start: the folder is laid out, the settings are asked for.
        Main();
        for (const QString& f : shippedFiles()) {
            QFile copy(home.path(f));
            QFile source(QStringLiteral(":/shipped/") + f);
            QVERIFY2(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly), qPrintable(f));
            QCOMPARE(copy.readAll(), source.readAll());
            QVERIFY2(copy.permissions() & QFileDevice::WriteOwner, qPrintable(f));  // the user may edit it
        }
        QCOMPARE(QDir(home.path(QStringLiteral("CReport"))).entryList(QDir::Files | QDir::Hidden).size(),
                 shippedFiles().filter(QStringLiteral("CReport/")).size());  // no temporary file left
        QCOMPARE(script::texts(), QStringList{QStringLiteral("未设置数据库连接或设置有误，请重新设置！")});
        script::clear();
        auto* settings = testing::openWindow<FrmSysIni>();
        QVERIFY(settings);
        testing::child<QLineEdit>(settings, "TxtServer")->setText(QStringLiteral("sqlite"));
        testing::child<QLineEdit>(settings, "TxtDataBase")->setText(QStringLiteral("pet_data"));
        script::answer(msg::Answer::Yes);  // make the new embedded database
        QVERIFY(testing::programGoesOnAfter([settings] { testing::child<QPushButton>(settings, "LblSet")->click(); }));
        QCOMPARE(script::texts().last(), QStringLiteral("设置成功,按确定键启动系统!"));
        logIn();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFileInfo::exists(home.path(QStringLiteral("Setup.ini"))));
        QVERIFY(QFileInfo::exists(home.path(QStringLiteral("pet_data.db"))));

        // A print finds its layout in the folder.
        Db::forConnStr(modMain::DbSettings.ConnStr)
            .insert(QStringLiteral("petkh"), {{QStringLiteral("客户编号"), QStringLiteral("Kh0001")},
                                            {QStringLiteral("公司名称"), QStringLiteral("岚峰贸易")}});
        script::clear();
        PdfPrints prints;
        const QString printed = printCustomers(prints);
        QVERIFY2(printed.contains(QStringLiteral("客户资料")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("岚峰贸易")), qPrintable(printed));
        QVERIFY2(script::texts().isEmpty(), qPrintable(script::texts().join('\n')));

        // A backup: the Backup folder is made for it.
        QVERIFY(!QFileInfo::exists(home.path(QStringLiteral("Backup"))));
        auto* backup = qobject_cast<FrmBack*>(windows().open(QStringLiteral("FrmBack")));
        QVERIFY(backup);
        QSignalSpy ended(backup, &FrmBack::backupEnded);
        testing::child<QPushButton>(backup, "mnuDBbackup")->click();
        QVERIFY(ended.count() == 1 || ended.wait(60000));
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(script::texts().first(), QStringLiteral("数据备份成功！"));
        QVERIFY(QFileInfo(home.path(QStringLiteral("Backup/pet_data.BAK"))).size() > 0);

        // The user edits a layout and removes a picture; the next start keeps
        // the edit and brings the picture back.
        testing::closeAllWindows();
        const QString layout = home.path(QStringLiteral("CReport/客户资料.rpt"));
        QByteArray edited = contents(layout);
        edited.replace(QByteArray("title = 客户资料"), QByteArray("title = 本厂客户一览"));
        write(layout, edited);
        QVERIFY(QFile::remove(home.path(QStringLiteral("ico/xw.jpg"))));
        script::clear();
        Main();
        QCOMPARE(contents(layout), edited);
        QCOMPARE(contents(home.path(QStringLiteral("ico/xw.jpg"))), contents(QStringLiteral(":/shipped/ico/xw.jpg")));
        QVERIFY(script::texts().isEmpty());
        logIn();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(printCustomers(prints).contains(QStringLiteral("本厂客户一览")), qPrintable(pdfText(prints.file)));
    }

    // What cannot be laid out is named, folder by folder; the rest is laid out.
    void aFolderThatCannotBeMadeIsNamed()
    {
        TestHome home(false);
        write(home.path(QStringLiteral("CReport")), "not a folder");
        const QString failed = layOutProgramFolder();
        QCOMPARE(failed, QStringLiteral("无法创建文件夹：") + QDir::toNativeSeparators(home.path(QStringLiteral("CReport"))));
        QVERIFY(QFileInfo::exists(home.path(QStringLiteral("ico/sw.jpg"))));
        QCOMPARE(contents(home.path(QStringLiteral("CReport"))), QByteArray("not a folder"));

        // At start the user is told, and the start goes on to the settings.
        Main();
        QCOMPARE(script::texts().value(0), QStringLiteral("程序目录中缺少的报表格式和图片无法放入：\n") + failed);
        QVERIFY(testing::openWindow<FrmSysIni>());
    }
};

QTEST_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
