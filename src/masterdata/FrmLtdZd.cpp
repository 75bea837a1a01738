#include "masterdata/FrmLtdZd.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "shell/DataEnvironment.h"
#include "datacontrols/DataNavigator.h"
#include "core/Ini.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "reports/Report.h"
#include "datacontrols/Ui.h"
#include "masterdata/RuleText.h"

using namespace cc;

static void initMasterdataResources() { Q_INIT_RESOURCE(masterdata); }

namespace {
const QString AddCaption = QStringLiteral("添  加");
const QString StoreCaption = QStringLiteral("保  存");
}  // namespace

void FrmLtdZd::registerReport()
{
    initMasterdataResources();
    report::registerBuiltIn({QStringLiteral("DLtdZd"), QStringLiteral("CmdLtdZd"),
                             QStringLiteral(":/masterdata/reports/DLtdZd.rpt")});
}

QVariantMap FrmLtdZd::firmFields()
{
    // Name and address are read by the report engine itself (CompanyName, CompanyAddress).
    const QString ini = setupIniPath();
    const bool present = PathExists(ini);
    auto read = [&](const char* key) { return present ? ReadIni(ini, QString::fromLatin1(key)) : QString(); };
    return {{QStringLiteral("firmTel"), read("CompanyTel")},
            {QStringLiteral("firmFax"), read("CompanyFax")},
            {QStringLiteral("firmWeb"), read("CompanyWeb")},
            {QStringLiteral("firmEmail"), read("CompanyEmail")}};
}

FrmLtdZd::FrmLtdZd(const Session& session, QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmLtdZd"));
    setWindowTitle(QStringLiteral("公司内部规章制度"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::px(9600), ui::px(7800));
    setAutoFillBackground(true);

    auto* title = new QLabel(QStringLiteral("公司内部规章制度"), this);
    title->setFont(ui::font(QStringLiteral("黑体"), 18, true));
    title->setAlignment(Qt::AlignCenter);
    ui::place(title, 0, 120, 9600, 600);

    RB1 = new QTextEdit(this);
    RB1->setObjectName(QStringLiteral("RB1"));
    RB1->setAcceptRichText(true);
    ui::place(RB1, 240, 840, 9120, 5300);

    Adodc1 = listSource(this, session.db, QStringLiteral("制度"), QStringLiteral("Adodc1"));
    // A rule typed or changed is not stored unasked when the user moves on.
    Adodc1->askBeforeLeaving(this);
    connect(Adodc1, &RecordSource::currentChanged, this, [this](int) { showRule(); });
    connect(RB1, &QTextEdit::textChanged, this, [this] {
        if (!filling_ && editing_)
            Adodc1->setValue(QStringLiteral("制度"), RB1->toHtml());
    });

    Nav = new DataNavigator(Adodc1, this);
    Nav->setObjectName(QStringLiteral("Nav"));
    ui::place(Nav, 240, 6240, 9120, 375);

    auto button = [this](const QString& name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        ui::place(b, left, 6840, 1650, 495);
        return b;
    };
    CmdADD = button(QStringLiteral("CmdADD"), AddCaption, 240);
    CmdEdit = button(QStringLiteral("CmdEdit"), QStringLiteral("修  改"), 2100);
    CmdDel = button(QStringLiteral("CmdDel"), QStringLiteral("删  除"), 3960);
    CmdPrint = button(QStringLiteral("CmdPrint"), QStringLiteral("打  印"), 5820);
    CmdExit = button(QStringLiteral("CmdExit"), QStringLiteral("确 定"), 7680);
    connect(CmdADD, &QPushButton::clicked, this, &FrmLtdZd::addOrStore);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmLtdZd::edit);
    connect(CmdDel, &QPushButton::clicked, this, &FrmLtdZd::deleteRule);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmLtdZd::printRule);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    setLocked(true);
    Adodc1->open(ListQuery::from(QStringLiteral("制度")).orderBy({QStringLiteral("编号")}));
    showRule();
}

FrmLtdZd::~FrmLtdZd() = default;

void FrmLtdZd::showRule()
{
    filling_ = true;
    if (Adodc1->isAdding() || Adodc1->currentRow() < 0)
        RB1->clear();
    else
        RB1->setHtml(masterdata::ruleHtml(Adodc1->value(QStringLiteral("制度")).toString()));
    filling_ = false;
}

void FrmLtdZd::setLocked(bool locked)
{
    editing_ = !locked;
    RB1->setReadOnly(locked);
    CmdADD->setText(locked ? AddCaption : StoreCaption);
}

void FrmLtdZd::addOrStore()
{
    if (!editing_) {
        Adodc1->addNew();
        if (!Adodc1->isAdding())
            return;  // the user kept the row being changed
        setLocked(false);
        RB1->setFocus();
        return;
    }
    if (Adodc1->store())
        setLocked(true);
}

void FrmLtdZd::edit()
{
    if (Adodc1->currentRow() < 0)
        return;
    // The change is stored by 保  存 (or when leaving the rule, after asking).
    setLocked(false);
}

void FrmLtdZd::deleteRule()
{
    if (Adodc1->isAdding()) {
        Adodc1->cancel();
        setLocked(true);
        return;
    }
    if (Adodc1->currentRow() < 0)
        return;
    if (Adodc1->isDirty())
        Adodc1->cancel();
    if (Adodc1->remove())
        setLocked(true);
}

void FrmLtdZd::printRule()
{
    if (Adodc1->currentRow() < 0)
        return;
    registerReport();
    auto& de = Data1();
    de.setCommandText(QStringLiteral("CmdLtdZd"), QStringLiteral("select * from 制度 where 编号 = ?"));
    QVariantMap fields = firmFields();
    fields.insert(QStringLiteral("ruleHtml"), masterdata::ruleHtml(Adodc1->value(QStringLiteral("制度")).toString()));
    de.showReport(this, QStringLiteral("DLtdZd"), {Adodc1->currentId()}, fields);
}

void FrmLtdZd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ui::centre(this);
}

void FrmLtdZd::closeEvent(QCloseEvent* event)
{
    if (!Adodc1->closeRequested(event, this))
        return;
    QWidget::closeEvent(event);
}
