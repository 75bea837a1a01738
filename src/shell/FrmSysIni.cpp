#include "shell/FrmSysIni.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "core/Db.h"
#include "core/Ini.h"
#include "datacontrols/MessageBox.h"
#include "core/Secrets.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"

using namespace cc;

FrmSysIni::FrmSysIni() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmSysIni"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("系统初始化设置"));
    setFixedSize(ui::px(5415), ui::px(3495));

    const QFont labelFont = ui::font(QStringLiteral("宋体"), 15, true);
    auto label = [&](const QString& text, int top) {
        auto* l = new QLabel(text, this);
        l->setFont(labelFont);
        l->setAttribute(Qt::WA_TranslucentBackground);
        ui::placeAt(l, 240, top);
        l->adjustSize();
    };
    label(QStringLiteral("服务器名"), 480);
    label(QStringLiteral("用 户 名"), 1080);
    label(QStringLiteral("密    码"), 1680);
    label(QStringLiteral("数据库名"), 2280);

    auto box = [&](const char* name, int top, int height, const QString& tip) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setToolTip(tip);
        ui::place(e, 1920, top, 2775, height);
        return e;
    };
    TxtServer = box("TxtServer", 480, 375, QStringLiteral("SQL Server服务器名"));
    TxtUser = box("TxtUser", 1080, 405, QStringLiteral("服务器用户名"));
    TxtPassword = box("TxtPassword", 1680, 405, QStringLiteral("服务器密码"));
    ui::passwordBox(TxtPassword);
    TxtDataBase = box("TxtDataBase", 2280, 405, QString());
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();

    auto button = [&](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        ui::place(b, left, 3000, 1215, 375);
        return b;
    };
    LblRead = button("LblRead", QStringLiteral("读 取"), 1560);
    LblSet = button("LblSet", QStringLiteral("设 定"), 2760);
    CmdExit = button("CmdExit", QStringLiteral("返回"), 3960);

    connect(LblRead, &QPushButton::clicked, this, &FrmSysIni::readSettings);
    connect(LblSet, &QPushButton::clicked, this, &FrmSysIni::applySettings);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::close);
}

FrmSysIni* FrmSysIni::showSettings()
{
    auto* d = new FrmSysIni();
    ui::centre(d);
    ui::showModal(d);
    return d;
}

void FrmSysIni::readSettings()
{
    const QString ini = setupIniPath();
    const QString server = GetKey(ini, QStringLiteral("Server"), TxtDataBase->text());
    const QString user = GetKey(ini, QStringLiteral("User"), TxtDataBase->text());
    const QString password = secrets::unprotect(GetKey(ini, QStringLiteral("Password"), TxtDataBase->text()));
    const QString database = GetKey(ini, QStringLiteral("DataBaseName"), TxtDataBase->text());
    if (!server.isEmpty()) {
        TxtServer->setText(server);
        TxtUser->setText(user);
        TxtPassword->setText(password);
        TxtDataBase->setText(database);
    } else {
        msg::box(this, QStringLiteral("初始信息没有设置，请填入初始信息"));
        TxtServer->setFocus();
    }
    LblSet->setEnabled(true);
    LblRead->setEnabled(false);
}

void FrmSysIni::applySettings()
{
    if (TxtServer->text().isEmpty()) {
        msg::box(this, QStringLiteral("请填入服务器名称"));
        TxtServer->setFocus();
        return;
    }
    // A line break would end the value's line in Setup.ini and start another
    // key there (a pasted "pet_data\r\nServer Name=..." names another server).
    for (QLineEdit* box : {TxtServer, TxtUser, TxtPassword, TxtDataBase}) {
        if (breaksLine(box->text())) {
            msg::box(this, QStringLiteral("设置值中不能含有换行符！"), msg::Icon::Exclamation);
            box->setFocus();
            return;
        }
    }
    // The password is sealed with the machine key: sealed with a key that is
    // not kept, it could not be opened at the next start.
    if (!secrets::machineKeyStored()) {
        msg::box(this,
                 QStringLiteral("无法保存本机密钥文件“%1”（该位置是文件夹，或没有写入权限），密码无法加密保存，设置未作改动。"
                                "请检查该位置后再试。")
                     .arg(QDir::toNativeSeparators(secrets::machineKeyPath())),
                 msg::Icon::Critical);
        return;
    }
    const QString ini = setupIniPath();
    WriteProfileString(ini, SetupSection, QStringLiteral("Server Name"), TxtServer->text());
    WriteProfileString(ini, SetupSection, QStringLiteral("User"), TxtUser->text());
    WriteProfileString(ini, SetupSection, QStringLiteral("Password "), secrets::protect(TxtPassword->text()));
    WriteProfileString(ini, SetupSection, QStringLiteral("DataBaseName "), TxtDataBase->text());

    const ConnSpec spec{TxtServer->text().trimmed(), TxtUser->text().trimmed(), TxtPassword->text().trimmed(),
                        TxtDataBase->text().trimmed()};
    Text1->clear();
    const QString reason = testConnection(spec);

    if (!Text1->text().isEmpty()) {
        msg::info(this, QStringLiteral("设置成功,按确定键启动系统!"));
        auto& s = modMain::DbSettings;
        s.DbServer = TxtServer->text();
        s.DbUser = TxtUser->text();
        s.DbPassword = TxtPassword->text();
        s.DbName = TxtDataBase->text();
        modMain::RebuildConnStr();
        // The login first: the program ends when its last window closes.
        emit settingsApplied();
        close();
        return;
    }
    // The reason on a second line: a wrong password, a closed port and a
    // refusing server do not read alike.
    msg::box(this, QStringLiteral("设置失败，设置参数与SQL服务器参数不符，请重新设置") +
                       (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    TxtServer->clear();
    TxtUser->clear();
    TxtPassword->clear();
    TxtDataBase->clear();
    TxtServer->setFocus();
}

QString FrmSysIni::testConnection(const ConnSpec& spec)
{
    // A mistyped embedded database name would make a new, empty database
    // with an administrator of its own: asked first.
    if (spec.engine() == schema::Engine::Sqlite && spec.problem().isEmpty() && !QFileInfo::exists(spec.sqliteFile()) &&
        !msg::ask(this, QStringLiteral("数据库文件“%1”不存在，是否新建？").arg(QDir::toNativeSeparators(spec.sqliteFile()))))
        return QStringLiteral("数据库文件不存在，未新建。");
    const QString testName = QStringLiteral("cc:settings-test");
    QString reason;
    try {
        const Db db = Db::openSeparate(spec, testName);
        const QVariantMap first =
            db.firstRow(db.firstRowOnly(QStringLiteral("SELECT 用户名 FROM 系统人员 ORDER BY id")));
        Text1->setText(first.value(QStringLiteral("用户名")).toString());
        if (Text1->text().isEmpty())
            reason = QStringLiteral("系统人员表中没有用户。");
    } catch (const DbError& e) {
        Text1->clear();
        reason = e.description().trimmed();
    }
    Db::close(testName);
    return reason;
}

void FrmSysIni::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(226, 236, 248));
    g.setColorAt(1, QColor(176, 200, 230));
    p.fillRect(rect(), g);
}
