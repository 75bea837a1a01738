#include "staff/FrmWorker.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Pinyin.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"

using namespace cc;

namespace {
const QString AddCaption = QStringLiteral("添加[&A]");
const QString EditCaption = QStringLiteral("修改[&E]");
const QString SaveCaption = QStringLiteral("保存[&S]");
const QString Table = QStringLiteral("ygb");
}  // namespace

FrmWorker::FrmWorker(const Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmWorker"));
    setWindowTitle(QStringLiteral("员工信息登记"));
    resize(ui::px(11400), ui::px(7200));

    Adodc1 = listSource(this, session_.db, Table);
    // Whatever leaves a new row (a search, another row clicked) stores it as
    // the second click of "添加[&A]" would: with its initials.
    Adodc1->setLeaveRule([this](RecordSource& source) {
        if (source.isAdding())
            setInitials();
        else if (source.isDirty())
            trimName();
        return RecordSource::LeaveAction::Store;
    });
    connect(Adodc1, &RecordSource::currentChanged, this, [this] {
        // A new row stored by leaving it ends the add.
        if (adding_ && !Adodc1->isAdding()) {
            adding_ = false;
            CmdAddNew->setText(AddCaption);
            Cmddel->setEnabled(true);
            if (!editing_) {
                TL = true;
                TxtLockd();
            }
        }
    });

    DataGrid1 = new DataGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setShownColumns({QStringLiteral("姓名"), QStringLiteral("name"), QStringLiteral("电话"),
                                QStringLiteral("地址"), QStringLiteral("备注")});
    DataGrid1->column(QStringLiteral("name")).setCaption(QStringLiteral("Name"));
    ui::place(DataGrid1, 120, 120, 6600, 6840);

    auto* info = new QGroupBox(QStringLiteral("员工信息"), this);
    ui::place(info, 6840, 120, 4440, 3600);
    auto label = [](QWidget* parent, const QString& text, int top) {
        auto* l = new QLabel(text, parent);
        ui::place(l, 120, top + 40, 900, 300);
        return l;
    };
    auto line = [](QWidget* parent, const char* name, int top) {
        auto* t = new QLineEdit(parent);
        t->setObjectName(QLatin1String(name));
        ui::place(t, 1020, top, 3240, 360);
        return t;
    };
    label(info, QStringLiteral("姓名："), 360);
    Txt1 = line(info, "Txt1", 360);
    label(info, QStringLiteral("电话："), 840);
    Txt2 = line(info, "Txt2", 840);
    label(info, QStringLiteral("住址："), 1320);
    Txt3 = line(info, "Txt3", 1320);
    label(info, QStringLiteral("备注："), 1800);
    Txt4 = new QPlainTextEdit(info);
    Txt4->setObjectName(QStringLiteral("Txt4"));
    ui::place(Txt4, 1020, 1800, 3240, 1560);

    auto button = [this](const char* name, const QString& caption, int left, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        ui::place(b, left, top, 1380, 420);
        return b;
    };
    CmdAddNew = button("CmdAddNew", AddCaption, 6840, 3840);
    CmdEdit = button("CmdEdit", EditCaption, 8370, 3840);
    Cmddel = button("Cmddel", QStringLiteral("删除[&D]"), 9900, 3840);

    auto* find = new QGroupBox(QStringLiteral("员工检索"), this);
    ui::place(find, 6840, 4380, 4440, 1920);
    label(find, QStringLiteral("姓名："), 360);
    TxtYg = line(find, "TxtYg", 360);
    label(find, QStringLiteral("电话："), 840);
    TxtDh = line(find, "TxtDh", 840);
    label(find, QStringLiteral("住址："), 1320);
    TxtDz = line(find, "TxtDz", 1320);
    CmdOk = button("CmdOk", QStringLiteral("确  定"), 9900, 6480);

    connect(CmdAddNew, &QPushButton::clicked, this, [this] { adding_ ? saveAdd() : addNew(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { editing_ ? saveEdit() : edit(); });
    connect(Cmddel, &QPushButton::clicked, this, &FrmWorker::removeRow);
    connect(CmdOk, &QPushButton::clicked, this, &QWidget::close);
    // Each box searches on its own once typing pauses, off the window's thread.
    searchPause_ = new TypingPause(this, [] {});
    for (auto [box, column] : {std::pair{TxtYg, "姓名"}, std::pair{TxtDh, "电话"}, std::pair{TxtDz, "地址"}}) {
        const QString col = QString::fromUtf8(column);
        const bool byName = box == TxtYg;
        connect(box, &QLineEdit::textChanged, this, [this, col, byName](const QString& t) {
            searchPause_->typed([this, col, t, byName] { search(col, t, byName); });
        });
    }

    showAll();
    TL = true;
    TxtLockd();
    Adodc1->bind(Txt1, QStringLiteral("姓名"));
    Adodc1->bind(Txt2, QStringLiteral("电话"));
    Adodc1->bind(Txt3, QStringLiteral("地址"));
    Adodc1->bind(Txt4, QStringLiteral("备注"));
    DataGrid1->setSource(Adodc1);
    if (Adodc1->isEmpty())
        Cmddel->setEnabled(false);
    WheelPaging::install(this);
}

FrmWorker::~FrmWorker() = default;

void FrmWorker::TxtLockd()
{
    for (QLineEdit* box : {Txt1, Txt2, Txt3})
        box->setReadOnly(TL);
    Txt4->setReadOnly(TL);
}

void FrmWorker::showAll() { Adodc1->open(ListQuery::from(QStringLiteral("ygb")).orderBy({QStringLiteral("id")})); }

void FrmWorker::search(const QString& column, const QString& text, bool initialsFallback)
{
    if (text.isEmpty()) {
        Adodc1->openLater(ListQuery::from(QStringLiteral("ygb")).orderBy({QStringLiteral("id")}));
        return;
    }
    const Db db = Adodc1->db();
    QVariantList params;
    const QString where = db.contains(column, text, params);
    // Read off the window's thread; a name found nowhere is looked for
    // among the names' initials next.
    Adodc1->openLater(ListQuery::from(QStringLiteral("ygb")).where(where, params).orderBy({QStringLiteral("id")}),
                      [this, db, text, initialsFallback] {
                          if (!initialsFallback || !Adodc1->isEmpty())
                              return;
                          QVariantList initials;
                          const QString byInitials = db.containsIgnoringCase(QStringLiteral("name"), text, initials);
                          Adodc1->openLater(ListQuery::from(QStringLiteral("ygb"))
                                                .where(byInitials, initials)
                                                .orderBy({QStringLiteral("id")}));
                      });
}

void FrmWorker::trimName()
{
    // The name is stored without blanks around it.
    if (Txt1->text() != Txt1->text().trimmed())
        Txt1->setText(Txt1->text().trimmed());
}

void FrmWorker::setInitials()
{
    trimName();
    Adodc1->setValue(QStringLiteral("name"), ModTow::PinyinInitials(Txt1->text().trimmed()));
}

void FrmWorker::addNew()
{
    Adodc1->addNew();
    if (!Adodc1->isAdding())
        return;  // the row being left could not be stored
    adding_ = true;
    CmdAddNew->setText(SaveCaption);
    TL = false;
    TxtLockd();
    Txt1->setFocus();
}

void FrmWorker::saveAdd()
{
    setInitials();
    if (!Adodc1->store())
        return;  // the box has told why; the add stays open
    adding_ = false;
    Cmddel->setEnabled(true);
    CmdAddNew->setText(AddCaption);
    if (!editing_) {
        TL = true;
        TxtLockd();
    }
}

void FrmWorker::edit()
{
    editing_ = true;
    CmdEdit->setText(SaveCaption);
    TL = false;
    TxtLockd();
    Txt1->setFocus();
}

void FrmWorker::saveEdit()
{
    trimName();
    if (!Adodc1->store())
        return;
    editing_ = false;
    CmdEdit->setText(EditCaption);
    if (!adding_) {
        TL = true;
        TxtLockd();
    }
}

void FrmWorker::removeRow()
{
    if (Adodc1->isAdding() || Adodc1->atEnd())
        return;
    const bool last = Adodc1->count() == 1;
    if (Adodc1->remove() && last)
        Cmddel->setEnabled(false);
}

void FrmWorker::closeEvent(QCloseEvent* event)
{
    // An add or edit still open is stored as its second click would store it.
    if (adding_)
        saveAdd();
    if (editing_)
        saveEdit();
    QWidget::closeEvent(event);
}
