/*
 * Builds the command tables once, on first use, and hands out references to the same constant
 * lists afterwards. Strings tie the tables together: a toolbar button names a menu item, which
 * menuItem looks up to find the command, while a tree node and its action share nothing but their
 * text. Renaming an entry in one table therefore means renaming it in the other, since no step
 * here checks that the two sides match. Small helpers build a menu item and then adjust a copy of
 * it, so each row of the menu table reads as one expression.
 */
#include "shell/MainMenus.h"

namespace cc::mainmenu {

namespace {

// The literals are read as UTF-8, so this source has to stay in that encoding for the Chinese
// captions to survive. Left-out arguments mean no target, no rights code and no toolbar button.
MenuItem item(const char* caption, const char* name, Does does, const char* target = "", const char* right = "",
              int button = 0)
{
    MenuItem m;
    m.caption = QString::fromUtf8(caption);
    m.name = QString::fromUtf8(name);
    m.does = does;
    m.target = QString::fromUtf8(target);
    m.right = QString::fromUtf8(right);
    m.button = button;
    return m;
}

// Separators carry a name like other items, so menuItem finds them too; a new one needs a name not
// used in any menu.
MenuItem line(const char* name) { return item("-", name, Does::Separator); }

// Takes the item by value and returns the changed copy, as hidden and under do, which lets the
// helpers nest in either order: hidden(keyed(...)) sets both fields.
MenuItem keyed(MenuItem m, const char* shortcut)
{
    m.shortcut = QString::fromUtf8(shortcut);
    return m;
}

// Clears only the shown flag; the item stays in the table and can still be looked up. Toolbar
// button 15 relies on this: its name FindKh leads to a hidden item whose target is FrmFindKh.
// Deleting such an item would leave its button without a command.
MenuItem hidden(MenuItem m)
{
    m.shown = false;
    return m;
}

// Submenu entries stay in the same flat list as their parent item and point to it by name. In the
// table below the parent FindBill comes before its three entries, so a single pass in order meets
// the parent first.
MenuItem under(MenuItem m, const char* parent)
{
    m.parent = QString::fromUtf8(parent);
    return m;
}

Menu menu(const char* caption, const char* name, QList<MenuItem> items)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(name), std::move(items)};
}

}  // namespace

const QList<Menu>& menus()
{
    using D = Does;
    // The list is constant and lives until the program ends, so pointers to its items, such as
    // those menuItem returns, stay valid. The button number in a row must agree with the position
    // that toolButtons gives the same item.
    static const QList<Menu> all = {
        menu("系统管理[&S]", "System",
             {item("密码修改", "sysmm", D::Open, "FrmModifyPS"),
              item("数据库配置检查", "PetDataSet", D::Open, "FrmDatabaseSet"),
              keyed(item("数据库备份/恢复", "PetBak", D::Open, "FrmBack"), "F11"),
              item("复制数据库", "PetCopy", D::AdminRepair, "FrmCopyDb"),
              item("数据清空", "clrsj", D::Nothing, "", "S1"),
              line("line"),
              item("权限设置", "sysqx", D::Open, "FrmUse", "S2"),
              item("用户管理", "SysUser", D::Open, "FrmYhgl", "S3")}),
        menu("基础资料[&A]", "PetBasics",
             {item("产品资料录入", "PetRk", D::Open, "FrmInsert", "A1", 4),
              item("包装资料设置", "PetHh", D::Open, "FrmHh", "A2", 5),
              item("纸箱资料录入", "PetZxdj", D::Open, "FrmZxdj", "", 6),
              line("JCLine"),
              item("客户档案", "Khzl", D::Open, "FrmKH", "A3", 14),
              hidden(item("客户查询", "FindKh", D::Open, "FrmFindKh", "", 15)),
              item("供货商档案", "Cjzl", D::Open, "FrmGys", "A4", 16),
              hidden(item("供货商资料查询", "FindCj", D::Open, "FrmFindGys", "", 17)),
              line("line7"),
              item("公司信息输入", "StsLtd", D::Nothing),
              item("公司内部规章制度", "MnuLtdZd", D::CompanyRules)}),
        menu("生产管理[&B]", "PetProduction",
             {item("生产安排单", "PetScd", D::Open, "FrmScd", "B1", 12),
              line("SCLine"),
              item("准开单审核", "PetCK", D::Open, "FrmCK", "CK", 18),
              item("生产总账", "PetWorkZz", D::Open, "FrmSczz", "B3", 20),
              item("开单管理", "PetKd", D::Open, "FrmKd", "B4", 21),
              item("库存生产单", "PetKc", D::Open, "FrmKc", "B5"),
              line("line3"),
              item("加工发放纪录", "WorkGh", D::Open, "FrmGh", "B6", 8),
              item("工具发放记录", "PetGj", D::Pending, "", "B7", 9)}),
        menu("采购管理[&C]", "MainPurchase", {item("采购入库", "LtdCg", D::Open, "FrmCg", "C1", 19)}),
        menu("销售管理[&D]", "PetSale",
             {item("客户订单", "Khdd", D::Open, "FrmDd", "D1", 10),
              item("海运出口委托", "PetWt", D::Open, "FrmWt", "D2", 11),
              item("核账单", "PetHzd", D::Open, "FrmHzd", "D3", 13),
              item("报价单", "PetBjd", D::Announced),
              item("发货单", "PetChd", D::OpenModal, "FrmFhd"),
              line("line6"),
              item("单据查询", "FindBill", D::Submenu),
              under(item("报价单查询", "PetFindBjd", D::Open, "FrmFindBjd"), "FindBill"),
              under(item("订货单查询", "FindDhd", D::Nothing), "FindBill"),
              under(item("发货单查询", "FindFhd", D::Open, "FrmFindFhd"), "FindBill")}),
        menu("仓库管理[&E]", "MainCk", {item("实时库存", "CKkc", D::Open, "FrmSskc")}),
        menu("职工管理[&F]", "MainWork",
             {item("职工档案", "Petworker", D::Open, "FrmWorker", "F1", 7),
              line("ZGLine"),
              item("职工考勤登记", "workertime", D::Open, "FrmWorkertime", "F2", 22),
              item("职工考勤汇总", "WorkerCount", D::Open, "FrmWorkerCount", "F3", 23)}),
        menu("财务管理[&G]", "PetReckoning",
             {item("应收应付款", "PetYsyf", D::Open, "FrmYsYf", "G1"),
              item("现金日记帐", "PetJz", D::Pending, "", "G2"),
              item("职工工资", "WorkGz", D::Open, "Frmdc", "G4"),
              line("line4"),
              item("账目明细查询", "PetCount", D::Open, "FrmRtj", "G3")}),
        menu("查询[&I]", "PetFind", {item("生产账目查询", "Find_Work", D::Open, "FrmFind_work")}),
        // The same access key as 财务管理[&G], as the menus always had it.
        menu("错误处理[&G]", "PET_ERROR", {item("数据错误处理", "Data_err", D::AdminRepair, "FrmErr")}),
        menu("视图[&V]", "PetTools",
             {keyed(item("显示/隐藏工具栏", "MnuTools", D::ToggleToolbar), "F7"),
              item("自定义常用工具栏", "MnuTool", D::Open, "FrmSetTool"),
              line("line8"),
              keyed(item("显示/隐藏浮动面板", "Petcalculator", D::Pending), "F8"),
              hidden(keyed(item("使用/取消信息管理树", "MmuTree", D::ToggleTree), "F9"))}),
        menu("帮助[&H]", "help",
             {item("关于[&A]", "About", D::Open, "frmAbout"),
              line("line2"),
              keyed(item("帮助 ", "helpp", D::Open, "frmAbout"), "F1")}),
    };
    return all;
}

// Searches the menus in order and returns the first exact, case-sensitive match, so item names
// have to be unique across all menus. Menu names are not searched: "helpp" finds an item, "help"
// gives nullptr, and so does an empty name.
const MenuItem* menuItem(const QString& name)
{
    for (const Menu& m : menus())
        for (const MenuItem& i : m.items)
            if (i.name == name)
                return &i;
    return nullptr;
}

const QList<ToolButton>& toolButtons()
{
    static const QList<ToolButton> buttons = [] {
        QList<ToolButton> out;
        // Buttons 1 and 3 are separators and have no menu item to look up. Button 2 runs MmuTree,
        // an item that is hidden in its menu.
        out << ToolButton{1, {}, {}, {}}
            << ToolButton{2, QStringLiteral("TlTree"), QStringLiteral("信息管理树"), QStringLiteral("MmuTree")}
            << ToolButton{3, {}, {}, {}};
        const char* rows[][3] = {
            {"Tlcpzl", "产品资料", "PetRk"},    {"Tlhhxx", "包装资料", "PetHh"},   {"Tlzxzl", "纸箱资料", "PetZxdj"},
            {"Tlygzl", "员工资料", "Petworker"}, {"Tljgff", "加工发放", "WorkGh"},  {"Tlgjff", "工具发放", "PetGj"},
            {"Tlkhdd", "客户订单", "Khdd"},     {"Tlckwt", "出口委托", "PetWt"},   {"Tlscap", "生产安排", "PetScd"},
            {"Tlhzd", "核账单", "PetHzd"},      {"Tlkhzl", "客户资料", "Khzl"},    {"Tlkhcx", "客户查询", "FindKh"},
            {"Tlgszl", "供商资料", "Cjzl"},     {"Tlgscx", "供商查询", "FindCj"},  {"ButtonCK", "开单审核", "PetCK"},
            {"PetCgd", "采购单", "LtdCg"},      {"TlSczz", "生产总账", "PetWorkZz"}, {"TlKdgl", "开单管理", "PetKd"},
            {"TlKqdj", "考勤登记", "workertime"}, {"TlKqhz", "考勤汇总", "WorkerCount"},
        };
        // Numbers follow from row order: the first row, PetRk, becomes 4 and the twentieth,
        // WorkerCount, becomes 23, which is LastUserButton. Inserting or moving a row renumbers
        // the ones after it, and the button numbers in the menu table must then change as well.
        int index = FirstUserButton;
        for (const auto& r : rows)
            out << ToolButton{index++, QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])};
        return out;
    }();
    return buttons;
}

const QList<TreeNode>& treeNodes()
{
    static const QList<TreeNode> nodes = [] {
        // The columns are key, text, parent key and picture. Each parent stands above its
        // children, so the tree can be built in one pass; n21, for example, precedes the staff
        // entries. Nodes without children have an empty key, and an empty parent marks a top-level
        // node. The picture is not derived from depth: entries under n31 use 2, those under n42
        // use 3.
        const char* rows[][4] = {
            {"n1", "产品管理", "", "1"},       {"n2", "公司管理", "", "1"},        {"n3", "单据管理", "", "1"},
            {"n4", "业务管理", "", "1"},       {"", "退出系统", "", "1"},          {"", "产品资料录入", "n1", "2"},
            {"", "货号信息录入", "n1", "2"},   {"", "纸箱资料录入", "n1", "2"},    {"", "生产总账", "n2", "2"},
            {"", "开单管理", "n2", "2"},       {"n21", "员工管理", "n2", "2"},     {"", "员工资料录入", "n21", "3"},
            {"", "员工考勤登记", "n21", "3"},  {"", "员工考勤汇总", "n21", "3"},   {"", "员工工资发放", "n21", "3"},
            {"", "加工发放记录", "n2", "2"},   {"", "工具发放记录", "n2", "2"},    {"n31", "单据录入", "n3", "2"},
            {"n32", "单据查询", "n3", "2"},    {"", "海运出口委托单", "n31", "2"}, {"", "生产安排单", "n31", "2"},
            {"", "销售核账单", "n31", "2"},    {"", "客户订单", "n31", "2"},       {"", "发货单", "n31", "2"},
            {"", "发货单查询", "n32", "2"},    {"n41", "客户信息", "n4", "2"},     {"", "客户资料录入", "n41", "2"},
            {"", "客户资料查询", "n41", "2"},  {"n42", "供货商信息", "n4", "2"},   {"", "供货商资料录入", "n42", "3"},
            {"", "供货商资料查询", "n42", "3"},
        };
        QList<TreeNode> out;
        for (const auto& r : rows)
            out << TreeNode{QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                            QString::fromUtf8(r[3]).toInt()};
        return out;
    }();
    return nodes;
}

const QList<TreeAction>& treeActions()
{
    using D = Does;
    static const QList<TreeAction> actions = [] {
        // Each text must equal that of a node in treeNodes character for character. Every node
        // without a key has one row here, while the keyed branch nodes have none. The rights codes
        // are not those of the menus: 生产总账 has F1 here and B3 there, so a code cannot be copied
        // from one table to the other.
        const struct {
            const char* text;
            const char* right;
            D does;
            const char* target;
        } rows[] = {
            {"产品资料录入", "A1", D::OpenModeless, "FrmInsert"},
            {"货号信息录入", "A2", D::OpenModeless, "FrmHh"},
            {"纸箱资料录入", "A3", D::OpenModeless, "FrmZxdj"},
            {"生产总账", "F1", D::OpenModeless, "FrmSczz"},
            {"开单管理", "F2", D::OpenModeless, "FrmKd"},
            {"员工资料录入", "B1", D::OpenModeless, "FrmWorker"},
            {"员工考勤登记", "B4", D::OpenModeless, "FrmWorkertime"},
            {"员工考勤汇总", "B5", D::OpenModeless, "FrmWorkerCount"},
            {"员工工资发放", "", D::Pending, ""},
            {"加工发放记录", "B2", D::OpenModeless, "FrmGh"},
            // The three nodes the tree left without an action do what their
            // menu counterparts do.
            {"工具发放记录", "B3", D::Pending, ""},
            {"海运出口委托单", "C2", D::OpenModeless, "FrmWt"},
            {"生产安排单", "C3", D::OpenModeless, "FrmScd"},
            {"销售核账单", "C4", D::OpenModeless, "FrmHzd"},
            {"客户订单", "C1", D::OpenModeless, "FrmDd"},
            {"发货单", "", D::OpenModeless, "FrmFhd"},
            {"发货单查询", "", D::OpenModeless, "FrmFindFhd"},
            {"客户资料录入", "D1", D::OpenModeless, "FrmKH"},
            {"客户资料查询", "D2", D::OpenModeless, "FrmFindKh"},
            {"供货商资料录入", "D3", D::OpenModeless, "FrmGys"},
            {"供货商资料查询", "D4", D::OpenModeless, "FrmFindGys"},
            {"退出系统", "", D::Quit, ""},
        };
        QList<TreeAction> out;
        // Rows are copied in the order written, which keeps the test order that the table
        // promises.
        for (const auto& r : rows)
            out << TreeAction{QString::fromUtf8(r.text), QString::fromUtf8(r.right), r.does, QString::fromUtf8(r.target)};
        return out;
    }();
    return actions;
}

}  // namespace cc::mainmenu
