/*
 * Fills the about dialog once in its constructor and serves its two buttons: one closes it, the
 * other shows facts about the computer and database, gathered at the click. Description and credit
 * come from Setup.ini where it has them, otherwise from texts built in here; the version is put
 * together from the constants below. The dialog holds its own copy of the session, which
 * systemInfo() asks for the engine.
 */
#include "administration/frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "ui_frmAbout.h"

using namespace cc;

namespace {
constexpr int Major = 3, Minor = 2, Revision = 0;

// A missing file, a missing entry and an empty entry all end in the fallback, so the labels never
// stay blank.
QString setting(const QString& key, const QString& fallback)
{
    const QString v = PathExists(setupIniPath()) ? ReadIni(setupIniPath(), key) : QString();
    return v.isEmpty() ? fallback : v;
}

QString engineName(const Session& session)
{
    // The engine is looked at only on an open session; without a connection the line reads 未连接.
    if (!session.isOpen())
        return QStringLiteral("未连接");
    switch (session.db.engine()) {
    case Engine::Sqlite: return QStringLiteral("SQLite");
    case Engine::Postgres: return QStringLiteral("PostgreSQL");
    case Engine::SqlServer: return QStringLiteral("SQL Server");
    }
    return {};
}
}  // namespace

QString frmAbout::versionText() { return QStringLiteral("版本 %1.%2.%3").arg(Major).arg(Minor).arg(Revision); }

QString frmAbout::systemInfo(const Session& session)
{
    return QStringLiteral("操作系统：%1\n内核：%2 %3\n架构：%4\nQt 版本：%5\n数据库：%6")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion()), engineName(session));
}

frmAbout::frmAbout(const Session& session, QWidget* parent)
    : QDialog(parent), session_(session), ui(std::make_unique<Ui::frmAbout>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("关于 ") + msg::ProgramTitle);
    // Without a frame there is no close box, so cmdOK, or Esc through QDialog, ends the dialog.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->lblTitle->setText(msg::ProgramTitle);
    ui->lblTitle->setFont(ui::font(QStringLiteral("黑体"), 16, true));
    ui->lblVersion->setText(versionText());
    ui->lblDescription->setText(
        setting(QStringLiteral("AboutDescription"), QStringLiteral("本软件用于订单、生产与账务管理。")));
    ui->lblDisclaimer->setText(setting(QStringLiteral("AboutCredit"), QStringLiteral("澄川软件")));

    connect(ui->cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cmdSysInfo, &QPushButton::clicked, this, [this] { msg::box(this, systemInfo(session_)); });
}

frmAbout::~frmAbout() = default;

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}
