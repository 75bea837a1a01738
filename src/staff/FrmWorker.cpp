/*
 * Keeps the staff list and the boxes of the current employee on one record source, and switches
 * those boxes between locked and open. The add and edit buttons each work as a pair of clicks: the
 * first opens the boxes, the second stores the row. Leaving a row stores it as well, so the
 * window's own flags have to follow the record source when an add ends that way. Searches replace
 * the list's query once typing pauses, and the boxes lock again only when neither an add nor an
 * edit is open.
 */
#include "staff/FrmWorker.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Pinyin.h"
#include "datacontrols/Ui.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/TypingPause.h"
#include "datacontrols/WheelPaging.h"
#include "ui_FrmWorker.h"

using namespace cc;

namespace {
const QString AddCaption = QStringLiteral("添加[&A]");
const QString EditCaption = QStringLiteral("修改[&E]");
const QString SaveCaption = QStringLiteral("保存[&S]");
const QString Table = QStringLiteral("ygb");
}  // namespace

FrmWorker::FrmWorker(const Session& session, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::FrmWorker>()), session_(session)
{
    ui::scrollable(this, *ui);
    // The list takes the room the panel leaves.
    ui->splitter->setStretchFactor(0, 1);

    Adodc1 = listSource(this, session_.db, Table);
    // Whatever leaves a new row (a search, another row clicked) stores it as
    // the second click of "添加[&A]" would: with its initials.
    Adodc1->setLeaveRule([this](RecordSource& source) {
        // A new row needs its initials before it is stored. An existing one is touched only if it
        // was changed, so merely walking through the list rewrites nothing.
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
            ui->CmdAddNew->setText(AddCaption);
            ui->Cmddel->setEnabled(true);
            // An edit still open keeps the boxes unlocked.
            if (!editing_) {
                TL = true;
                TxtLockd();
            }
        }
    });

    ui->DataGrid1->setShownColumns({QStringLiteral("姓名"), QStringLiteral("name"), QStringLiteral("电话"),
                                    QStringLiteral("地址"), QStringLiteral("备注")});
    ui->DataGrid1->column(QStringLiteral("name")).setCaption(QStringLiteral("Name"));

    connect(ui->CmdAddNew, &QPushButton::clicked, this, [this] { adding_ ? saveAdd() : addNew(); });
    connect(ui->CmdEdit, &QPushButton::clicked, this, [this] { editing_ ? saveEdit() : edit(); });
    connect(ui->Cmddel, &QPushButton::clicked, this, &FrmWorker::removeRow);
    connect(ui->CmdOk, &QPushButton::clicked, this, &QWidget::close);
    // Each box searches on its own once typing pauses, off the window's thread.
    searchPause_ = new TypingPause(this, [] {});
    // The searches do not combine: each one lists by its own column and ignores what the other two
    // boxes hold. Only the 姓名 box falls back to initials.
    for (auto [box, column] : {std::pair{ui->TxtYg, "姓名"}, std::pair{ui->TxtDh, "电话"}, std::pair{ui->TxtDz, "地址"}}) {
        const QString col = QString::fromUtf8(column);
        const bool byName = box == ui->TxtYg;
        connect(box, &QLineEdit::textChanged, this, [this, col, byName](const QString& t) {
            // The text and column are captured by value, as the search runs after the pause, when
            // the signal's argument is gone.
            searchPause_->typed([this, col, t, byName] { search(col, t, byName); });
        });
    }

    showAll();
    TL = true;
    TxtLockd();
    Adodc1->bind(ui->Txt1, QStringLiteral("姓名"));
    Adodc1->bind(ui->Txt2, QStringLiteral("电话"));
    Adodc1->bind(ui->Txt3, QStringLiteral("地址"));
    Adodc1->bind(ui->Txt4, QStringLiteral("备注"));
    ui->DataGrid1->setSource(Adodc1);
    // Nothing to delete; the button comes back once a new row has been stored.
    if (Adodc1->isEmpty())
        ui->Cmddel->setEnabled(false);
    WheelPaging::install(this);
}

// Defined here because unique_ptr needs the complete Ui::FrmWorker to delete it, and the header
// only declares that class.
FrmWorker::~FrmWorker() = default;

// Only applies TL, so callers set the flag first and then call this.
void FrmWorker::TxtLockd()
{
    for (QLineEdit* box : {ui->Txt1, ui->Txt2, ui->Txt3})
        box->setReadOnly(TL);
    ui->Txt4->setReadOnly(TL);
}

void FrmWorker::showAll() { Adodc1->open(ListQuery::from(QStringLiteral("ygb")).orderBy({QStringLiteral("id")})); }

// An empty text brings the full list back. Otherwise the column is searched for the text and, for
// names, the initials are tried when that list comes back empty: "zs" is in no 姓名, but can find 张三
// through the column name. The second query has no follow-up, so the search ends there even
// without a match.
void FrmWorker::search(const QString& column, const QString& text, bool initialsFallback)
{
    if (text.isEmpty()) {
        Adodc1->openLater(ListQuery::from(QStringLiteral("ygb")).orderBy({QStringLiteral("id")}));
        return;
    }
    const Db db = Adodc1->db();
    QVariantList params;
    const QString where = db.contains(QStringLiteral("ygb"), column, text, params);
    // Read off the window's thread; a name found nowhere is looked for
    // among the names' initials next.
    Adodc1->openLater(ListQuery::from(QStringLiteral("ygb")).where(where, params).orderBy({QStringLiteral("id")}),
                      [this, db, text, initialsFallback] {
                          // Runs after the first list has been read; before that isEmpty() would
                          // still speak of the previous list.
                          if (!initialsFallback || !Adodc1->isEmpty())
                              return;
                          QVariantList initials;
                          const QString byInitials =
                              db.containsIgnoringCase(QStringLiteral("ygb"), QStringLiteral("name"), text, initials);
                          Adodc1->openLater(ListQuery::from(QStringLiteral("ygb"))
                                                .where(byInitials, initials)
                                                .orderBy({QStringLiteral("id")}));
                      });
}

void FrmWorker::trimName()
{
    // The name is stored without blanks around it.
    if (ui->Txt1->text() != ui->Txt1->text().trimmed())
        ui->Txt1->setText(ui->Txt1->text().trimmed());
}

// Written straight into the record, since no box is bound to the column name. Must run before
// store() so that the initials go in with the new row.
void FrmWorker::setInitials()
{
    trimName();
    Adodc1->setValue(QStringLiteral("name"), ModTow::PinyinInitials(ui->Txt1->text().trimmed()));
}

void FrmWorker::addNew()
{
    Adodc1->addNew();
    if (!Adodc1->isAdding())
        return;  // the row being left could not be stored
    // Set only after the record source has really begun the new row, so a refused add leaves the
    // button and the boxes as they were.
    adding_ = true;
    ui->CmdAddNew->setText(SaveCaption);
    TL = false;
    TxtLockd();
    ui->Txt1->setFocus();
}

void FrmWorker::saveAdd()
{
    setInitials();
    if (!Adodc1->store())
        return;  // the box has told why; the add stays open
    adding_ = false;
    ui->Cmddel->setEnabled(true);
    ui->CmdAddNew->setText(AddCaption);
    // An add and an edit can be open together; whichever is stored last locks the boxes.
    if (!editing_) {
        TL = true;
        TxtLockd();
    }
}

// A mode of the window rather than of one row: moving to another employee stores the changed row
// through the leave rule, and the boxes stay open until saveEdit succeeds.
void FrmWorker::edit()
{
    editing_ = true;
    ui->CmdEdit->setText(SaveCaption);
    TL = false;
    TxtLockd();
    ui->Txt1->setFocus();
}

void FrmWorker::saveEdit()
{
    trimName();
    // On failure the edit stays open, with its caption and unlocked boxes, so the entry can be
    // corrected.
    if (!Adodc1->store())
        return;
    editing_ = false;
    ui->CmdEdit->setText(EditCaption);
    if (!adding_) {
        TL = true;
        TxtLockd();
    }
}

void FrmWorker::removeRow()
{
    // The delete button stays enabled during an add, so the unstored row is kept from deletion
    // here.
    if (Adodc1->isAdding() || Adodc1->atEnd())
        return;
    // Counted before the removal, which changes the number; the button is disabled only if the
    // removal then succeeds.
    const bool last = Adodc1->count() == 1;
    if (Adodc1->remove() && last)
        ui->Cmddel->setEnabled(false);
}

void FrmWorker::closeEvent(QCloseEvent* event)
{
    // An add or edit still open is stored as its second click would store it.
    if (adding_)
        saveAdd();
    // Follows saveAdd, because only that one gives a new row its initials.
    if (editing_)
        saveEdit();
    QWidget::closeEvent(event);
}
