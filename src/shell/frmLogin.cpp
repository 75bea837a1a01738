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
#include "core/Secrets.h"
#include "core/SharedState.h"
#include "datacontrols/Ui.h"

using namespace cc;

void SetFormAlpha(QWidget* w, int alpha)
{
    w->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

frmLogin::frmLogin() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Kept out of the taskbar as a tool window, but the login is a window of
    // its own: while it is the only one open (after a lock, after the settings
    // dialog) the program must go on, and closing it ends the program.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowTitle(QStringLiteral("登录"));
    resize(ui::px(11520), ui::px(5760));

    DCName = new DataCombo(this);
    DCName->setObjectName(QStringLiteral("DCName"));
    DCName->setEditable(true);
    DCName->setInsertPolicy(QComboBox::NoInsert);
    ui::place(DCName, 8040, 2820, 1815, 330);

    Password = new QLineEdit(this);
    Password->setObjectName(QStringLiteral("Password"));
    ui::passwordBox(Password);
    ui::place(Password, 8040, 3199, 1815, 339);

    Chk1 = new QCheckBox(this);
    Chk1->setObjectName(QStringLiteral("Chk1"));
    Chk1->setCursor(Qt::PointingHandCursor);
    ui::place(Chk1, 10320, 3840, 210, 180);
    Chk1->resize(Chk1->sizeHint());

    Label1 = new QLabel(QStringLiteral(" 记住密码"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    ui::placeAt(Label1, 10560, 3840);
    Label1->installEventFilter(this);

    CmdOk = new QPushButton(QStringLiteral("登 陆"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setFont(ui::font(QStringLiteral("宋体"), 9));
    CmdOk->setDefault(true);
    ui::place(CmdOk, 7635, 3720, 1095, 375);

    CmdCancel = new QPushButton(QStringLiteral("退 出"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setFont(ui::font(QStringLiteral("宋体"), 9));
    ui::place(CmdCancel, 8840, 3720, 1095, 375);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);

    connect(Timer1, &QTimer::timeout, this, &frmLogin::fadeStep);
    connect(CmdOk, &QPushButton::clicked, this, &frmLogin::logIn);
    connect(CmdCancel, &QPushButton::clicked, this, &frmLogin::quitProgram);
    connect(Password, &QLineEdit::returnPressed, this, &frmLogin::logIn);
    connect(DCName, &QComboBox::editTextChanged, this, [this] { DefaultPS(); });
    connect(DCName, &QComboBox::textActivated, this, [this](const QString& t) {
        if (t != t.trimmed())
            DCName->setEditText(t.trimmed());
    });
}

frmLogin* frmLogin::showLogin(bool modal)
{
    auto* w = new frmLogin();
    ui::centre(w);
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
        w->DCName->setEditText(modMain::DbSettings.IniUserName);
    w->DefaultPS();
    // With a remembered name the password is what is left to type.
    if (!w->DCName->currentText().isEmpty())
        w->Password->setFocus();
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
        newerDatabase_ = e.code() == NewerDatabaseCode;
        connectFailure_ = e.description().trimmed();
        return false;
    }
}

void frmLogin::fillNames()
{
    const QSignalBlocker block(DCName);
    try {
        DCName->fill(Db::forConnStr(modMain::DbSettings.ConnStr), QStringLiteral("SELECT 用户名 FROM 系统人员 ORDER BY id"));
    } catch (const DbError& e) {
        DCName->clear();
        msg::critical(DCName, e.boxText(), QStringLiteral("打开记录集错误"));
    }
    DCName->setEditText(QString());
}

void frmLogin::DefaultPS()
{
    bool refill = false;
    QString remembered;
    const QString name = DCName->currentText();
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
        refill = false;
    }
    Password->setText(refill ? remembered : QString());
    Chk1->setChecked(refill);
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
    const QString name = DCName->currentText();
    bool ok = false;
    QVariantMap user;
    // The login context: the connection the user logged in on, and the user.
    Session session;
    if (!name.isEmpty()) {
        try {
            session.db = Db::forConnStr(modMain::DbSettings.ConnStr);
            const Db& db = session.db;
            user = db.firstRow(
                db.firstRowOnly(QStringLiteral("SELECT 用户名, 姓名, 口令, CK FROM 系统人员 WHERE 用户名 = ? ORDER BY id")),
                {name});
            ok = !user.isEmpty() && passwords::verify(user.value(QStringLiteral("口令")).toString(), Password->text());
        } catch (const DbError& e) {
            msg::critical(this, e.boxText(), QStringLiteral("打开记录集错误"));
            ok = false;
        }
    }
    if (!ok) {
        msg::critical(this, QStringLiteral("用户名或密码错误，请重新输入！"), QStringLiteral("登陆失败"));
        DCName->setEditText(QString());
        DefaultPS();  // also when the box was empty already
        Password->clear();
        DCName->setFocus();
        return;
    }
    auto& cu = modMain::CurrentUser;
    cu.CurUserName = user.value(QStringLiteral("姓名")).toString();
    cu.CurLoginName = user.value(QStringLiteral("用户名")).toString();
    cu.CurReviewer = user.value(QStringLiteral("CK")).toInt() != 0 ? cu.CurUserName : QString();

    const QString ini = setupIniPath();
    // Without a machine key kept on disk a sealed password could not be
    // opened at the next start: it is not remembered then.
    if (Chk1->isChecked() && !secrets::machineKeyStored())
        Chk1->setChecked(false);
    WriteProfileString(ini, SetupSection, QStringLiteral("userselect "),
                       Chk1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteProfileString(ini, SetupSection, QStringLiteral("username "), name);
    // The remembered password is kept sealed, and only while the box is ticked.
    if (Chk1->isChecked())
        WriteProfileString(ini, SetupSection, QStringLiteral("userpassword"), secrets::protect(Password->text()));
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
    if (watched == Label1 && event->type() == QEvent::MouseButtonPress) {
        Chk1->setChecked(!Chk1->isChecked());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmLogin::paintEvent(QPaintEvent*)
{
    // The background picture: a calm gradient with the program's name.
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(24, 72, 128));
    g.setColorAt(1, QColor(120, 170, 215));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    p.setFont(ui::font(QStringLiteral("黑体"), 26, true));
    p.drawText(QRect(ui::px(600), ui::px(900), width() - ui::px(1200), ui::px(1200)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("澄川ERP管理系统"));
    p.setFont(ui::font(QStringLiteral("宋体"), 10));
    p.drawText(QRect(ui::px(7000), ui::px(2820), ui::px(1000), ui::px(330)), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("用户名"));
    p.drawText(QRect(ui::px(7000), ui::px(3199), ui::px(1000), ui::px(339)), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("密  码"));
}
