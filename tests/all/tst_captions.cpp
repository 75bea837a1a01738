// Every caption of every window can be read in the program's own font: no
// label, check box, option button, push button or frame title is cut by its
// box, hidden behind another control or written across one, and no grid
// column is narrower than its heading. Looked at: every window of the
// registry, and the dialogs and line editors that other windows open.
//
// engine-independent: the windows need a database to open, but where their
// controls stand does not depend on the engine (runs on SQLite).
#include <QtTest>

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include "all/Windows.h"
#include "core/Bootstrap.h"
#include "core/SharedState.h"
#include "datacontrols/DataGrid.h"
#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "masterdata/FrmFindhh.h"
#include "masterdata/FrmLtdZd.h"
#include "masterdata/FrmRevise.h"
#include "production/FrmJgxq.h"
#include "production/FrmModiyScd.h"
#include "sales/FrmDd.h"
#include "sales/FrmDdM.h"
#include "sales/FrmRHZD.h"
#include "sales/FrmXz.h"
#include "reports/FrmRpt.h"
#include "reports/Report.h"
#include "shell/FrmBk.h"
#include "shell/FrmSysIni.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "shell/frmLogin.h"
#include "support/TestWindows.h"
#include "vouchers/FrmZmxq.h"

using namespace cc;
using testing::TestHome;

namespace {

// Controls that stand hidden or overlapping on purpose: window name, then the
// control's object name (or its caption where it has none), and why.
struct Allowed {
    const char* window;
    const char* control;
    const char* reason;
};
const Allowed allowed[] = {
    {"FrmScd", "Labdw", "keeps the item's unit for the window; the list covers it by design"},
};

bool isAllowed(const QString& window, const QWidget* control, const QString& caption)
{
    for (const Allowed& a : allowed)
        if (window == QString::fromUtf8(a.window) &&
            (control->objectName() == QString::fromUtf8(a.control) || caption == QString::fromUtf8(a.control)))
            return true;
    return false;
}

// Widgets drawn as one piece whose inner widgets are no captions of the window.
bool isCompound(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

// The visible controls of a window: every shown widget below it, but not the
// parts of a compound widget.
void collect(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        out << w;
        if (!isCompound(w))
            collect(w, out);
    }
}

// The part of a widget's rectangle that its parents up to the window leave
// visible, in the window's coordinates.
QRect visibleRect(const QWidget* w, const QWidget* window, QRect r)
{
    r.translate(w->mapTo(window, QPoint(0, 0)));
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const QWidget* up = p->parentWidget();
        if (!up)
            break;
        r &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    }
    return r;
}

// A caption as drawn: the ink rectangle of each word (runs of characters
// between blanks; blanks may sit under a box on purpose), in the owner's
// coordinates, and whether it is drawn without a background of its own.
struct Caption {
    QString text;
    QList<QRect> words;
    QRect box;  // where the text may be drawn uncut
    bool transparent = true;
};

void addWords(Caption& c, const QFontMetrics& fm, const QString& text, int flags, const QRect& area, Qt::Alignment align)
{
    const QString shown = (flags & Qt::TextShowMnemonic) ? QString(text).remove(QRegularExpression(QStringLiteral("&(?!&)"))) : text;
    const QStringList lines = shown.split(QLatin1Char('\n'));
    const QSize size = fm.size(flags, text);
    const QRect all = QStyle::alignedRect(Qt::LeftToRight, align, size, area);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int lineWidth = fm.horizontalAdvance(line);
        int x = all.left();
        if (align & Qt::AlignHCenter)
            x += (all.width() - lineWidth) / 2;
        else if (align & Qt::AlignRight)
            x += all.width() - lineWidth;
        const int baseline = all.top() + i * fm.lineSpacing() + fm.ascent();
        int start = -1;
        for (int k = 0; k <= line.size(); ++k) {
            const bool blank = k == line.size() || line[k].isSpace();
            if (!blank && start < 0)
                start = k;
            if (blank && start >= 0) {
                const QString word = line.mid(start, k - start);
                const QRect ink = fm.tightBoundingRect(word);
                const int left = x + fm.horizontalAdvance(line.left(start));
                c.words << QRect(left + ink.left(), baseline + ink.top(), ink.width(), ink.height());
                start = -1;
            }
        }
    }
}

std::optional<Caption> captionOf(QWidget* w)
{
    Caption c;
    c.box = w->rect();
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->pixmap().isNull() || l->text().trimmed().isEmpty())
            return std::nullopt;
        QString text = l->text();
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        c.text = text;
        const int m = l->margin();
        QRect area = l->contentsRect().adjusted(m, m, -m, -m);
        int indent = l->indent();
        if (indent < 0)
            indent = l->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if (l->alignment() & Qt::AlignLeft)
            area.setLeft(area.left() + indent);
        else if (l->alignment() & Qt::AlignRight)
            area.setRight(area.right() - indent);
        const int flags = l->buddy() ? int(Qt::TextShowMnemonic) : 0;
        if (l->wordWrap()) {
            // A wrapped caption is cut when its lines need more height than the box has.
            const QRect need = fm.boundingRect(area, int(l->alignment()) | Qt::TextWordWrap | flags, text);
            c.words << QRect(need.left(), need.top(), need.width(),
                             qMin(need.height(), fm.lineSpacing() * (text.count(QLatin1Char('\n')) + 1)));
            if (need.height() > area.height() + fm.descent())
                c.words << QRect(need.left(), need.bottom(), 1, 1);
        } else {
            addWords(c, fm, text, flags, area, l->alignment());
        }
        c.transparent = !l->autoFillBackground();
        return c;
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().trimmed().isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        c.text = g->title();
        addWords(c, fm, c.text, Qt::TextShowMnemonic, label, Qt::AlignLeft | Qt::AlignVCenter);
        return c;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->text().trimmed().isEmpty())
            return std::nullopt;
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        c.text = b->text();
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            const auto element = qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
            const QRect area = b->style()->subElementRect(element, &opt, b);
            addWords(c, fm, c.text, Qt::TextShowMnemonic, area, Qt::AlignLeft | Qt::AlignVCenter);
            return c;
        }
        // A push button draws its text inside its bevel, beside its icon.
        if (auto* p = qobject_cast<QPushButton*>(b); p && p->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        if (!b->icon().isNull()) {
            const int iconWidth = b->iconSize().width() + 4;
            const int textWidth = fm.size(Qt::TextShowMnemonic, c.text).width();
            area.setLeft(area.left() + qMax(0, (area.width() - textWidth - iconWidth) / 2) + iconWidth);
            area.setWidth(qMax(textWidth, 1));
        }
        c.box = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        addWords(c, fm, c.text, Qt::TextShowMnemonic, area, Qt::AlignCenter);
        c.transparent = false;
        return c;
    }
    return std::nullopt;
}

// What of a control covers what lies below it: the words of a caption drawn
// without background, the title of a frame, the whole of any other control.
QList<QRect> coverOf(QWidget* w)
{
    if (qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
        qobject_cast<QRadioButton*>(w)) {
        if (w->autoFillBackground())
            return {w->rect()};
        if (auto l = qobject_cast<QLabel*>(w); l && !l->pixmap().isNull())
            return {w->rect()};
        if (const std::optional<Caption> c = captionOf(w))
            return c->words;
        return {};
    }
    if (isCompound(w) || w->autoFillBackground() || qobject_cast<QAbstractButton*>(w) ||
        w->inherits("QLineEdit") || w->inherits("QProgressBar") || w->inherits("QAbstractSlider"))
        return {w->rect()};
    return {};  // a plain panel lets what lies below it show
}

// Whether a is stacked above b (both shown in the same window).
bool above(const QWidget* a, const QWidget* b)
{
    QList<const QWidget*> chainA, chainB;
    for (const QWidget* p = a; p; p = p->parentWidget())
        chainA.prepend(p);
    for (const QWidget* p = b; p; p = p->parentWidget())
        chainB.prepend(p);
    int i = 0;
    while (i < chainA.size() && i < chainB.size() && chainA[i] == chainB[i])
        ++i;
    if (i == 0 || i >= chainA.size() || i >= chainB.size())
        return i >= chainB.size();  // a lies inside b
    const QObjectList& order = chainA[i - 1]->children();
    return order.indexOf(chainA[i]) > order.indexOf(chainB[i]);
}

QString describe(const QWidget* w, const QString& caption)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!caption.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(caption);
    return name;
}

bool isAncestor(const QWidget* a, const QWidget* of)
{
    for (const QWidget* p = of->parentWidget(); p; p = p->parentWidget())
        if (p == a)
            return true;
    return false;
}

// Every caption and grid heading of the window that the user cannot read whole.
QStringList offences(const QString& name, QWidget* window)
{
    QList<QWidget*> shown;
    collect(window, shown);
    QStringList out;
    for (QWidget* w : shown) {
        const std::optional<Caption> c = captionOf(w);
        if (!c || isAllowed(name, w, c->text))
            continue;
        const QString who = describe(w, c->text);
        // Cut by its own box or by a frame or panel it stands in (a glyph's
        // edge one pixel outside is not a cut).
        const QRect room = visibleRect(w, window, c->box).adjusted(-1, -1, 1, 1);
        QRect ink;
        for (const QRect& word : c->words)
            ink |= word.translated(w->mapTo(window, QPoint(0, 0)));
        if (!room.contains(ink))
            out << QStringLiteral("%1 is cut by its box (the text takes %2x%3 px, %4x%5 px are seen)")
                       .arg(who)
                       .arg(ink.width())
                       .arg(ink.height())
                       .arg((room & ink).width())
                       .arg((room & ink).height());
        // Hidden by a control above it, or written across one below it.
        for (QWidget* other : shown) {
            if (other == w || isAncestor(other, w) || (isAncestor(w, other) && !qobject_cast<QGroupBox*>(w)))
                continue;
            const bool otherAbove = above(other, w);
            if (!otherAbove && !c->transparent)
                continue;  // a control with a background of its own hides what it lies on
            const QList<QRect> cover = coverOf(other);
            bool hit = false;
            for (const QRect& part : cover) {
                const QRect seen = visibleRect(other, window, part);
                for (const QRect& word : c->words)
                    if (visibleRect(w, window, word).intersects(seen))
                        hit = true;
            }
            if (hit)
                out << (otherAbove ? QStringLiteral("%1 is hidden by %2") : QStringLiteral("%1 is written across %2"))
                           .arg(who, describe(other, {}));
        }
    }
    // Grid headings.
    for (QWidget* w : shown) {
        auto* grid = qobject_cast<QTableView*>(w);
        if (!grid || !grid->model() || grid->horizontalHeader()->isHidden())
            continue;
        QHeaderView* header = grid->horizontalHeader();
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                continue;
            const QString heading = grid->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (heading.isEmpty())
                continue;
            QStyleOptionHeader opt;
            opt.initFrom(header);
            opt.rect = QRect(0, 0, header->sectionSize(i), header->height());
            opt.text = heading;
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &opt, header);
            const QFontMetrics fm = header->fontMetrics();
            if (fm.horizontalAdvance(heading) > label.width() && !isAllowed(name, grid, heading))
                out << QStringLiteral("%1 column \"%2\" is narrower than its heading (%3 px of %4)")
                           .arg(describe(grid, {}), heading)
                           .arg(header->sectionSize(i))
                           .arg(fm.horizontalAdvance(heading) + header->sectionSize(i) - label.width());
        }
    }
    out.removeDuplicates();
    return out;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window that another window opens, built as its opener builds it.
using Opener = std::function<QWidget*(const TestHome& home, const Session& session)>;

QVariant addProduct(const TestHome& home)
{
    return home.db().insert(QStringLiteral("pet"), {{QStringLiteral("编号"), QStringLiteral("HX-2008")},
                                                    {QStringLiteral("类别"), QStringLiteral("其他")}});
}

const QList<std::pair<const char*, Opener>>& openedByOthers()
{
    static const QList<std::pair<const char*, Opener>> list = {
        {"frmLogin", [](const TestHome&, const Session&) -> QWidget* { return frmLogin::showLogin(false); }},
        {"FrmSysIni", [](const TestHome&, const Session&) -> QWidget* { return FrmSysIni::showSettings(); }},
        {"MainFrm", [](const TestHome&, const Session& s) -> QWidget* { return MainFrm::showMain(s); }},
        {"FrmBk", [](const TestHome&, const Session& s) -> QWidget* { return MainFrm::showMain(s)->backgroundPanel(); }},
        {"FrmRpt",
         [](const TestHome&, const Session&) -> QWidget* {
             return FrmRpt::showBuiltIn(nullptr, *report::builtInReport(QStringLiteral("DWorker")), {}, {}, {});
         }},
        {"FrmRevise",
         [](const TestHome& home, const Session&) -> QWidget* {
             return FrmRevise::showFor(nullptr, home.db(), addProduct(home), QStringLiteral("HX-2008"), {});
         }},
        {"FrmFindhh",
         [](const TestHome& home, const Session&) -> QWidget* {
             return FrmFindhh::showFor(nullptr, QString(), false, home.db());
         }},
        {"FrmLtdZd", [](const TestHome&, const Session& s) -> QWidget* { return new FrmLtdZd(s); }},
        {"FrmXz",
         [](const TestHome&, const Session& s) -> QWidget* {
             auto* order = new FrmDd(s);
             order->show();
             return new FrmXz(order);
         }},
        {"FrmDdM", [](const TestHome&, const Session&) -> QWidget* { return new FrmDdM; }},
        {"FrmRHZD",
         [](const TestHome& home, const Session&) -> QWidget* { return new FrmRHZD(home.db(), QVariant(1)); }},
        {"FrmJgxq",
         [](const TestHome&, const Session& s) -> QWidget* {
             return new FrmJgxq(QStringLiteral("S2008-001"), QStringLiteral("HX-2008"), s);
         }},
        {"FrmZmxq J", [](const TestHome&, const Session& s) -> QWidget* { return new FrmZmxq(s, QStringLiteral("J000001")); }},
        {"FrmZmxq C", [](const TestHome&, const Session& s) -> QWidget* { return new FrmZmxq(s, QStringLiteral("C000001")); }},
        {"FrmZmxq K", [](const TestHome&, const Session& s) -> QWidget* { return new FrmZmxq(s, QStringLiteral("K000001")); }},
        {"FrmModiyScd",
         [](const TestHome&, const Session& s) -> QWidget* {
             return new FrmModiyScd(s, QVariant(1), QStringLiteral("S2008-001"), QStringLiteral("HX-2008"));
         }},
    };
    return list;
}

}  // namespace

class TestCaptions : public QObject {
    Q_OBJECT
    static Session login(const TestHome& home)
    {
        modMain::CurrentUser = {QStringLiteral("系统管理员"), AdminLoginName(), QStringLiteral("系统管理员")};
        return home.session(AdminLoginName(), QStringLiteral("系统管理员"));
    }

private slots:
    void initTestCase()
    {
        registerAllWindows();
        // Measured in the font the program shows (the CJK font that 宋体 maps to).
        const QFontInfo shown(QApplication::font());
        QVERIFY2(shown.family().contains(QStringLiteral("CJK")), qPrintable(shown.family()));
    }

    void registeredWindow_data()
    {
        QTest::addColumn<QString>("target");
        registerAllWindows();
        for (const QString& t : windows().targets())
            QTest::newRow(qPrintable(t)) << t;
    }
    // Each window as the registry opens it inside the main window.
    void registeredWindow()
    {
        QFETCH(QString, target);
        TestHome home;
        const Session session = login(home);
        QPointer<MainFrm> main = MainFrm::showMain(session);
        windows().setSession(session);
        QPointer<QWidget> w = windows().open(target);
        QVERIFY(w);
        settle();
        const QStringList found = offences(target, w);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("\n  ") + found.join(QStringLiteral("\n  "))));
    }

    void companyNamesShowWhole_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("column");
        const QString name = QStringLiteral("宁波海星贸易有限公司");
        QTest::newRow("order lines") << "FrmDd" << "订单"
                                     << QVariantMap{{QStringLiteral("单号"), QStringLiteral("D2008-001")},
                                                    {QStringLiteral("客户名称"), name}}
                                     << "DataGrid2" << "客户名称";
        QTest::newRow("production ledger") << "FrmSczz" << "生产总账"
                                           << QVariantMap{{QStringLiteral("单号"), QStringLiteral("D2008-001")},
                                                          {QStringLiteral("客户名称"), name}}
                                           << "DataGrid3" << "客户名称";
        QTest::newRow("receivables") << "FrmYsYf" << "应收应付"
                                     << QVariantMap{{QStringLiteral("凭证号"), QStringLiteral("X000001")},
                                                    {QStringLiteral("对方单位"), name},
                                                    {QStringLiteral("应付"), 100}}
                                     << "DataGrid1" << "对方单位";
        QTest::newRow("customer search") << "FrmFindKh" << "petkh"
                                         << QVariantMap{{QStringLiteral("客户编号"), QStringLiteral("Kh0001")},
                                                        {QStringLiteral("公司名称"), name}}
                                         << "DataGrid1" << "公司名称";
        QTest::newRow("supplier search") << "FrmFindGys" << "供应商"
                                         << QVariantMap{{QStringLiteral("供应商编号"), QStringLiteral("GS0001")},
                                                        {QStringLiteral("供应商名称"), name}}
                                         << "DataGrid1" << "供应商名称";
    }
    // The lists that show a customer's company name show a name of usual
    // length whole, not cut short with "…".
    void companyNamesShowWhole()
    {
        QFETCH(QString, target);
        QFETCH(QString, table);
        QFETCH(QVariantMap, row);
        QFETCH(QString, grid);
        QFETCH(QString, column);
        TestHome home;
        home.db().insert(table, row);
        const Session session = login(home);
        MainFrm::showMain(session);
        windows().setSession(session);
        QPointer<QWidget> w = windows().open(target);
        QVERIFY(w);
        settle();
        auto* list = w->findChild<DataGrid*>(grid);
        QVERIFY(list);
        const int c = list->columnOf(column);
        QVERIFY(c >= 0);
        QVERIFY(list->model()->rowCount() > 0);
        const QString shown = list->text(0, column);
        QCOMPARE(shown, row.value(column).toString());
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        QVERIFY2(list->fontMetrics().horizontalAdvance(shown) <= list->columnWidth(c) - 2 * margin,
                 qPrintable(QStringLiteral("%1 px for %2 px of text").arg(list->columnWidth(c)).arg(
                     list->fontMetrics().horizontalAdvance(shown))));
    }

    void openedByAnother_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < openedByOthers().size(); ++i)
            QTest::newRow(openedByOthers()[i].first) << i;
    }
    // The dialogs and line editors that a window opens, and the windows
    // around them (login, settings, the main window itself).
    void openedByAnother()
    {
        QFETCH(int, index);
        TestHome home;
        const Session session = login(home);
        const auto& [name, opener] = openedByOthers()[index];
        QPointer<QWidget> w = opener(home, session);
        QVERIFY(w);
        w->show();
        settle();
        const QStringList found = offences(QString::fromUtf8(name), w);
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("\n  ") + found.join(QStringLiteral("\n  "))));
    }
};

// The windows are looked at on a screen of the size they are used on, in the
// program's font.
int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    ui::installProgramFont();
    TestCaptions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captions.moc"
