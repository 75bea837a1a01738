#include "masterdata/PartyRegister.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "datacontrols/DataNavigator.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "shell/WindowRegistry.h"
#include "datacontrols/FixedChild.h"

namespace cc::masterdata {

namespace {
const QString Add = QStringLiteral("增加[&A]");
const QString Save = QStringLiteral("保存[&S]");
const QString Modify = QStringLiteral("修改[&E]");
const QString Cancel = QStringLiteral("取消[&C]");
}  // namespace


PartyRegister::PartyRegister(const PartyKind& kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    ui::placeAsFixedChild(this, 500);
}

void PartyRegister::start(const Session& session)
{
    title_ = ui::formControl<QLabel>(this, QStringLiteral("Label1"));
    QFont titleFont = ui::font(QStringLiteral("黑体"), 26.25);
    titleFont.setUnderline(true);
    title_->setFont(titleFont);
    title_->setStyleSheet(QStringLiteral("color: blue;"));
    for (int i = 0; i < kind_.columns.size(); ++i)
        TxtKh << ui::formControl<QWidget>(this, QStringLiteral("TxtKh_%1").arg(i));
    ui::showLines(static_cast<QPlainTextEdit*>(TxtKh.last()), 4);
    navigator_ = ui::formControl<DataNavigator>(this, QStringLiteral("Adodc1"));
    CmdAdd = ui::formControl<QPushButton>(this, QStringLiteral("CmdAdd"));
    CmdModfiy = ui::formControl<QPushButton>(this, QStringLiteral("CmdModfiy"));
    CmdDel = ui::formControl<QPushButton>(this, QStringLiteral("CmdDel"));
    CmdFind = ui::formControl<QPushButton>(this, QStringLiteral("CmdFind"));
    CmdExit = ui::formControl<QPushButton>(this, QStringLiteral("CmdExit"));

    Adodc1 = listSource(this, session.db, kind_.table, QStringLiteral("Adodc1"));
    // Moving away from a row whose boxes were changed never stores silently.
    Adodc1->askBeforeLeaving(this);
    navigator_->setSource(Adodc1);

    connect(CmdAdd, &QPushButton::clicked, this, &PartyRegister::add);
    connect(CmdModfiy, &QPushButton::clicked, this, &PartyRegister::modify);
    connect(CmdDel, &QPushButton::clicked, this, &PartyRegister::removeRow);
    connect(CmdFind, &QPushButton::clicked, this, [this] { windows().open(kind_.searchWindow); });
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);

    loadList();
    locked_ = true;
    TxtLock();
    AdoCap();
    TxtSet();
    const bool any = !Adodc1->isEmpty();  // the first page tells, no count needed
    CmdModfiy->setEnabled(any);
    CmdDel->setEnabled(any);
}

PartyRegister::~PartyRegister() = default;

void PartyRegister::loadList()
{
    Adodc1->open(ListQuery::from(kind_.table).orderBy({kind_.keyColumn}));
}

void PartyRegister::TxtLock()
{
    for (int i = 1; i < TxtKh.size(); ++i) {
        if (auto* line = qobject_cast<QLineEdit*>(TxtKh[i]))
            line->setReadOnly(locked_);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(TxtKh[i]))
            text->setReadOnly(locked_);
    }
}

void PartyRegister::TxtClen()
{
    for (int i = 1; i < TxtKh.size(); ++i) {
        if (auto* line = qobject_cast<QLineEdit*>(TxtKh[i]))
            line->clear();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(TxtKh[i]))
            text->clear();
    }
}

void PartyRegister::AdoCap()
{
    // The count of a long register is read off the window's thread.
    Adodc1->countLater(
        [this] { navigator_->setCaption(QStringLiteral("库中共有 %1").arg(Adodc1->count()) + kind_.countNoun); });
}

void PartyRegister::TxtSet()
{
    Adodc1->unbindAll();
    for (int i = 0; i < TxtKh.size(); ++i) {
        if (auto* line = qobject_cast<QLineEdit*>(TxtKh[i]))
            Adodc1->bind(line, kind_.columns[i]);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(TxtKh[i]))
            Adodc1->bind(text, kind_.columns[i]);
    }
}

void PartyRegister::setMode(Mode mode)
{
    mode_ = mode;
    // An open addition is ended only by its own save or cancel.
    navigator_->setEnabled(mode != Mode::Adding);
    CmdAdd->setText(mode == Mode::Adding ? Save : Add);
    CmdModfiy->setText(mode == Mode::Adding ? Cancel : mode == Mode::Editing ? Save : Modify);
}

void PartyRegister::add()
{
    if (mode_ == Mode::Adding)
        storeNew();
    else
        beginNew();
}

void PartyRegister::beginNew()
{
    wasEmpty_ = Adodc1->count() == 0;
    Adodc1->addNew();
    if (!Adodc1->isAdding())
        return;  // the row being left was kept for the user to decide
    QString key;
    const Outcome drawn = Outcome::of([&] { key = DocumentNumbers::next(Adodc1->db(), kind_.numbers); });
    if (!drawn.done()) {
        // The begun row goes before the failure is told.
        Adodc1->cancel();
        cc::ui::show(this, drawn, QStringLiteral("错误"));
        return;
    }
    static_cast<QLineEdit*>(TxtKh[0])->setText(key);
    TxtClen();
    locked_ = false;
    TxtLock();
    setMode(Mode::Adding);
    CmdModfiy->setEnabled(true);
    CmdDel->setEnabled(false);
}

bool PartyRegister::storeNew()
{
    auto* keyBox = static_cast<QLineEdit*>(TxtKh[0]);
    const auto storeUnderKey = [&] {
        // The key drawn at the addition is checked again under the number
        // lock: another workstation may have stored it meanwhile.
        DocumentNumbers::store(Adodc1->db(), kind_.numbers, keyBox->text(), [&](const QString& key) {
            if (key != keyBox->text())
                keyBox->setText(key);
            // A row the record source did not write rolls the number back.
            if (!Adodc1->store())
                throw Refused{};
        });
    };
    // The record source has told why it did not write the row.
    const auto toldAlready = [](const Refused&) {};
    if (!cc::ui::attempt(this, storeUnderKey, QStringLiteral("错误"), toldAlready))
        return false;
    setMode(Mode::Viewing);
    AdoCap();
    CmdDel->setEnabled(true);
    return true;
}

void PartyRegister::cancelNew()
{
    Adodc1->cancel();
    loadList();
    setMode(Mode::Viewing);
    locked_ = false;
    TxtLock();
    TxtSet();
    CmdModfiy->setEnabled(!wasEmpty_);
    CmdDel->setEnabled(!wasEmpty_);
}

void PartyRegister::modify()
{
    switch (mode_) {
    case Mode::Adding:
        cancelNew();
        return;
    case Mode::Viewing:
        locked_ = false;
        TxtLock();
        setMode(Mode::Editing);
        return;
    case Mode::Editing:
        // A change that could not be stored stays editable for the user to correct.
        if (!Adodc1->store())
            return;
        locked_ = true;
        TxtLock();
        setMode(Mode::Viewing);
        return;
    }
}

void PartyRegister::removeRow()
{
    const QString name = Adodc1->value(kind_.nameColumn).toString();
    if (msg::box(this, kind_.deleteQuestion + name + QStringLiteral(" ”吗？"), msg::Icon::Question, msg::Buttons::YesNo,
                 kind_.deleteTitle) != msg::Answer::Yes)
        return;
    const bool removed = Adodc1->remove();
    if (removed && Adodc1->count() > 0) {
        Adodc1->moveLast();
        AdoCap();
        return;
    }
    // The last row went, or the deletion failed: nothing to change or delete.
    CmdDel->setEnabled(false);
    CmdModfiy->setEnabled(false);
    TxtSet();
    AdoCap();
}

void PartyRegister::closeEvent(QCloseEvent* event)
{
    // What was typed into an open addition or an edited row is not lost
    // without the user's word.
    if (!Adodc1->closeRequested(event, this, [this] { return Adodc1->isAdding() ? storeNew() : Adodc1->store(); }))
        return;
    QWidget::closeEvent(event);
}

}  // namespace cc::masterdata
