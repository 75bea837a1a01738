#pragma once
// "全部赋予": the rights of one user. The user is chosen by login name in
// "操 作 员" (or handed over by user management) and loaded and saved by the
// row's identity. The flags live in this window, listed by category in
// memory; "确 定" writes every flag that differs from the loaded value.

#include <QDialog>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "administration/UserStore.h"
#include "core/Session.h"

namespace Ui {
class FrmUse;
}

class FrmUse : public QDialog {
    Q_OBJECT
public:
    explicit FrmUse(const cc::Session& session, std::optional<cc::admin::UserRef> user = {},
                    QWidget* parent = nullptr);
    ~FrmUse() override;

    // The categories of CmbGnlx, in list order.
    static const QStringList& categories();
    static bool inCategory(const QString& code, int category);

    // What leaving "操 作 员" does: the user of that login name, if any, is
    // loaded and the box locked until "取消本用户".
    void chooseLogin(const QString& login);
    // Loads the chosen user's flags.
    void SetLink();
    // The codes listed now, in list order, and a flag.
    QStringList listedCodes() const { return listed_; }
    QVariant flag(const QString& code) const { return flags_.value(code); }
    // A double-click on a listed row.
    void toggle(int row);
    // "确 定": true when saved (the window then closes).
    bool save();


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void list(const std::function<bool(const cc::admin::CatalogueEntry&)>& keep);
    void showList();
    void grantListed();
    void clearAll();
    void dropUser();

    std::unique_ptr<Ui::FrmUse> ui;
    cc::Session session_;
    cc::Db db_;
    QList<cc::admin::CatalogueEntry> catalogue_;
    std::optional<cc::admin::UserRef> user_;
    QVariantMap loaded_;  // the user's stored flags, by code
    QVariantMap flags_;   // the flags as edited, by code
    QStringList listed_;
};
