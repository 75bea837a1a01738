/*
 * Reads the first user once, when the window is built, and prints a heading with that user's login
 * and name on each click. The constructor fills hasUser_, login_ and name_, printLines turns them
 * into text, and printUsers wraps that text as a one-off report document.
 */
#include "staff/Frmdc.h"

#include "datacontrols/StoreCall.h"
#include "reports/Report.h"
#include "reports/ReportLayout.h"
#include "staff/StaffPickers.h"
#include "ui_Frmdc.h"

using namespace cc;

Frmdc::Frmdc(const Session& session, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Frmdc>()), session_(session)
{
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &Frmdc::printUsers);
    connect(ui->cmdRun, &QPushButton::clicked, this, &QWidget::close);

    // The first user of the list is what the window prints; a failed read is told and leaves none.
    const Db db = session_.db;
    const auto first = cc::ui::attempt(
        this, [&] { return db.firstRow(db.firstRowOnly(QStringLiteral("SELECT 用户名, 姓名 FROM 系统人员 ORDER BY id"))); },
        QStringLiteral("错误"));
    if (!first)
        return;
    // An empty table is no failure: it gives an empty row, and the two names below become empty
    // strings.
    hasUser_ = !first->isEmpty();
    login_ = first->value(QStringLiteral("用户名")).toString();
    name_ = first->value(QStringLiteral("姓名")).toString();
}

Frmdc::~Frmdc() = default;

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
    // The pre block keeps the runs of blanks that space the columns; each line is escaped because
    // stored names may contain markup characters.
    QString html = QStringLiteral("<pre>");
    for (const QString& line : printLines())
        html += line.toHtmlEscaped() + QLatin1Char('\n');
    html += QStringLiteral("</pre>");
    layout.reportHeader = QStringLiteral("{{{lines}}}");
    const report::Document doc(layout, ResultSet(), {{QStringLiteral("lines"), html}});
    report::print(doc, this);
}
