#include "administration/FrmUse.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "datacontrols/DataCombo.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "datacontrols/WheelPaging.h"

using namespace cc;

namespace {

QString flagText(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toInt()); }

bool sameFlag(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toInt() == b.toInt();
}

}  // namespace

const QStringList& FrmUse::categories()
{
    static const QStringList c = {QStringLiteral("全部设置"), QStringLiteral("系统管理S"), QStringLiteral("基础资料A"),
                                  QStringLiteral("生产管理B"), QStringLiteral("采购管理C"), QStringLiteral("销售管理D"),
                                  QStringLiteral("仓库管理E"), QStringLiteral("财务管理F")};
    return c;
}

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
    : QDialog(parent), session_(session), db_(session.db)
{
    setObjectName(QStringLiteral("FrmUse"));
    setWindowTitle(QStringLiteral("全部赋予"));

    DcCzy = new DataCombo(this);
    DcCzy->setObjectName(QStringLiteral("DcCzy"));
    DcCzy->setEditable(true);
    DcCzy->installEventFilter(this);
    TxtName = new QLineEdit(this);
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setReadOnly(true);
    CmbGnlx = new QComboBox(this);
    CmbGnlx->setObjectName(QStringLiteral("CmbGnlx"));
    CmbGnlx->addItems(categories());
    DataGrid1 = new QTableWidget(0, 3, this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setHorizontalHeaderLabels({QStringLiteral("界面编号"), QStringLiteral("界面名称"), QStringLiteral("进入")});
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);

    const auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    CmdUseAll = button(QStringLiteral("CmdUseAll"), QStringLiteral("全部赋予"));
    CmdClear = button(QStringLiteral("CmdClear"), QStringLiteral("全部清除"));
    CmdLookAll = button(QStringLiteral("CmdLookAll"), QStringLiteral("查看全部"));
    CmdLookSet = button(QStringLiteral("CmdLookSet"), QStringLiteral("分配结果"));
    CmdUnok = button(QStringLiteral("CmdUnok"), QStringLiteral("取消本用户"));
    CmdOk = button(QStringLiteral("CmdOk"), QStringLiteral("确 定"));
    CmdExit = button(QStringLiteral("CmdExit"), QStringLiteral("退 出"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("操 作 员"), this), 0, 0);
    grid->addWidget(DcCzy, 0, 1);
    grid->addWidget(TxtName, 0, 2);
    grid->addWidget(CmbGnlx, 0, 3);
    grid->addWidget(DataGrid1, 1, 0, 1, 4);
    auto* buttons = new QGridLayout;
    int at = 0;
    for (QPushButton* b : {CmdUseAll, CmdClear, CmdLookAll, CmdLookSet, CmdUnok, CmdOk, CmdExit})
        buttons->addWidget(b, 0, at++);
    grid->addLayout(buttons, 2, 0, 1, 4);
    resize(ui::px(8500), ui::px(6500));

    connect(CmbGnlx, &QComboBox::currentIndexChanged, this,
            [this](int c) { list([c](const admin::CatalogueEntry& e) { return inCategory(e.code, c); }); });
    connect(CmdLookAll, &QPushButton::clicked, this, [this] { list({}); });
    connect(CmdLookSet, &QPushButton::clicked, this, [this] {
        list([this](const admin::CatalogueEntry& e) {
            const QVariant v = flags_.value(e.code);
            return !v.isNull() && v.toInt() == 1;
        });
    });
    connect(CmdUseAll, &QPushButton::clicked, this, &FrmUse::grantListed);
    connect(CmdClear, &QPushButton::clicked, this, &FrmUse::clearAll);
    connect(CmdUnok, &QPushButton::clicked, this, &FrmUse::dropUser);
    connect(DataGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { save(); });
    // "退 出" saves as "确 定" does; without a user it simply closes.
    connect(CmdExit, &QPushButton::clicked, this, [this] {
        if (!user_ || save())
            close();
    });

    try {
        catalogue_ = admin::rightsCatalogueRows(db_);
    } catch (const DbError& e) {
        msg::dbError(this, e);
    }
    for (const admin::CatalogueEntry& e : catalogue_)
        flags_.insert(e.code, 0);
    list({});
    if (user) {
        DcCzy->setEditText(user->login);
        TxtName->setText(user->name);
        user_ = user;
        DcCzy->setEnabled(false);
        SetLink();
    }
}

void FrmUse::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ui::centre(this);
}

bool FrmUse::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DcCzy && event->type() == QEvent::FocusIn) {
        const QString typed = DcCzy->currentText();
        DcCzy->clear();
        try {
            DcCzy->addItems(admin::loginNames(db_));
        } catch (const DbError& e) {
            msg::dbError(this, e);
        }
        DcCzy->setEditText(typed);
    } else if (watched == DcCzy && event->type() == QEvent::FocusOut && DcCzy->isEnabled()) {
        WheelPaging::install(this);
        chooseLogin(DcCzy->currentText());
    }
    return QDialog::eventFilter(watched, event);
}

void FrmUse::chooseLogin(const QString& login)
{
    if (user_ || login.trimmed().isEmpty())
        return;
    std::optional<admin::UserRef> found;
    try {
        found = admin::findUserByLogin(db_, login);
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return;
    }
    if (!found)
        return;
    user_ = found;
    DcCzy->setEditText(found->login);
    DcCzy->setEnabled(false);
    TxtName->setText(found->name);
    SetLink();
}

void FrmUse::SetLink()
{
    if (!user_)
        return;
    std::optional<QVariantMap> rights;
    try {
        rights = admin::readRights(db_, user_->id);
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return;
    }
    if (!rights) {
        msg::warn(this, QStringLiteral("该用户已不存在！"));
        dropUser();
        return;
    }
    loaded_.clear();
    for (const admin::CatalogueEntry& e : catalogue_) {
        // A code naming no rights column shows an empty flag.
        const QVariant v = rights->value(e.code);
        loaded_.insert(e.code, v.isNull() ? QVariant() : QVariant(v.toInt()));
    }
    flags_ = loaded_;
    list({});
}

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
    DataGrid1->setRowCount(int(listed_.size()));
    for (int r = 0; r < listed_.size(); ++r) {
        const QString& code = listed_[r];
        QString screen;
        for (const admin::CatalogueEntry& e : catalogue_)
            if (e.code == code)
                screen = e.screen;
        DataGrid1->setItem(r, 0, new QTableWidgetItem(code));
        DataGrid1->setItem(r, 1, new QTableWidgetItem(screen));
        DataGrid1->setItem(r, 2, new QTableWidgetItem(flagText(flags_.value(code))));
    }
}

void FrmUse::grantListed()
{
    if (!user_)
        return;
    for (const QString& code : listed_)
        flags_.insert(code, 1);
    showList();
}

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
    flags_.insert(listed_[row], !v.isNull() && v.toInt() == 0 ? 1 : 0);
    showList();
}

void FrmUse::dropUser()
{
    clearAll();
    user_.reset();
    loaded_.clear();
    DcCzy->setEditText(QString());
    TxtName->clear();
    DcCzy->setEnabled(true);
}

bool FrmUse::save()
{
    if (!user_)
        return false;
    QVariantMap changed;
    for (auto it = flags_.constBegin(); it != flags_.constEnd(); ++it)
        if (!sameFlag(it.value(), loaded_.value(it.key())))
            changed.insert(it.key(), it.value());
    admin::RightsSaved saved;
    try {
        saved = admin::saveRights(db_, user_->id, changed);
    } catch (const DbError& e) {
        msg::dbError(this, e);
        return false;
    }
    if (saved.userGone) {
        msg::warn(this, QStringLiteral("该用户已不存在，权限未保存！"));
        return false;
    }
    if (!saved.skipped.isEmpty())
        msg::warn(this, QStringLiteral("以下权限编号没有对应的权限列，未保存：") + saved.skipped.join(QStringLiteral("、")));
    msg::info(this, QStringLiteral("设置成功"));
    close();
    return true;
}
