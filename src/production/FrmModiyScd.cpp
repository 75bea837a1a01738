/*
 * Edits the lines of one production order that share an item number, one line at a time, through
 * text boxes bound to a record source. The constructor finds the lines, moves to the requested
 * one, binds the boxes and locks them. One button then alternates between opening the boxes and
 * saving them, with editing_ as the shared state that also decides whether closing asks a
 * question. The closed signal goes out only once it is settled that the window closes.
 */
#include "production/FrmModiyScd.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/Values.h"
#include "datacontrols/DataNavigator.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"
#include "datacontrols/ListSetup.h"
#include "datacontrols/StoreCall.h"
#include "production/ProductionOrderStore.h"
#include "ui_FrmModiyScd.h"

using namespace cc;

FrmModiyScd::FrmModiyScd(const Session& session, const QVariant& lineId, const QString& number, const QString& item,
                         QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::FrmModiyScd>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);

    Adodc1 = listSource(this, session.db, QStringLiteral("生产单"), QStringLiteral("Adodc1"));
    ui->Nav->setSource(Adodc1);

    connect(ui->CmdEdit, &QPushButton::clicked, this, &FrmModiyScd::edit);
    connect(ui->CmdDel, &QPushButton::clicked, this, &FrmModiyScd::deleteLine);
    connect(ui->CmdFindFzr, &QPushButton::clicked, this, &FrmModiyScd::findStaff);
    connect(ui->CmdExit, &QPushButton::clicked, this, &QWidget::close);

    // The item as stored may carry blanks: the lines are found by the trimmed one.
    Adodc1->open(ListQuery::from(QStringLiteral("生产单"))
                     .where(QStringLiteral("单号 = ? AND TRIM(货号) = ?"), {number.trimmed(), item.trimmed()})
                     .orderBy({QStringLiteral("id")}));
    showCount();
    Adodc1->count();
    // The lines may be loaded in parts, so more are fetched until the wanted id turns up or none
    // remain. An id that is no longer there leaves the source on the row it had after opening.
    while (Adodc1->rowOfId(lineId) < 0 && Adodc1->canFetchMore())
        Adodc1->fetchMore();
    if (const int row = Adodc1->rowOfId(lineId); row >= 0)
        Adodc1->setCurrentRow(row);
    Set_Txt();
    lock(true);
}

FrmModiyScd::~FrmModiyScd() = default;

void FrmModiyScd::Set_Txt()
{
    Adodc1->unbindAll();
    Adodc1->bind(ui->TxtDh, QStringLiteral("单号"));
    Adodc1->bind(ui->TxtHyh, QStringLiteral("合约号"));
    Adodc1->bind(ui->TxtHh, QStringLiteral("货号"));
    Adodc1->bind(ui->TxtSl, QStringLiteral("数量"));
    Adodc1->bind(ui->TxtJs, QStringLiteral("件数"));
    Adodc1->bind(ui->TxtRq, QStringLiteral("日期"));
    Adodc1->bind(ui->Txtbz, QStringLiteral("备注"));
    Adodc1->bind(ui->TxtFzr1, QStringLiteral("负责人1"));
    Adodc1->bind(ui->TxtFzr2, QStringLiteral("负责人2"));
    Adodc1->bind(ui->TxtFzr3, QStringLiteral("负责人3"));
}

void FrmModiyScd::showCount()
{
    ui->Nav->setCaption(QStringLiteral("共检索到 ") + QString::number(Adodc1->count()) + QStringLiteral(" 条记录！"));
}

void FrmModiyScd::lock(bool locked)
{
    for (QLineEdit* b : {ui->TxtHyh, ui->TxtHh, ui->TxtSl, ui->TxtJs, ui->TxtRq, ui->Txtbz, ui->TxtFzr1, ui->TxtFzr2,
                         ui->TxtFzr3})
        b->setReadOnly(locked);
    // Set nowhere else, so edit() and closeEvent() can rely on it to match the read-only state of
    // the boxes and the button's caption.
    editing_ = !locked;
    ui->CmdEdit->setText(locked ? EditCaption : SaveCaption);
    // The arrows stay still while an edit is open: the edit belongs to the line shown.
    ui->Nav->setEnabled(locked);
}

void FrmModiyScd::edit()
{
    if (!editing_)
        lock(false);
    else
        save();
}

// False means the edit must stay open: the boxes remain unlocked, and closeEvent() keeps the
// window.
bool FrmModiyScd::save()
{
    if (Adodc1->atEnd()) {
        // No line left: nothing to store.
        Adodc1->cancel();
        lock(true);
        return true;
    }
    const QString date = ui->TxtRq->text().trimmed();
    // An empty date passes. Other text must parse to a real date, or the save stops before
    // anything is written.
    if (!date.isEmpty() && values::fromText(date, schema::ColType::Date).typeId() != QMetaType::QDate) {
        msg::warn(this, BadDateMessage);
        ui->TxtRq->setFocus();
        return false;
    }
    if (!Adodc1->store())
        return false;
    lock(true);
    return true;
}

void FrmModiyScd::deleteLine()
{
    if (Adodc1->atEnd())
        return;
    if (!msg::ask(this, QStringLiteral("确实要删除此记录吗？")))
        return;
    // Values typed but not stored are dropped first, so the removal does not meet an open edit on
    // the same line.
    Adodc1->cancel();
    if (Adodc1->remove()) {
        lock(true);
        showCount();
    }
}

void FrmModiyScd::findStaff()
{
    const auto p = cc::ui::attempt(
        this, [&] { return ProductionOrderStore(Adodc1->db()).packing(ui->TxtHh->text()); }, QStringLiteral("错误"));
    if (!p || p->rows == 0)
        return;
    const std::pair<QLineEdit*, QString> staff[] = {{ui->TxtFzr1, p->staff1}, {ui->TxtFzr2, p->staff2},
                                                    {ui->TxtFzr3, p->staff3}};
    // A box is overwritten only where the packaging data has a name: with staff1 filled and the
    // others empty, the second and third boxes keep their text.
    for (const auto& [b, name] : staff)
        if (!name.isEmpty())
            b->setText(name);
}

void FrmModiyScd::closeEvent(QCloseEvent* event)
{
    if (editing_) {
        if (msg::ask(this, RecordSource::LeaveQuestion)) {
            if (!save()) {
                event->ignore();
                return;
            }
        } else {
            Adodc1->cancel();
            lock(true);
        }
    }
    emit closed();
    // QWidget's handler is called and not QDialog's, because the latter calls reject(), which here
    // leads back to close().
    QWidget::closeEvent(event);
}

void FrmModiyScd::reject() { close(); }
