#include "schema/Schema.h"

#include "schema/Rights.h"

namespace schema {

QList<Table> administrationTables()
{
    Table users{QStringLiteral("系统人员"), QStringLiteral("administration"), {}, {}, {}};
    users.columns = {text(QStringLiteral("用户名")), text(QStringLiteral("姓名")), text(QStringLiteral("职务")),
                     text(QStringLiteral("口令")), yesNo(QStringLiteral("默认登陆"))};
    // A new user starts with every right switched off.
    for (const QString& code : allRightsCodes())
        users.columns << yesNo(code, 0);
    users.columns << identity();
    users.indexes = {{{QStringLiteral("用户名")}, false}, {{QStringLiteral("姓名")}, false}};

    Table catalogue{QStringLiteral("权限设置"), QStringLiteral("administration"), {}, {}, {}};
    catalogue.columns = {text(QStringLiteral("界面编号")), text(QStringLiteral("界面名称")),
                         integer(QStringLiteral("进入"), 0), identity()};
    for (const RightsCode& r : rightsCatalogue())
        catalogue.starterRows << QVariantMap{{QStringLiteral("界面编号"), r.code},
                                             {QStringLiteral("界面名称"), r.screen},
                                             {QStringLiteral("进入"), 0}};

    Table toolbar{QStringLiteral("自定义工具栏"), QStringLiteral("administration"), {}, {}, {}};
    for (const QString& flag : toolbarFlagColumns())
        toolbar.columns << yesNo(flag, 0);
    toolbar.columns << text(QStringLiteral("使用者")) << identity();
    toolbar.indexes = {{{QStringLiteral("使用者")}, false}};

    // Every number of a kind a window keeps across several stores ("X",
    // "CG", "KC") once it was given to a store: such a number is never given
    // again, even after all rows carrying it are deleted. Written in the
    // store's transaction under the kind's number lock.
    Table drawn{QStringLiteral("已用单号"), QStringLiteral("administration"), {}, {}, {}};
    drawn.columns = {text(QStringLiteral("种类")), text(QStringLiteral("单号")), identity()};
    drawn.indexes = {{{QStringLiteral("种类"), QStringLiteral("单号")}, true},
                     {{QStringLiteral("种类"), QStringLiteral("单号")}, false, QStringLiteral("单号")}};

    // Numbers taken by open voucher previews ("C", "J", "K"): a preview takes
    // its number here under the kind's number lock, renews it while it stays
    // open and gives it back when it closes without printing (持有者 emptied);
    // the print that issues the voucher deletes the row. 持有者 is the key
    // made for that one preview, never a host name; 续期 is the database's
    // clock (seconds) at the last renewal. A number given back, or one whose
    // preview stopped renewing it for the lease time (its program is gone),
    // is taken again by the next preview of its kind.
    Table held{QStringLiteral("预留单号"), QStringLiteral("administration"), {}, {}, {}};
    held.columns = {text(QStringLiteral("种类")), text(QStringLiteral("单号")), text(QStringLiteral("持有者")),
                    real(QStringLiteral("续期")), identity()};
    held.indexes = {{{QStringLiteral("种类"), QStringLiteral("单号")}, true}, {{QStringLiteral("持有者")}, false}};

    // The runs of the shared working tables (帐单, 工时汇总): one row per
    // run (批次, the key its rows carry), the table it fills (表名) and the
    // database's clock (seconds) when it was begun or last renewed by its
    // open window (续期). A run not renewed for a day is deleted with its
    // rows by the next run of its table.
    Table runs{QStringLiteral("工作批次"), QStringLiteral("administration"), {}, {}, {}};
    runs.columns = {text(QStringLiteral("批次")), text(QStringLiteral("表名")), real(QStringLiteral("续期")), identity()};
    runs.indexes = {{{QStringLiteral("批次")}, false}, {{QStringLiteral("表名"), QStringLiteral("续期")}, false}};

    return {users, catalogue, toolbar, drawn, held, runs};
}

}  // namespace schema
