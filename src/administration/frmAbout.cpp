#include "administration/frmAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "core/Ini.h"
#include "core/ProgramFolder.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"

using namespace cc;

namespace {
constexpr int Major = 3, Minor = 2, Revision = 0;

QString setting(const QString& key, const QString& fallback)
{
    const QString v = PathExists(setupIniPath()) ? ReadIni(setupIniPath(), key) : QString();
    return v.isEmpty() ? fallback : v;
}

QString engineName(const Session& session)
{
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

frmAbout::frmAbout(const Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 ") + msg::ProgramTitle);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("frmAbout { border: 2px solid #1f4e8c; }"));
    const auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    // Our own banner strips: bands of the program's blue.
    auto* top = label(QStringLiteral("Picture1"), {});
    auto* bottom = label(QStringLiteral("Picture2"), {});
    for (QLabel* strip : {top, bottom}) {
        strip->setFixedHeight(ui::px(300));
        strip->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e8c, stop:1 #9cc3f0);"));
    }
    lblTitle = label(QStringLiteral("lblTitle"), msg::ProgramTitle);
    lblTitle->setFont(ui::font(QStringLiteral("黑体"), 16, true));
    lblVersion = label(QStringLiteral("lblVersion"), versionText());
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("版本：3.2.0"));
    lblDescription = label(QStringLiteral("lblDescription"),
                           setting(QStringLiteral("AboutDescription"), QStringLiteral("本软件用于订单、生产与账务管理。")));
    lblDescription->setStyleSheet(QStringLiteral("color: blue;"));
    lblDisclaimer = label(QStringLiteral("lblDisclaimer"), setting(QStringLiteral("AboutCredit"), QStringLiteral("澄川软件")));
    cmdOK = new QPushButton(QStringLiteral("确 定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo = new QPushButton(QStringLiteral("系统信息..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    for (QLabel* l : {lblTitle, lblVersion, Label1, lblDescription, lblDisclaimer})
        layout->addWidget(l);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    layout->addLayout(buttons);
    layout->addWidget(bottom);
    resize(ui::px(7000), ui::px(4500));

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { msg::box(this, systemInfo(session_)); });
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}
