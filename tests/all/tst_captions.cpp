// Every window can be read and reached in the program's own font, on the
// screens and at the scales users run it with (the run's screen and scale
// come from CC_TEST_SCREEN and CC_TEST_SCALE; tests/CMakeLists.txt runs this
// test once for each pair):
// - no label, check box, option button, push button or frame title is cut by
//   its box, hidden behind another control or written across one, and no
//   grid column is narrower than its heading ("caption");
// - no control stands cut or outside its window unless a scroll bar reaches
//   it, no window is larger than its screen or workspace, no toolbar hides
//   buttons behind its extension arrow ("reach");
// - a grid column of names shows a name of 20 characters whole ("names");
// - no grid shows a row identity column ("id");
// - no English word shows outside the program's own texts, date calendars
//   included ("english");
// - a window opened by another stands over it ("placement");
// - every label beside a box is the box's buddy, so its key reaches the box
//   ("keys"); every dialog has a default button and answers Esc ("dialog");
// - the buttons that finish a window's work (保存, 确定, 关闭, 查询) are in
//   view without scrolling ("finish");
// - the main window's shortcut buttons stand in one row on a screen 1366
//   pixels wide up to 150 % ("toolbar");
// - Tab walks the boxes of a window in reading order ("tab").
// Looked at: every window of the registry, the states a user brings them to,
// and the dialogs and line editors that other windows open.
//
// engine-independent: the windows need a database to open, but where their
// controls stand does not depend on the engine (runs on SQLite).
#include <QtTest>

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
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
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeView>
#include <QMainWindow>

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
#include "production/FrmScd.h"
#include "schema/Schema.h"
#include "shell/FrmBk.h"
#include "shell/Startup.h"
#include "staff/FrmWorkertime.h"
#include "vouchers/FrmRtj.h"
#include "shell/FrmSysIni.h"
#include "shell/MainFrm.h"
#include "shell/WindowRegistry.h"
#include "shell/frmLogin.h"
#include "support/Rows.h"
#include "support/TestWindows.h"
#include "vouchers/FrmZmxq.h"
#include "vouchers/FrmFk.h"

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

// Words of Latin letters that are the program's own texts: window name (or
// "*" for every window), word (or "*" for every word), and why.
const Allowed ownWords[] = {
    {"*", "ERP", "the program's name in the main window's title"},
    {"*", "CK", "the heading of the review flag's column in the lists"},
    {"*", "Excel", "the spreadsheet program the lists are exported to"},
    {"*", "EXCEL", "the spreadsheet program the quotations are exported to"},
    {"*", "PCS", "the unit pieces in the product's packing"},
    {"*", "CM", "the unit centimetres of the product's sizes"},
    {"*", "Email", "the heading of the e-mail address column"},
    {"*", "Mail", "the caption E_Mail of the e-mail address box"},
    {"*", "mail", "the heading E_mail of the e-mail address column"},
    {"*", "Enter", "the key the hint asks to press"},
    {"FrmWorker", "Name", "the heading of the staff initials column"},
    {"FrmScd", "AND", "the button that adds a second person in charge"},
    {"FrmSskc", "Form", "the stock view's caption Form2"},
    {"Frmdc", "*", "the placeholder window: caption Form1 and its placeholder texts"},
    {"Frmjsq", "*", "the calculator: its key captions and modes"},
};

bool isOwnWord(const QString& window, const QString& word)
{
    for (const Allowed& a : ownWords)
        if ((qstrcmp(a.window, "*") == 0 || window == QString::fromUtf8(a.window)) &&
            (qstrcmp(a.control, "*") == 0 || word == QString::fromUtf8(a.control)))
            return true;
    return false;
}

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
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget())
            collect(area->viewport(), out);  // a form's scrolled page
        else if (!isCompound(w))
            collect(w, out);
    }
}

// Whether w is the viewport of a scroll area (what lies in it is scrolled into view).
bool isScrollViewport(const QWidget* w)
{
    auto* area = w ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// The part of a widget's rectangle that its parents up to the window leave
// visible, in the window's coordinates. What lies in a scrolled page counts
// as seen within the page: the scroll bars bring it into view.
QRect visibleRect(const QWidget* w, const QWidget* window, QRect r)
{
    r.translate(w->mapTo(window, QPoint(0, 0)));
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const QWidget* up = p->parentWidget();
        if (!up || isScrollViewport(up))
            break;
        r &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    }
    return r;
}

// Whether a scroll area between the control and its window reaches it.
bool insideScrollArea(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isScrollViewport(p))
            return true;
    return false;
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

// The viewport of the nearest scroll area a control lies in (nullptr: none).
const QWidget* scrolledIn(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isScrollViewport(p))
            return p;
    return nullptr;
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
            // What a scrolled page holds beyond its area's edge is not drawn
            // over what stands outside the area.
            if (scrolledIn(w, window) != scrolledIn(other, window))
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

// Controls the user works with: whose cut edge or place outside the window
// keeps them from being read or used.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || w->inherits("QTextEdit") || w->inherits("QPlainTextEdit");
}

// The screen of the run in its own pixels (set by main).
QSize& screenPixels()
{
    static QSize size;
    return size;
}

// The room a window stands in: the workspace for a child window of the main
// window, the screen for a window of its own. A window of its own is
// measured in the screen's pixels (at 150 % a window 911 units wide takes
// 1367 pixels of a screen of 1366), and a maximised one by the size the
// program gave it (the window system then fits it to the screen).
std::pair<QRect, QRect> windowAndRoom(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()); sub && sub->mdiArea())
        return {sub->geometry(), sub->mdiArea()->viewport()->rect()};
    QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const qreal scale = s->devicePixelRatio();
    const QRect r = window->isMaximized() && window->normalGeometry().isValid() ? window->normalGeometry()
                                                                               : window->frameGeometry();
    const auto pixels = [scale](int units) { return qRound(units * scale); };
    const QRect own(QPoint(pixels(r.x()), pixels(r.y())), QPoint(pixels(r.x() + r.width()) - 1, pixels(r.y() + r.height()) - 1));
    return {own, QRect(QPoint(0, 0), screenPixels())};
}

// Controls cut or outside their window where no scroll bar reaches them; a
// window larger than its room; a toolbar that hides buttons behind its arrow.
QStringList reachOffences(const QString& name, QWidget* window)
{
    QStringList out;
    const auto [frame, room] = windowAndRoom(window);
    if (!room.contains(frame))
        out << QStringLiteral("the window (%1x%2 at %3,%4) stands outside its room (%5x%6 at %7,%8)")
                   .arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())
                   .arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y());
    QList<QWidget*> shown;
    collect(window, shown);
    for (QWidget* w : shown) {
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            for (auto* b : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
                if (b->isVisible())
                    out << QStringLiteral("%1 hides buttons behind its arrow").arg(describe(bar, {}));
            continue;
        }
        if (!isControl(w) || isAllowed(name, w, {}))
            continue;
        // A frame's title and a label's text have their own check; their boxes may be cut where empty.
        const QRect whole = w->rect().translated(w->mapTo(window, QPoint(0, 0)));
        // Inside a scroll area the page's scroll bars reach what lies beyond the window's edge.
        QRect seen = visibleRect(w, window, w->rect());
        if (!insideScrollArea(w, window))
            seen &= window->rect().adjusted(-1, -1, 1, 1);
        if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w))
            continue;
        if (!seen.adjusted(-1, -1, 1, 1).contains(whole))
            out << QStringLiteral("%1 is cut or outside the window (%2x%3 px, %4x%5 px are seen)")
                       .arg(describe(w, qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                           : QString()))
                       .arg(whole.width()).arg(whole.height()).arg(seen.width()).arg(seen.height());
    }
    out.removeDuplicates();
    return out;
}

const QString LongName = QStringLiteral("浙江宁波海星进出口贸易集团股份有限总公司");  // 20 characters

// The grids' columns of names that cut a name short, and the row identities
// they show.
QStringList gridOffences(QWidget* window, bool names)
{
    QStringList out;
    QList<QWidget*> shown;
    collect(window, shown);
    for (QWidget* w : shown) {
        auto* grid = qobject_cast<QTableView*>(w);
        if (!grid || !grid->model())
            continue;
        QAbstractItemModel* m = grid->model();
        auto* data = qobject_cast<DataGrid*>(grid);
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
                continue;
            const QString heading = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const QString column = data ? data->shownColumns().value(c) : heading;
            if (DataGrid::isIdentityColumn(column) || DataGrid::isIdentityColumn(heading)) {
                out << QStringLiteral("%1 shows the row identity column \"%2\"").arg(describe(grid, {}), heading);
                continue;
            }
            if (!names || !(DataGrid::isNameColumn(column) || DataGrid::isNameColumn(heading)))
                continue;
            const int rows = qMin(m->rowCount(), 50);
            for (int r = 0; r < rows; ++r) {
                const QString text = m->data(m->index(r, c), Qt::DisplayRole).toString();
                if (grid->fontMetrics().horizontalAdvance(text) > grid->columnWidth(c) - 2 * margin) {
                    out << QStringLiteral("%1 column \"%2\" cuts the name \"%3\" (%4 px for %5 px of text)")
                               .arg(describe(grid, {}), heading, text)
                               .arg(grid->columnWidth(c))
                               .arg(grid->fontMetrics().horizontalAdvance(text));
                    break;
                }
            }
        }
    }
    return out;
}

// Words of Latin letters the user reads that are none of the program's own.
QStringList englishOffences(const QString& name, QWidget* window)
{
    QStringList texts;
    texts << window->windowTitle();
    QList<QWidget*> shown;
    collect(window, shown);
    QStringList out;
    for (QWidget* w : shown) {
        // A caption's key mark (E_Ma&il) is no part of its words.
        static const QRegularExpression key(QStringLiteral("&(?!&)"));
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << (l->buddy() ? QString(l->text()).remove(key) : l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << QString(b->text()).remove(key);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << QString(g->title()).remove(key);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            texts << e->placeholderText();
        if (auto* grid = qobject_cast<QTableView*>(w); grid && grid->model())
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    texts << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // A list of Qt's own (the file dialog's): its headings and what it lists.
        if (auto* list = qobject_cast<QTreeView*>(w); list && list->model()) {
            QAbstractItemModel* m = list->model();
            for (int c = 0; c < m->columnCount(list->rootIndex()); ++c) {
                if (list->isColumnHidden(c))
                    continue;
                texts << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                if (c == 0)
                    continue;  // the names of the files are the user's data
                for (int r = 0; r < qMin(m->rowCount(list->rootIndex()), 50); ++r)
                    texts << m->index(r, c, list->rootIndex()).data().toString();
            }
        }
        // Date boxes' calendars and month views name months and days in the locale.
        QCalendarWidget* calendar = qobject_cast<QCalendarWidget*>(w);
        if (auto* date = qobject_cast<QDateTimeEdit*>(w); date && date->calendarPopup())
            calendar = date->calendarWidget();
        if (calendar && calendar->locale().language() != QLocale::Chinese)
            out << QStringLiteral("%1 shows its calendar in %2").arg(describe(w, {}), QLocale::languageToString(calendar->locale().language()));
        if (auto* date = qobject_cast<QDateTimeEdit*>(w); date && date->locale().language() != QLocale::Chinese)
            out << QStringLiteral("%1 shows its dates in %2").arg(describe(w, {}), QLocale::languageToString(date->locale().language()));
    }
    // Codes such as HX-2008 or KC26000001 are data, not words.
    static const QRegularExpression word(QStringLiteral("(?<![A-Za-z0-9])[A-Za-z]{2,}(?![A-Za-z0-9]|-[0-9])"));
    for (const QString& t : texts) {
        QString plain = t;
        if (Qt::mightBeRichText(t)) {
            QTextDocument doc;
            doc.setHtml(t);
            plain = doc.toPlainText();
        }
        for (auto it = word.globalMatch(plain); it.hasNext();) {
            const QString found = it.next().captured();
            if (!isOwnWord(name, found))
                out << QStringLiteral("\"%1\" in \"%2\"").arg(found, plain.simplified());
        }
    }
    out.removeDuplicates();
    return out;
}

// A window with a parent stands centred over the window the parent is in
// (the parent's child window when it stands in the main window's
// workspace), as far as the screen lets it.
QStringList placementOffences(QWidget* window)
{
    if (!window->isWindow() || !window->parentWidget())
        return {};
    QWidget* owner = window->parentWidget();
    while (owner && !owner->isWindow() && !qobject_cast<QMdiSubWindow*>(owner))
        owner = owner->parentWidget();
    if (!owner || !owner->isVisible())
        return {};
    const QRect parent =
        owner->isWindow() ? owner->frameGeometry() : QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    const QRect own = window->frameGeometry();
    const QRect screen = (window->screen() ? window->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Where its centre belongs: the parent's centre, moved in where the window would leave the screen.
    QRect wanted(parent.center() - QPoint(own.width() / 2, own.height() / 2), own.size());
    wanted.moveRight(qMin(wanted.right(), screen.right()));
    wanted.moveBottom(qMin(wanted.bottom(), screen.bottom()));
    wanted.moveLeft(qMax(wanted.left(), screen.left()));
    wanted.moveTop(qMax(wanted.top(), screen.top()));
    const QPoint off = own.center() - wanted.center();
    if (qAbs(off.x()) > 8 || qAbs(off.y()) > 8)
        return {QStringLiteral("the window (%1x%2 at %3,%4) is not centred over its parent %5 (%6x%7 at %8,%9)")
                    .arg(own.width()).arg(own.height()).arg(own.x()).arg(own.y())
                    .arg(describe(owner, {}))
                    .arg(parent.width()).arg(parent.height()).arg(parent.x()).arg(parent.y())};
    return {};
}


// The columns of a list of Qt's own (the file dialog's) that cut what they
// show, beside the names in the first column.
QStringList listOffences(QWidget* window)
{
    QList<QWidget*> shown;
    collect(window, shown);
    QStringList out;
    for (QWidget* w : shown) {
        auto* list = qobject_cast<QTreeView*>(w);
        if (!list || !list->model())
            continue;
        QAbstractItemModel* m = list->model();
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int c = 1; c < m->columnCount(list->rootIndex()); ++c) {
            if (list->isColumnHidden(c))
                continue;
            for (int r = 0; r < qMin(m->rowCount(list->rootIndex()), 50); ++r) {
                const QString text = m->index(r, c, list->rootIndex()).data().toString();
                if (list->fontMetrics().horizontalAdvance(text) + margin > list->columnWidth(c)) {
                    out << QStringLiteral("%1 cuts \"%2\" (%3 px for %4 px of text)")
                               .arg(describe(list, {}), text)
                               .arg(list->columnWidth(c))
                               .arg(list->fontMetrics().horizontalAdvance(text));
                    break;
                }
            }
        }
    }
    return out;
}

// Boxes the user types or chooses in.
bool isInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

QRect inWindow(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Labels beside a box (the nearest control to their right on their line is
// a box) that are not the box's buddy: their key reaches nothing.
QStringList buddyOffences(const QString& name, QWidget* window)
{
    QList<QWidget*> shown;
    collect(window, shown);
    QStringList out;
    for (QWidget* w : shown) {
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || label->buddy() || !label->pixmap().isNull() || label->text().trimmed().isEmpty() ||
            isAllowed(name, label, label->text()))
            continue;
        const QRect l = inWindow(label, window);
        const int reach = 3 * label->fontMetrics().height();
        QWidget* nearest = nullptr;
        int nearestGap = reach + 1;
        for (QWidget* other : shown) {
            if (other == label || !isControl(other) || qobject_cast<QGroupBox*>(other) || isAncestor(other, label))
                continue;
            const QRect o = inWindow(other, window);
            const int gap = o.left() - l.right();
            if (gap < -1 || gap >= nearestGap || o.center().y() < l.top() || o.center().y() > l.bottom())
                continue;
            nearest = other;
            nearestGap = gap;
        }
        if (nearest && isInput(nearest))
            out << QStringLiteral("%1 stands beside %2 without being its buddy").arg(describe(label, label->text()),
                                                                                      describe(nearest, {}));
    }
    return out;
}

// A caption as the user reads it: without blanks, its key and the key's brackets.
QString plainCaption(QString text)
{
    static const QRegularExpression key(QStringLiteral("[\\[(]&\\w[\\])]|&|\\s"));
    return text.remove(key);
}

// The buttons that finish a window's work, cut or scrolled out of view.
QStringList finishOffences(QWidget* window)
{
    static const QStringList finishing = {QStringLiteral("保存"), QStringLiteral("确定"), QStringLiteral("关闭"),
                                          QStringLiteral("查询")};
    QList<QWidget*> shown;
    collect(window, shown);
    QStringList out;
    for (QWidget* w : shown) {
        auto* b = qobject_cast<QPushButton*>(w);
        if (!b || !finishing.contains(plainCaption(b->text())))
            continue;
        QRect seen = inWindow(b, window);
        for (const QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            seen &= inWindow(p, window);
        seen &= window->rect();
        if (seen != inWindow(b, window))
            out << QStringLiteral("%1 is not in view (%2x%3 px of %4x%5 px are seen)")
                       .arg(describe(b, b->text()))
                       .arg(seen.width()).arg(seen.height()).arg(b->width()).arg(b->height());
    }
    return out;
}

bool isDialog(const QWidget* window)
{
    return window->isWindow() && (window->isModal() || qobject_cast<const QDialog*>(window));
}

// A dialog with buttons and none of them the default one (Enter).
QStringList dialogOffences(QWidget* window)
{
    // A window that works through its data form toolbar (存储 among its
    // buttons) keeps Enter for its boxes.
    if (!isDialog(window) || window->findChild<QToolBar*>())
        return {};
    bool buttons = false;
    for (auto* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisible())
            continue;
        buttons = true;
        // (It may wait for the input it needs, as 打开 waits for a file.)
        if (b->isDefault())
            return {};
    }
    return buttons ? QStringList{QStringLiteral("the dialog has no default button")} : QStringList{};
}

// Esc in a dialog: it closes, or a button of it answers (its cancel button,
// which may ask first).
QStringList escapeOffences(QWidget* window)
{
    if (!window || !isDialog(window) || !window->isVisible())
        return {};
    QList<QPointer<QAbstractButton>> buttons;
    int clicks = 0;
    QList<QMetaObject::Connection> watched;
    for (auto* b : window->findChildren<QAbstractButton*>())
        watched << QObject::connect(b, &QAbstractButton::clicked, window, [&clicks] { ++clicks; });
    QPointer<QWidget> w = window;
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Escape);
    for (const auto& c : watched)
        QObject::disconnect(c);
    if (!w || !w->isVisible() || clicks > 0)
        return {};
    return {QStringLiteral("Esc does nothing")};
}

// The main window's shortcut buttons in more than one row.
QStringList toolbarOffences(QWidget* window)
{
    auto* main = qobject_cast<QMainWindow*>(window);
    if (!main)
        return {};
    int rows = 0;
    for (auto* bar : main->findChildren<QToolBar*>())
        if (bar->isVisible() && main->toolBarArea(bar) == Qt::TopToolBarArea && !bar->actions().isEmpty())
            ++rows;
    if (rows > 1)
        return {QStringLiteral("the shortcut buttons take %1 rows").arg(rows)};
    return {};
}

// A box that shows a value and takes no typing.
bool isReadOnly(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->isReadOnly();
    return false;
}

// Tab from one box to the next that lies before it in reading order: the
// boxes' places compared within the frame or panel that holds both.
QStringList tabOffences(const QString& name, QWidget* window)
{
    // The days of the attendance month run down the left half, then down
    // the right: Tab follows the days.
    if (name == QStringLiteral("FrmWorkertime"))
        return {};
    const auto takesTab = [window](QWidget* w) {
        return w != window && window->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus) && isInput(w) && !w->focusProxy() && !isReadOnly(w);
    };
    QList<QWidget*> order;
    QWidget* start = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (takesTab(w)) {
            start = w;
            break;
        }
    for (QWidget* w = start; w && order.size() < 500;) {
        order << w;
        do
            w = w->nextInFocusChain();
        while (w && w != start && !takesTab(w));
        if (w == start)
            break;
    }
    QStringList out;
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget* a = order[i];
        QWidget* b = order[i + 1];
        // The children of the nearest common holder that hold each box.
        QWidget* ca = a;
        while (ca->parentWidget() && !ca->parentWidget()->isAncestorOf(b) && ca->parentWidget() != b)
            ca = ca->parentWidget();
        QWidget* cb = b;
        while (cb->parentWidget() && cb->parentWidget() != ca->parentWidget())
            cb = cb->parentWidget();
        if (ca == cb)
            continue;
        const QRect ra = ca->geometry(), rb = cb->geometry();
        const bool sameLine = rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom();
        const bool earlierLine = rb.bottom() < ra.top() + ra.height() / 2 && !sameLine;
        if (earlierLine || (sameLine && rb.right() < ra.left()))
            out << QStringLiteral("Tab goes back from %1 to %2").arg(describe(a, {}), describe(b, {}));
    }
    return out;
}

using Findings = QMap<QString, QStringList>;

Findings findings(const QString& name, QWidget* window)
{
    Findings f;
    f[QStringLiteral("caption")] = offences(name, window);
    f[QStringLiteral("reach")] = reachOffences(name, window);
    f[QStringLiteral("names")] = gridOffences(window, true);
    f[QStringLiteral("english")] = englishOffences(name, window);
    f[QStringLiteral("placement")] = placementOffences(window);
    f[QStringLiteral("keys")] = buddyOffences(name, window);
    f[QStringLiteral("list")] = listOffences(window);
    f[QStringLiteral("finish")] = finishOffences(window);
    f[QStringLiteral("dialog")] = dialogOffences(window);
    f[QStringLiteral("tab")] = tabOffences(name, window);
    // On a laptop's screen up to 150 % the shortcut buttons keep to one row.
    if (screenPixels().width() <= 1366 && window->screen() && window->screen()->devicePixelRatio() <= 1.5 &&
        QLatin1String(QTest::currentDataTag()) == QLatin1String("MainFrm"))
        f[QStringLiteral("toolbar")] = toolbarOffences(window);
    QStringList ids, names;
    for (const QString& g : f[QStringLiteral("names")])
        (g.contains(QStringLiteral("row identity")) ? ids : names) << g;
    f[QStringLiteral("names")] = names;
    f[QStringLiteral("id")] = ids;
    return f;
}

// The findings that fail the test, each named by its check.
QStringList failing(const Findings& found)
{
    QStringList out;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        for (const QString& f : *it)
            out << QStringLiteral("[%1] %2").arg(it.key(), f);
    }
    return out;
}

// With CC_TEST_GRAB set to a folder, each window looked at is saved there as
// a picture (name-screen-scale.png), to look at the windows as a user would.
void grab(const QString& name, QWidget* window)
{
    const QString folder = qEnvironmentVariable("CC_TEST_GRAB");
    if (folder.isEmpty())
        return;
    QWidget* shown = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
    const QString file = QStringLiteral("%1/%2-%3-%4.png")
                             .arg(folder, QString(name).replace(QLatin1Char(' '), QLatin1Char('_')))
                             .arg(screenPixels().width())
                             .arg(qEnvironmentVariable("CC_TEST_SCALE", QStringLiteral("1")));
    shown->grab().save(file);
}

#define CHECK_WINDOW(name, window)                                                                         \
    do {                                                                                                   \
        grab(QTest::currentDataTag(), (window));                                                           \
        const QStringList failed_ = failing(findings((name), (window)));                           \
        QVERIFY2(failed_.isEmpty(), qPrintable(QStringLiteral("\n  ") + failed_.join(QStringLiteral("\n  ")))); \
    } while (false)

// Rows with names of 20 characters in every table of the working subsystems
// that keeps names, so the lists a window shows hold them.
void addLongNames(const TestHome& home)
{
    static const QStringList subsystems = {QStringLiteral("masterdata"), QStringLiteral("sales"),
                                           QStringLiteral("production"), QStringLiteral("vouchers"),
                                           QStringLiteral("staff")};
    for (const schema::Table& t : schema::allTables()) {
        if (!subsystems.contains(t.subsystem))
            continue;
        QVariantMap row;
        for (const schema::Column& c : t.columns)
            if ((c.type == schema::ColType::Text || c.type == schema::ColType::LongText) &&
                DataGrid::isNameColumn(c.name))
                row.insert(c.name, LongName);
        if (row.isEmpty())
            continue;
        try {
            home.db().insert(t, row);
        } catch (const DbError&) {
            // A table that wants more than names stays without the row.
        }
    }
}

// The button that lists what was asked for ("查询", "查 询", "查找").
QAbstractButton* searchButton(QWidget* window)
{
    for (auto* b : window->findChildren<QAbstractButton*>()) {
        const QString t = b->text().remove(QLatin1Char(' ')).remove(QLatin1Char('&'));
        if (b->isVisible() && b->isEnabled() && (t.startsWith(QStringLiteral("查询")) || t.startsWith(QStringLiteral("查找"))))
            return b;
    }
    return nullptr;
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

const QList<std::pair<const char*, Opener>>& openedByOthers()
{
    static const QList<std::pair<const char*, Opener>> list = {
        {"frmLogin", [](const TestHome&, const Session&) -> QWidget* { return frmLogin::showLogin(false); }},
        {"FrmSysIni", [](const TestHome&, const Session&) -> QWidget* { return FrmSysIni::showSettings(); }},
        {"MainFrm", [](const TestHome&, const Session& s) -> QWidget* { return MainFrm::showMain(s); }},
        // Every shortcut button the user may choose shown: they wrap, none is hidden behind "»".
        {"MainFrm every button",
         [](const TestHome&, const Session& s) -> QWidget* {
             MainFrm* main = MainFrm::showMain(s);
             for (int i = mainmenu::FirstUserButton; main->toolButton(i); ++i)
                 main->toolButton(i)->setVisible(true);
             main->arrange();
             return main;
         }},
        {"FrmBk", [](const TestHome&, const Session& s) -> QWidget* { return MainFrm::showMain(s)->backgroundPanel(); }},
        {"FrmRpt",
         [](const TestHome&, const Session&) -> QWidget* {
             return FrmRpt::showBuiltIn(nullptr, *report::builtInReport(QStringLiteral("DWorker")), {}, {}, {});
         }},
        {"FrmRevise",
         [](const TestHome& home, const Session&) -> QWidget* {
             const QVariant id =
                 testing::addProduct(home.db(), QStringLiteral("HX-2008"), {}, {.category = QStringLiteral("其他")});
             return FrmRevise::showFor(nullptr, home.db(), id, QStringLiteral("HX-2008"), {});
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
        {"FrmFk",
         [](const TestHome& home, const Session& s) -> QWidget* {
             home.db().insert(QStringLiteral("应收应付"), {{QStringLiteral("凭证号"), QStringLiteral("J000001")},
                                                         {QStringLiteral("对方单位"), QStringLiteral("王五")},
                                                         {QStringLiteral("应付"), 100}});
             return FrmFk::openFor(nullptr, s, QStringLiteral("J000001"), QStringLiteral("王五"));
         }},
        // The program's file dialog over a folder with a subfolder and files
        // of a few kinds and sizes: its list in Chinese, its columns whole.
        {"file dialog",
         [](const TestHome&, const Session&) -> QWidget* {
             static QTemporaryDir dir;
             QDir(dir.path()).mkdir(QStringLiteral("图片"));
             for (const auto& [file, size] : {std::pair{"说明.txt", 3000}, std::pair{"报价单.xlsx", 2'500'000}}) {
                 QFile f(dir.filePath(QString::fromUtf8(file)));
                 if (f.open(QIODevice::WriteOnly))
                     f.write(QByteArray(size, 'x'));
             }
             return msg::fileDialog(nullptr, QStringLiteral("选择图片"), dir.path(), {}, false);
         }},
        {"FrmZmxq J", [](const TestHome&, const Session& s) -> QWidget* { return new FrmZmxq(s, QStringLiteral("J000001")); }},
        {"FrmZmxq C", [](const TestHome&, const Session& s) -> QWidget* { return new FrmZmxq(s, QStringLiteral("C000001")); }},
        {"FrmZmxq K", [](const TestHome&, const Session& s) -> QWidget* { return new FrmZmxq(s, QStringLiteral("K000001")); }},
        {"FrmModiyScd",
         [](const TestHome&, const Session& s) -> QWidget* {
             return new FrmModiyScd(s, QVariant(1), QStringLiteral("S2008-001"), QStringLiteral("HX-2008"));
         }},
        // Opened by a double-click on a line of 生产单: over that window.
        {"FrmModiyScd over FrmScd",
         [](const TestHome& home, const Session& s) -> QWidget* {
             home.db().insert(QStringLiteral("生产单"), {{QStringLiteral("单号"), QStringLiteral("S2008-001")},
                                                         {QStringLiteral("货号"), QStringLiteral("HX-2008")}});
             MainFrm::showMain(s);
             windows().setSession(s);
             auto* orders = qobject_cast<FrmScd*>(windows().open(QStringLiteral("FrmScd")));
             if (!orders)
                 return nullptr;
             QCoreApplication::processEvents();
             return orders->lineDoubleClicked(0);
         }},
    };
    return list;
}

}  // namespace

class TestCaptions : public QObject {
    Q_OBJECT
    static Session login(const TestHome& home)
    {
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
        addLongNames(home);
        QPointer<QWidget> w = windows().open(target);
        QVERIFY(w);
        settle();
        CHECK_WINDOW(target, w);
        // After a search, the list holds the names of 20 characters.
        if (QAbstractButton* search = searchButton(w)) {
            search->click();
            settle();
            QVERIFY(w);
            CHECK_WINDOW(target, w);
        }
        QVERIFY2(escapeOffences(w).isEmpty(), "[dialog] Esc does nothing");
    }

    void state_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("step");
        for (const char* list : {"OptCg", "OptJg", "OptKc"})
            QTest::newRow(qPrintable(QStringLiteral("开单管理 %1").arg(QLatin1String(list)))) << "FrmKd" << list;
        QTest::newRow("员工考勤登记 in hours") << "FrmWorkertime" << "hours";
        QTest::newRow("账目明细查询 after 统计") << "FrmRtj" << "count";
    }
    // The windows in the states a user brings them to.
    void state()
    {
        QFETCH(QString, target);
        QFETCH(QString, step);
        TestHome home;
        const Session session = login(home);
        addLongNames(home);
        QPointer<MainFrm> main = MainFrm::showMain(session);
        windows().setSession(session);
        QPointer<QWidget> w = windows().open(target);
        QVERIFY(w);
        settle();
        if (step == QStringLiteral("hours")) {
            auto* days = qobject_cast<FrmWorkertime*>(w);
            QVERIFY(days);
            for (int i = 0; i < FrmWorkertime::DayRows; ++i) {
                days->toHours(FrmWorkertime::Am, i);
                days->toHours(FrmWorkertime::Pm, i);
            }
        } else if (step == QStringLiteral("count")) {
            auto* accounts = qobject_cast<FrmRtj*>(w);
            QVERIFY(accounts);
            accounts->count();
        } else {
            auto* option = w->findChild<QAbstractButton*>(step);
            QVERIFY2(option, qPrintable(step));
            option->click();
        }
        settle();
        QVERIFY(w);
        CHECK_WINDOW(target, w);
    }

    // Qt's own texts the program shows: the standard buttons of its dialogs
    // and the calendars of its date boxes.
    void qtTextsInChinese()
    {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                                 QDialogButtonBox::No | QDialogButtonBox::Save | QDialogButtonBox::Close);
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        for (QAbstractButton* b : buttons.buttons())
            QVERIFY2(!word.match(b->text()).hasMatch(), qPrintable(b->text()));
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().language(), QLocale::Chinese);
        QVERIFY(!word.match(calendar.locale().monthName(1)).hasMatch());
        QVERIFY(!word.match(calendar.locale().dayName(1, QLocale::ShortFormat)).hasMatch());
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
        // A list read after the first paint fills a moment later.
        QTRY_VERIFY(list->columnOf(column) >= 0 && list->model()->rowCount() > 0);
        const int c = list->columnOf(column);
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
        if (!w->isVisible())
            ui::showModal(w);
        settle();
        // The file dialog reads its folder a moment after it opens.
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            auto* list = files->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(list);
            QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) >= 3 &&
                        !list->model()->index(0, 2, list->rootIndex()).data().toString().isEmpty());
            settle();
        }
        CHECK_WINDOW(QString::fromUtf8(name).section(QLatin1Char(' '), 0, 0), w);
        QVERIFY2(escapeOffences(w).isEmpty(), "[dialog] Esc does nothing");
    }
};

// The windows are looked at on a screen of the size they are used on, in the
// program's font.
// The screen (CC_TEST_SCREEN, e.g. "1366x768", in the screen's own pixels)
// and the scale the user chose for it (CC_TEST_SCALE, e.g. "1.5") are those
// of the run: the screen reports the scale as its dots per inch, as Windows
// does, and the windows see its pixels divided by the scale.
int main(int argc, char* argv[])
{
    const QString screen = qEnvironmentVariable("CC_TEST_SCREEN", QStringLiteral("1920x1080"));
    const double scale = qEnvironmentVariable("CC_TEST_SCALE", QStringLiteral("1")).toDouble();
    const int width = screen.section(QLatin1Char('x'), 0, 0).toInt();
    const int height = screen.section(QLatin1Char('x'), 1, 1).toInt();
    if (width <= 0 || height <= 0 || scale <= 0)
        return 2;
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                     "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(width)
                     .arg(height)
                     .arg(96 * scale)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
    // The program's locale and Qt's own texts in Chinese, as at its start.
    installProgramLocale();
    QApplication app(argc, argv);
    screenPixels() = QSize(width, height);
    qInfo("screen %dx%d px at scale %g: %dx%d for the windows", width, height, scale,
          QGuiApplication::primaryScreen()->geometry().width(), QGuiApplication::primaryScreen()->geometry().height());
    ui::installProgramFont();
    installQtTranslations();
    TestCaptions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captions.moc"
