#include "shell/FrmSysIni.h"

#include <QDir>
#include <QFileInfo>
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
#include "ui_FrmSysIni.h"

using namespace cc;

FrmSysIni::FrmSysIni()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::FrmSysIni>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    cc::ui::passwordBox(ui->TxtPassword);

    connect(ui->LblRead, &QPushButton::clicked, this, &FrmSysIni::readSettings);
    connect(ui->LblSet, &QPushButton::clicked, this, &FrmSysIni::applySettings);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QDialog::close);
}

FrmSysIni::~FrmSysIni() = default;

FrmSysIni* FrmSysIni::showSettings()
{
    auto* d = new FrmSysIni();
    cc::ui::showModal(d);
    return d;
}

void FrmSysIni::readSettings()
{
    const QString ini = setupIniPath();
    const QString server = GetKey(ini, QStringLiteral("Server"), ui->TxtDataBase->text());
    const QString user = GetKey(ini, QStringLiteral("User"), ui->TxtDataBase->text());
    const QString password = secrets::unprotect(GetKey(ini, QStringLiteral("Password"), ui->TxtDataBase->text()));
    const QString database = GetKey(ini, QStringLiteral("DataBaseName"), ui->TxtDataBase->text());
    if (!server.isEmpty()) {
        ui->TxtServer->setText(server);
        ui->TxtUser->setText(user);
        ui->TxtPassword->setText(password);
        ui->TxtDataBase->setText(database);
    } else {
        msg::box(this, QStringLiteral("初始信息没有设置，请填入初始信息"));
        ui->TxtServer->setFocus();
    }
    ui->LblSet->setEnabled(true);
    ui->LblRead->setEnabled(false);
}

void FrmSysIni::applySettings()
{
    if (ui->TxtServer->text().isEmpty()) {
        msg::box(this, QStringLiteral("请填入服务器名称"));
        ui->TxtServer->setFocus();
        return;
    }
    // A line break would end the value's line in Setup.ini and start another
    // key there (a pasted "pet_data\r\nServer Name=..." names another server).
    for (QLineEdit* box : {ui->TxtServer, ui->TxtUser, ui->TxtPassword, ui->TxtDataBase}) {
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
    WriteProfileString(ini, SetupSection, QStringLiteral("Server Name"), ui->TxtServer->text());
    WriteProfileString(ini, SetupSection, QStringLiteral("User"), ui->TxtUser->text());
    WriteProfileString(ini, SetupSection, QStringLiteral("Password "), secrets::protect(ui->TxtPassword->text()));
    WriteProfileString(ini, SetupSection, QStringLiteral("DataBaseName "), ui->TxtDataBase->text());

    const ConnectionSettings dbSettings{ui->TxtServer->text().trimmed(), ui->TxtUser->text().trimmed(), ui->TxtPassword->text().trimmed(),
                        ui->TxtDataBase->text().trimmed()};
    ui->Text1->clear();
    const QString reason = testConnection(dbSettings);

    if (!ui->Text1->text().isEmpty()) {
        msg::info(this, QStringLiteral("设置成功,按确定键启动系统!"));
        auto& s = modMain::DbSettings;
        s.DbServer = ui->TxtServer->text();
        s.DbUser = ui->TxtUser->text();
        s.DbPassword = ui->TxtPassword->text();
        s.DbName = ui->TxtDataBase->text();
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
    ui->TxtServer->clear();
    ui->TxtUser->clear();
    ui->TxtPassword->clear();
    ui->TxtDataBase->clear();
    ui->TxtServer->setFocus();
}

QString FrmSysIni::testConnection(const ConnectionSettings& dbSettings)
{
    // A mistyped embedded database name would make a new, empty database
    // with an administrator of its own: asked first.
    if (dbSettings.engine() == schema::Engine::Sqlite && dbSettings.problem().isEmpty() && !QFileInfo::exists(dbSettings.sqliteFile()) &&
        !msg::ask(this, QStringLiteral("数据库文件“%1”不存在，是否新建？").arg(QDir::toNativeSeparators(dbSettings.sqliteFile()))))
        return QStringLiteral("数据库文件不存在，未新建。");
    const QString testName = QStringLiteral("cc:settings-test");
    QString reason;
    try {
        const Db db = Db::openSeparate(dbSettings, testName);
        const QVariantMap first =
            db.firstRow(db.firstRowOnly(QStringLiteral("SELECT 用户名 FROM 系统人员 ORDER BY id")));
        ui->Text1->setText(first.value(QStringLiteral("用户名")).toString());
        if (ui->Text1->text().isEmpty())
            reason = QStringLiteral("系统人员表中没有用户。");
    } catch (const DbError& e) {
        // Not told here: the caller tells the reason under its own failure text.
        ui->Text1->clear();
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
