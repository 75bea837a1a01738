/*
 * Edits the rights of one user as flags keyed by code. A user given to the constructor or found by
 * login lands in user_, and SetLink() reads the rights into loaded_ and the working copy flags_.
 * Edits touch flags_ only, and save() sends the differences between the two. listed_ holds the
 * codes now shown, with grid row r standing for listed_[r], so list() or showList() must run after
 * a change to either.
 */
#include "administration/FrmUse.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "datacontrols/DataCombo.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/StoreCall.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"
#include "ui_FrmUse.h"

using namespace cc;

namespace {

// An empty cell means no value, which is kept apart from a stored 0.
QString flagText(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toInt()); }

// Null matches null only. A null flag turned into 0 therefore counts as a change and is sent by
// save().
bool sameFlag(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toInt() == b.toInt();
}

}  // namespace

// The position of a name is the category number that inCategory() switches on, so the two must be
// changed together.
const QStringList& FrmUse::categories()
{
    static const QStringList c = {QStringLiteral("全部设置"), QStringLiteral("系统管理S"), QStringLiteral("基础资料A"),
                                  QStringLiteral("生产管理B"), QStringLiteral("采购管理C"), QStringLiteral("销售管理D"),
                                  QStringLiteral("仓库管理E"), QStringLiteral("财务管理F")};
    return c;
}

// Tests for a letter anywhere in the code, so one code can belong to several categories. "CK" is
// the exception: it contains C, yet category 3 takes it and category 4 turns it away. A number
// outside 0 to 7, such as the -1 of an empty selection, matches nothing.
bool FrmUse::inCategory(const QString& code, int category)
{
    const bool review = code == QStringLiteral("CK");
    switch (category) {
    case 0: return true;
    case 1: return code.contains(QLatin1Char('S'));
    case 2: return code.contains(QLatin1Char('A'));
    case 3: return code.contains(QLatin1Char('B')) || review;
    case 4: return code.contains(QLatin1Char('C')) && !review;
    case 5: return code.contains(QLatin1Char('D'));
    case 6: return code.contains(QLatin1Char('E'));
    case 7: return code.contains(QLatin1Char('F'));
    }
    return false;
}

FrmUse::FrmUse(const Session& session, std::optional<admin::UserRef> user, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::FrmUse>()), session_(session), db_(session.db)
{
    ui->setupUi(this);
    ui->DcCzy->installEventFilter(this);
    ui->CmbGnlx->addItems(categories());

    // Connected after the names were added, because adding the first one changes the current index
    // and would call list() before the catalogue is read.
    connect(ui->CmbGnlx, &QComboBox::currentIndexChanged, this,
            [this](int c) { list([c](const admin::CatalogueEntry& e) { return inCategory(e.code, c); }); });
    connect(ui->CmdLookAll, &QPushButton::clicked, this, [this] { list({}); });
    connect(ui->CmdLookSet, &QPushButton::clicked, this, [this] {
        // The filter is applied once, at the click: a code toggled to 0 afterwards stays in the
        // list until the next listing.
        list([this](const admin::CatalogueEntry& e) {
            const QVariant v = flags_.value(e.code);
            return !v.isNull() && v.toInt() == 1;
        });
    });
    connect(ui->CmdUseAll, &QPushButton::clicked, this, &FrmUse::grantListed);
    connect(ui->CmdClear, &QPushButton::clicked, this, &FrmUse::clearAll);
    connect(ui->CmdUnok, &QPushButton::clicked, this, &FrmUse::dropUser);
    connect(ui->DataGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });
    connect(ui->CmdOk, &QPushButton::clicked, this, [this] { save(); });
    // "退 出" saves as "确 定" does; without a user it simply closes.
    connect(ui->CmdExit, &QPushButton::clicked, this, [this] {
        // A failed save returns false and keeps the dialog open, with the edits still in it.
        if (!user_ || save())
            close();
    });

    // A catalogue that cannot be read lists nothing.
    catalogue_ = cc::ui::attempt(this, [&] { return admin::rightsCatalogueRows(db_); })
                     .value_or(QList<admin::CatalogueEntry>());
    // Gives the grid a 0 for each code before a user is chosen; the editing methods refuse to work
    // until then.
    for (const admin::CatalogueEntry& e : catalogue_)
        flags_.insert(e.code, 0);
    list({});
    if (user) {
        ui->DcCzy->setEditText(user->login);
        ui->TxtName->setText(user->name);
        user_ = user;
        ui->DcCzy->setEnabled(false);
        SetLink();
    }
}

FrmUse::~FrmUse() = default;

void FrmUse::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}

// Gaining focus reloads the login names while keeping the typed text; losing it looks the login
// up. Disabling a focused box also takes its focus away, so the isEnabled() test stops
// chooseLogin() from setting off a second lookup.
bool FrmUse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->DcCzy && event->type() == QEvent::FocusIn) {
        const QString typed = ui->DcCzy->currentText();
        ui->DcCzy->clear();
        if (const auto names = cc::ui::attempt(this, [&] { return admin::loginNames(db_); }))
            ui->DcCzy->addItems(*names);
        ui->DcCzy->setEditText(typed);
    } else if (watched == ui->DcCzy && event->type() == QEvent::FocusOut && ui->DcCzy->isEnabled()) {
        WheelPaging::install(this);
        chooseLogin(ui->DcCzy->currentText());
    }
    return QDialog::eventFilter(watched, event);
}

void FrmUse::chooseLogin(const QString& login)
{
    if (user_ || login.trimmed().isEmpty())
        return;
    // Two optionals are nested: the outer one is empty when the database call failed, the inner
    // one when no such login exists. Either way the box stays open for another entry.
    const auto found = cc::ui::attempt(this, [&] { return admin::findUserByLogin(db_, login); });
    if (!found || !*found)
        return;
    user_ = *found;
    ui->DcCzy->setEditText(user_->login);
    ui->DcCzy->setEnabled(false);
    ui->TxtName->setText(user_->name);
    SetLink();
}

// Three outcomes: a failed read leaves the flags as they were, a user who is gone is announced and
// dropped, and otherwise both maps are filled from the row read.
void FrmUse::SetLink()
{
    if (!user_)
        return;
    const auto read = cc::ui::attempt(this, [&] { return admin::readRights(db_, user_->id); });
    if (!read)
        return;
    const std::optional<QVariantMap>& rights = *read;
    if (!rights) {
        msg::warn(this, QStringLiteral("该用户已不存在！"));
        dropUser();
        return;
    }
    loaded_.clear();
    for (const admin::CatalogueEntry& e : catalogue_) {
        // A code naming no rights column shows an empty flag.
        const QVariant v = rights->value(e.code);
        // Values are brought to int, with null kept as null, so that display and comparison see
        // one form.
        loaded_.insert(e.code, v.isNull() ? QVariant() : QVariant(v.toInt()));
    }
    // Both maps start out equal, so saving without an edit sends no changes.
    flags_ = loaded_;
    list({});
}

// An empty function keeps the whole catalogue, which is what list({}) relies on. The order shown
// is the catalogue's.
void FrmUse::list(const std::function<bool(const admin::CatalogueEntry&)>& keep)
{
    listed_.clear();
    for (const admin::CatalogueEntry& e : catalogue_)
        if (!keep || keep(e))
            listed_ << e.code;
    showList();
}

void FrmUse::showList()
{
    ui->DataGrid1->setRowCount(int(listed_.size()));
    for (int r = 0; r < listed_.size(); ++r) {
        const QString& code = listed_[r];
        QString screen;
        for (const admin::CatalogueEntry& e : catalogue_)
            if (e.code == code)
                screen = e.screen;
        // The table owns its items and deletes the one a cell held before, so rebuilding on each
        // change does not pile them up.
        ui->DataGrid1->setItem(r, 0, new QTableWidgetItem(code));
        ui->DataGrid1->setItem(r, 1, new QTableWidgetItem(screen));
        ui->DataGrid1->setItem(r, 2, new QTableWidgetItem(flagText(flags_.value(code))));
    }
    // Codes and screen names show whole; the flag column takes what is left.
    ui->DataGrid1->resizeColumnsToContents();
}

// Grants just the codes now listed: with one category filtered in, the flags of the others stay
// untouched.
void FrmUse::grantListed()
{
    if (!user_)
        return;
    for (const QString& code : listed_)
        flags_.insert(code, 1);
    showList();
}

// Clears the whole catalogue, not just the codes listed, and so drops the filter first to show
// everything affected. Without a user it only resets the list.
void FrmUse::clearAll()
{
    list({});
    if (!user_)
        return;
    for (const admin::CatalogueEntry& e : catalogue_)
        flags_.insert(e.code, 0);
    showList();
}

void FrmUse::toggle(int row)
{
    if (!user_ || row < 0 || row >= listed_.size())
        return;
    const QVariant v = flags_.value(listed_[row]);
    // 0 becomes 1 and anything else, null included, becomes 0: a null flag takes two double clicks
    // to reach 1.
    flags_.insert(listed_[row], !v.isNull() && v.toInt() == 0 ? 1 : 0);
    showList();
}

// Unsaved edits are discarded. clearAll() has to come before the reset, since without a user it
// would leave the old flags standing.
void FrmUse::dropUser()
{
    clearAll();
    user_.reset();
    loaded_.clear();
    ui->DcCzy->setEditText(QString());
    ui->TxtName->clear();
    ui->DcCzy->setEnabled(true);
}

bool FrmUse::save()
{
    if (!user_)
        return false;
    // Only differences are sent: with X loaded as 0 and Y as 1, granting both sends X alone.
    // Rights not edited here are thus not written back over a change made elsewhere in the
    // meantime.
    QVariantMap changed;
    for (auto it = flags_.constBegin(); it != flags_.constEnd(); ++it)
        if (!sameFlag(it.value(), loaded_.value(it.key())))
            changed.insert(it.key(), it.value());
    const auto saved = cc::ui::attempt(this, [&] { return admin::saveRights(db_, user_->id, changed); });
    if (!saved)
        return false;
    if (saved->userGone) {
        msg::warn(this, QStringLiteral("该用户已不存在，权限未保存！"));
        return false;
    }
    // Skipped codes do not count as failure: after the warning the save still ends with the
    // success message and closes the dialog.
    if (!saved->skipped.isEmpty())
        msg::warn(this, QStringLiteral("以下权限编号没有对应的权限列，未保存：") + saved->skipped.join(QStringLiteral("、")));
    msg::info(this, QStringLiteral("设置成功"));
    close();
    return true;
}
