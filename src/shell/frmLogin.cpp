#include "shell/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "core/Bootstrap.h"
#include "datacontrols/DataCombo.h"
#include "core/Db.h"
#include "core/Ini.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "core/Secrets.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"
#include "ui_frmLogin.h"

using namespace cc;

void SetFormAlpha(QWidget* w, int alpha)
{
    w->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

frmLogin::frmLogin() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool), ui(std::make_unique<Ui::frmLogin>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Kept out of the taskbar as a tool window, but the login is a window of
    // its own: while it is the only one open (after a lock, after the settings
    // dialog) the program must go on, and closing it ends the program.
    setAttribute(Qt::WA_QuitOnClose, true);
    cc::ui::passwordBox(ui->Password);
    ui->Label1->setAttribute(Qt::WA_TranslucentBackground);
    ui->Label1->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);

    connect(Timer1, &QTimer::timeout, this, &frmLogin::fadeStep);
    connect(ui->CmdOk, &QPushButton::clicked, this, &frmLogin::logIn);
    connect(ui->CmdCancel, &QPushButton::clicked, this, &frmLogin::quitProgram);
    connect(ui->Password, &QLineEdit::returnPressed, this, &frmLogin::logIn);
    connect(ui->DCName, &QComboBox::editTextChanged, this, [this] { DefaultPS(); });
    connect(ui->DCName, &QComboBox::textActivated, this, [this](const QString& t) {
        if (t != t.trimmed())
            ui->DCName->setEditText(t.trimmed());
    });
}

frmLogin::~frmLogin() = default;

frmLogin* frmLogin::showLogin(bool modal)
{
    auto* w = new frmLogin();
    cc::ui::fitToRoom(w);
    cc::ui::centre(w);
    if (!w->Set_Dabase()) {
        // A database of a newer program is not a wrong setting: say so. Any
        // other failure names the server's reason under the request to set
        // the connection anew (a database missing on the server, a password).
        const QString request = QStringLiteral("未设置数据库连接或设置有误，请重新设置！");
        msg::warn(nullptr, w->newerDatabase_              ? w->connectFailure_
                           : w->connectFailure_.isEmpty() ? request
                                                          : request + QLatin1Char('\n') + w->connectFailure_);
        delete w;
        return nullptr;
    }
    const QString generated = takeGeneratedAdminPassword();
    if (!generated.isEmpty())
        msg::info(nullptr, QStringLiteral("新数据库已建立。管理员登录名：%1，初始密码：%2\n"
                                          "此密码只显示这一次，另存于程序目录下的 admin-password.txt（仅本用户可读）。")
                               .arg(AdminLoginName(), generated));
    w->fillNames();
    if (!modMain::DbSettings.IniUserName.isEmpty())
        w->ui->DCName->setEditText(modMain::DbSettings.IniUserName);
    w->DefaultPS();
    // With a remembered name the password is what is left to type.
    if (!w->ui->DCName->currentText().isEmpty())
        w->ui->Password->setFocus();
    w->opacity_ = 0;
    SetFormAlpha(w, 0);
    if (modal)
        ui::showModal(w);
    else
        w->show();
    w->Timer1->start();
    return w;
}

bool frmLogin::Set_Dabase()
{
    try {
        const Db db = Db::forConnStr(modMain::DbSettings.ConnStr);
        const QVariantMap first = db.firstRow(db.firstRowOnly(QStringLiteral("SELECT 用户名 FROM 系统人员 ORDER BY id")));
        return !first.isEmpty() && !first.value(QStringLiteral("用户名")).isNull();
    } catch (const DbError& e) {
        // Not told here: showLogin tells it under the request to set the connection anew.
        newerDatabase_ = e.code() == NewerDatabaseCode;
        connectFailure_ = e.description().trimmed();
        return false;
    }
}

void frmLogin::fillNames()
{
    const QSignalBlocker block(ui->DCName);
    const auto fill = [this] {
        ui->DCName->fill(Db::forConnStr(modMain::DbSettings.ConnStr), QStringLiteral("SELECT 用户名 FROM 系统人员 ORDER BY id"));
    };
    if (!cc::ui::attempt(ui->DCName, fill, QStringLiteral("打开记录集错误")))
        ui->DCName->clear();
    ui->DCName->setEditText(QString());
}

void frmLogin::DefaultPS()
{
    bool refill = false;
    QString remembered;
    const QString name = ui->DCName->currentText();
    try {
        const Db db = Db::forConnStr(modMain::DbSettings.ConnStr);
        const bool exists =
            db.scalar(db.firstRowOnly(QStringLiteral("SELECT id FROM 系统人员 WHERE 用户名 = ?")),
                      {name})
                .isValid();
        // The remembered name and flag are read again now, so a user who
        // unticked "记住密码" is never refilled after a lock.
        const QString ini = setupIniPath();
        if (exists && name.trimmed() == ReadIni(ini, QStringLiteral("username")) &&
            ReadIni(ini, QStringLiteral("userselect")) == QStringLiteral("1")) {
            // A password sealed with a key this account does not have (another
            // machine, a lost key) is not remembered any more.
            const std::optional<QString> opened = secrets::open(ReadIni(ini, QStringLiteral("userpassword")));
            refill = opened.has_value();
            remembered = opened.value_or(QString());
        }
    } catch (const DbError&) {
        // Nothing is filled in then; logging in tells the database's error.
        refill = false;
    }
    ui->Password->setText(refill ? remembered : QString());
    ui->Chk1->setChecked(refill);
}

void frmLogin::fadeStep()
{
    opacity_ += 20;
    if (opacity_ > 254) {
        opacity_ = 255;
        Timer1->stop();
    }
    SetFormAlpha(this, opacity_);
}

void frmLogin::logIn()
{
    const QString name = ui->DCName->currentText();
    bool ok = false;
    QVariantMap user;
    // The login context: the connection the user logged in on, and the user.
    Session session;
    if (!name.isEmpty()) {
        const auto check = [&] {
            session.db = Db::forConnStr(modMain::DbSettings.ConnStr);
            const Db& db = session.db;
            user = db.firstRow(
                db.firstRowOnly(QStringLiteral("SELECT 用户名, 姓名, 口令, CK FROM 系统人员 WHERE 用户名 = ? ORDER BY id")),
                {name});
            return !user.isEmpty() && passwords::verify(user.value(QStringLiteral("口令")).toString(), ui->Password->text());
        };
        ok = cc::ui::attempt(this, check, QStringLiteral("打开记录集错误")).value_or(false);
    }
    if (!ok) {
        msg::critical(this, QStringLiteral("用户名或密码错误，请重新输入！"), QStringLiteral("登陆失败"));
        ui->DCName->setEditText(QString());
        DefaultPS();  // also when the box was empty already
        ui->Password->clear();
        ui->DCName->setFocus();
        return;
    }
    modMain::CurrentUserRecord cu;
    cu.CurUserName = user.value(QStringLiteral("姓名")).toString();
    cu.CurLoginName = user.value(QStringLiteral("用户名")).toString();
    cu.CurReviewer = user.value(QStringLiteral("CK")).toInt() != 0 ? cu.CurUserName : QString();

    const QString ini = setupIniPath();
    // Without a machine key kept on disk a sealed password could not be
    // opened at the next start: it is not remembered then.
    if (ui->Chk1->isChecked() && !secrets::machineKeyStored())
        ui->Chk1->setChecked(false);
    WriteProfileString(ini, SetupSection, QStringLiteral("userselect "),
                       ui->Chk1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteProfileString(ini, SetupSection, QStringLiteral("username "), name);
    // The remembered password is kept sealed, and only while the box is ticked.
    if (ui->Chk1->isChecked())
        WriteProfileString(ini, SetupSection, QStringLiteral("userpassword"), secrets::protect(ui->Password->text()));
    else
        RemoveProfileKey(ini, SetupSection, QStringLiteral("userpassword"));

    Timer1->stop();
    // The main window first: the program ends when its last window closes.
    session.user = cu;
    emit loggedIn(session);
    close();
}

void frmLogin::quitProgram()
{
    Timer1->stop();
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Label1 && event->type() == QEvent::MouseButtonPress) {
        ui->Chk1->setChecked(!ui->Chk1->isChecked());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::paintEvent(QPaintEvent*)
{
    // The background picture: a calm gradient behind the program's name.
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(24, 72, 128));
    g.setColorAt(1, QColor(120, 170, 215));
    p.fillRect(rect(), g);
}
