#include "staff/Frmdc.h"

#include <QLabel>
#include <QPushButton>

#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "staff/StaffPickers.h"

using namespace cc;

Frmdc::Frmdc(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("Frmdc"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(ui::px(4800), ui::px(3600));
    Label1 = new QLabel(QStringLiteral("MsgBox \"尚待开发！！\""), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::place(Label1, 600, 600, 3600, 480);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::place(Command1, 600, 1800, 1500, 495);
    cmdRun = new QPushButton(QStringLiteral("Command1"), this);
    cmdRun->setObjectName(QStringLiteral("cmdRun"));
    ui::place(cmdRun, 2520, 1800, 1500, 495);
    connect(Command1, &QPushButton::clicked, this, &Frmdc::printUsers);
    connect(cmdRun, &QPushButton::clicked, this, &QWidget::close);

    try {
        const Db db = session_.db;
        const QVariantMap first =
            db.firstRow(db.firstRowOnly(QStringLiteral("SELECT 用户名, 姓名 FROM 系统人员 ORDER BY id")));
        hasUser_ = !first.isEmpty();
        login_ = first.value(QStringLiteral("用户名")).toString();
        name_ = first.value(QStringLiteral("姓名")).toString();
    } catch (const DbError& e) {
        msg::critical(this, e.boxText(), QStringLiteral("错误"));
    }
}

QStringList Frmdc::printLines() const
{
    QStringList lines{QStringLiteral("用户名         ") + QStringLiteral(" 姓名")};
    if (hasUser_)
        lines << login_ + QStringLiteral("         ") + name_;
    return lines;
}

void Frmdc::printUsers()
{
    // One finished document per click: the two lines, then the job ends.
    report::Layout layout;
    layout.title = QStringLiteral("Form1");
    layout.border = false;
    QString html = QStringLiteral("<pre>");
    for (const QString& line : printLines())
        html += line.toHtmlEscaped() + QLatin1Char('\n');
    html += QStringLiteral("</pre>");
    layout.reportHeader = QStringLiteral("{{{lines}}}");
    const report::Document doc(layout, ResultSet(), {{QStringLiteral("lines"), html}});
    report::print(doc, this);
}
