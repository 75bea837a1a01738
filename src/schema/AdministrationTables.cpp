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

    return {users, catalogue, toolbar, drawn};
}

}  // namespace schema
