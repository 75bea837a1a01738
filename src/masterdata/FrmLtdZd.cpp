/*
 * Shows the rules of one table as rich text, a record at a time, and lets them be added, changed,
 * deleted and printed. Adodc1 holds the current record: moving it calls showRule(), and typing
 * writes the text back into it. editing_ decides whether the text is open and whether the add
 * button adds or stores, while filling_ marks text put in by the program. Printing hands the rule
 * and the firm's header fields to the report engine.
 */
#include "masterdata/FrmLtdZd.h"

#include <QCloseEvent>
#include <QScreen>

#include "shell/DataEnvironment.h"
#include "core/Ini.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "reports/Report.h"
#include "datacontrols/Ui.h"
#include "masterdata/RuleText.h"
#include "ui_FrmLtdZd.h"

using namespace cc;

// Q_INIT_RESOURCE has to be used outside any namespace, so this stands apart from the helpers
// below.
static void initMasterdataResources() { Q_INIT_RESOURCE(masterdata); }

namespace {
const QString AddCaption = QStringLiteral("添  加");
const QString StoreCaption = QStringLiteral("保  存");
}  // namespace

void FrmLtdZd::registerReport()
{
    // The layout is named by a resource path, so the resources are initialised before it is
    // registered.
    initMasterdataResources();
    report::registerBuiltIn({QStringLiteral("DLtdZd"), QStringLiteral("CmdLtdZd"),
                             QStringLiteral(":/masterdata/reports/DLtdZd.rpt")});
}

QVariantMap FrmLtdZd::firmFields()
{
    // Name and address are read by the report engine itself (CompanyName, CompanyAddress).
    const QString ini = setupIniPath();
    // Without the file all four fields are still returned, as empty strings, so the report finds
    // the names it is given.
    const bool present = PathExists(ini);
    auto read = [&](const char* key) { return present ? ReadIni(ini, QString::fromLatin1(key)) : QString(); };
    return {{QStringLiteral("firmTel"), read("CompanyTel")},
            {QStringLiteral("firmFax"), read("CompanyFax")},
            {QStringLiteral("firmWeb"), read("CompanyWeb")},
            {QStringLiteral("firmEmail"), read("CompanyEmail")}};
}

FrmLtdZd::FrmLtdZd(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), ui(std::make_unique<Ui::FrmLtdZd>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ui->setupUi(this);

    Adodc1 = listSource(this, session.db, QStringLiteral("制度"), QStringLiteral("Adodc1"));
    // A rule typed or changed is not stored unasked when the user moves on.
    Adodc1->askBeforeLeaving(this);
    connect(Adodc1, &RecordSource::currentChanged, this, [this](int) { showRule(); });
    connect(ui->RB1, &QTextEdit::textChanged, this, [this] {
        // setHtml() and clear() also emit textChanged. Without filling_, merely showing a rule
        // during editing would write it back as a change.
        if (!filling_ && editing_)
            Adodc1->setValue(QStringLiteral("制度"), ui->RB1->toHtml());
    });

    ui->Nav->setSource(Adodc1);

    connect(ui->CmdADD, &QPushButton::clicked, this, &FrmLtdZd::addOrStore);
    connect(ui->CmdEdit, &QPushButton::clicked, this, &FrmLtdZd::edit);
    connect(ui->CmdDel, &QPushButton::clicked, this, &FrmLtdZd::deleteRule);
    connect(ui->CmdPrint, &QPushButton::clicked, this, &FrmLtdZd::printRule);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    // Locked before the first rule appears: typing needs the add or the edit button first.
    setLocked(true);
    Adodc1->open(ListQuery::from(QStringLiteral("制度")).orderBy({QStringLiteral("编号")}));
    showRule();
}

FrmLtdZd::~FrmLtdZd() = default;

void FrmLtdZd::showRule()
{
    filling_ = true;
    // A row being added has no stored text yet, and an empty table has no row; both show an empty
    // box.
    if (Adodc1->isAdding() || Adodc1->currentRow() < 0)
        ui->RB1->clear();
    else
        ui->RB1->setHtml(masterdata::ruleHtml(Adodc1->value(QStringLiteral("制度")).toString()));
    filling_ = false;
}

void FrmLtdZd::setLocked(bool locked)
{
    // Flag, read-only state and caption change together here, so the button's caption always tells
    // what addOrStore() will do.
    editing_ = !locked;
    ui->RB1->setReadOnly(locked);
    ui->CmdADD->setText(locked ? AddCaption : StoreCaption);
}

void FrmLtdZd::addOrStore()
{
    if (!editing_) {
        Adodc1->addNew();
        if (!Adodc1->isAdding())
            return;  // the user kept the row being changed
        setLocked(false);
        ui->RB1->setFocus();
        return;
    }
    // A failed store leaves the text open, with the button still storing, so nothing typed is
    // lost.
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
    // During an addition there is no stored rule to remove, so deleting means giving up the new
    // one.
    if (Adodc1->isAdding()) {
        Adodc1->cancel();
        setLocked(true);
        return;
    }
    if (Adodc1->currentRow() < 0)
        return;
    // Pending changes are dropped first, so the removal starts from the stored row.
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
    // The current identity fills the single ? of the command; the formatted text travels
    // separately as the field ruleHtml.
    de.showReport(this, QStringLiteral("DLtdZd"), {Adodc1->currentId()}, fields);
}

void FrmLtdZd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // No larger than the screen: the rule text scrolls in its box.
    if (const QScreen* s = screen())
        resize(size().boundedTo(s->availableGeometry().size()));
    // Centred after the resize, since the position depends on the final size.
    ui::centre(this);
}

void FrmLtdZd::closeEvent(QCloseEvent* event)
{
    // The record source may hold the window open over unstored edits; the base class is then not
    // called.
    if (!Adodc1->closeRequested(event, this))
        return;
    QWidget::closeEvent(event);
}
