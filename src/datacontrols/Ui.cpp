#include "datacontrols/Ui.h"

#include "datacontrols/FormScrollArea.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPushButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextDocument>
#include <QtMath>
#include <QIcon>
#include <QLabel>
#include <QBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace cc::ui {

void installFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {QStringLiteral("Noto Serif CJK SC")});
}

void installProgramFont()
{
    installFontSubstitutions();
    QApplication::setFont(font(QStringLiteral("宋体"), 9));
}

QFont font(const QString& family, double pointSize, bool bold)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QFont paperFont(const QString& family, double pointSize, bool bold)
{
    // Faces whose characters each have a glyph of their own: a PDF's text
    // is read back through the font's character map, so a face that draws a
    // radical with an ideograph's glyph (⽉ for 月), or swaps a digit after a
    // Latin letter for a glyph without a character (Kh0001 read as "Kh"),
    // prints text that cannot be searched or copied. The family as named
    // follows for anything these faces lack.
    static const QHash<QString, QString> faces{{QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")},
                                               {QStringLiteral("黑体"), QStringLiteral("WenQuanYi Zen Hei")},
                                               {QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN")}};
    installFontSubstitutions();
    QFont f = font(family, pointSize, bold);
    const auto face = faces.constFind(family);
    if (face != faces.constEnd())
        f.setFamilies({*face, family});
    return f;
}

void fillScreen(QWidget* w)
{
    if (QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
        QRect area = s->availableGeometry();
        // At a scale such as 150 % the work area's size in the windows' units
        // is rounded: 1366 pixels read 911, which is 1367 pixels again. One
        // unit less keeps the window within the screen.
        const qreal scale = s->devicePixelRatio();
        if (!qFuzzyCompare(scale, qRound(scale) * 1.0)) {
            if (area.width() * scale - std::floor(area.width() * scale) > 0)
                area.setWidth(area.width() - 1);
            if (area.height() * scale - std::floor(area.height() * scale) > 0)
                area.setHeight(area.height() - 1);
        }
        // The frame the window system draws around the window, where it is
        // known: the window's normal size leaves room for it, so the window
        // stays within the screen when it is restored from maximised.
        if (w->isWindow() && !w->testAttribute(Qt::WA_WState_Created))
            w->winId();
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        area -= QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
        w->setGeometry(area);
    }
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

namespace {
// The window a window belongs to, when it is on screen: its parent's window,
// or the parent's child window when the parent stands in the main window's
// workspace.
QWidget* ownerOf(const QWidget* w)
{
    QWidget* owner = w->parentWidget();
    while (owner && !owner->isWindow() && !qobject_cast<QMdiSubWindow*>(owner))
        owner = owner->parentWidget();
    return owner && owner->isVisible() ? owner : nullptr;
}

// The rectangle moved, not resized, to lie inside area as far as it can
// (its top left corner stays inside when it is the larger).
QRect movedInto(QRect r, const QRect& area)
{
    r.moveRight(qMin(r.right(), area.right()));
    r.moveBottom(qMin(r.bottom(), area.bottom()));
    r.moveLeft(qMax(r.left(), area.left()));
    r.moveTop(qMax(r.top(), area.top()));
    return r;
}

// Where the owner stands on the screen, with its frame.
QRect ownerArea(const QWidget* owner)
{
    return owner->isWindow() ? owner->frameGeometry() : QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
}

QScreen* screenOf(const QWidget* w)
{
    if (const QWidget* owner = ownerOf(w); owner && owner->screen())
        return owner->screen();
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void centre(QWidget* w)
{
    if (!w->isWindow())
        return;
    QScreen* s = screenOf(w);
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    const QWidget* owner = ownerOf(w);
    // The frame around the window where the window system has drawn one already.
    const QSize outer = w->frameGeometry().size().expandedTo(w->size());
    const QPoint middle = owner ? ownerArea(owner).center() : avail.center();
    w->move(movedInto(QRect(middle - QPoint(outer.width() / 2, outer.height() / 2), outer), avail).topLeft());
}

QRect roomFor(const QWidget* w)
{
    if (!w->isWindow()) {
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(w->parentWidget()); sub && sub->mdiArea())
            return sub->mdiArea()->viewport()->rect();
        return w->parentWidget() ? w->parentWidget()->rect() : QRect();
    }
    QScreen* s = screenOf(w);
    return s ? s->availableGeometry() : QRect();
}

namespace {
// Keeps a child window within the workspace when the workspace becomes
// smaller (the main window settling its bars after the child opened, or the
// user making the main window smaller): the child's form scrolls instead of
// reaching past the workspace's edge.
class WorkspaceFollower : public QObject {
public:
    static constexpr const char* Name = "workspaceFollower";
    WorkspaceFollower(QWidget* window, QWidget* workspace) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(Name));
        workspace->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && window_) {
            auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
            if (sub && !sub->isMaximized() && !sub->isMinimized())
                fitToRoom(window_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
};
}  // namespace

void fitToRoom(QWidget* w)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (sub && sub->mdiArea() && !w->findChild<QObject*>(QLatin1String(WorkspaceFollower::Name), Qt::FindDirectChildrenOnly))
        new WorkspaceFollower(w, sub->mdiArea()->viewport());
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : w;
    const QRect room = roomFor(w);
    if (room.isEmpty())
        return;
    // What the frame adds around the window (title bar, borders).
    const QSize decoration = sub ? sub->size() - w->size()
                                 : w->frameGeometry().size().expandedTo(w->size()) - w->size();
    const QSize most = room.size() - decoration;
    if (w->width() > most.width() || w->height() > most.height()) {
        if (sub)
            sub->resize(frame->size().boundedTo(room.size()));
        else
            w->resize(w->size().boundedTo(most));
    }
    // A child window the workspace placed partly outside its view comes in.
    if (sub && !room.contains(sub->geometry()))
        sub->move(movedInto(sub->geometry(), room).topLeft());
}

QWidget* scrollPage(QWidget* window)
{
    auto* area = new FormScrollArea(window);
    area->setObjectName(QStringLiteral("formScrollArea"));
    auto* page = new QWidget(area);
    area->setWidget(page);
    auto* box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(area);
    return page;
}

namespace {
// Whether a row of the form holds push buttons and nothing else than
// captions and spaces (the row of the buttons that finish the work).
bool isButtonRow(QLayoutItem* item)
{
    if (QWidget* w = item->widget()) {
        // A button, or a frame of buttons (and their captions).
        if (qobject_cast<QPushButton*>(w))
            return true;
        const QList<QWidget*> inside = w->findChildren<QWidget*>();
        return std::any_of(inside.cbegin(), inside.cend(), [](QWidget* c) { return qobject_cast<QPushButton*>(c); }) &&
               std::all_of(inside.cbegin(), inside.cend(),
                           [](QWidget* c) { return qobject_cast<QPushButton*>(c) || qobject_cast<QLabel*>(c); });
    }
    QLayout* row = item->layout();
    if (!row)
        return false;
    bool button = false;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* part = row->itemAt(i);
        if (part->spacerItem())
            continue;
        if (qobject_cast<QPushButton*>(part->widget()))
            button = true;
        else if (!qobject_cast<QLabel*>(part->widget()))
            return false;
    }
    return button;
}

// The row of buttons at the foot of a scrolled form moves below the scroll
// area, so the buttons that finish the work stay in view whatever the scale.
void keepButtonsInView(QWidget* window, QWidget* page)
{
    auto* form = qobject_cast<QBoxLayout*>(page->layout());
    auto* outer = qobject_cast<QBoxLayout*>(window->layout());
    if (!form || !outer || form->direction() != QBoxLayout::TopToBottom)
        return;
    int last = form->count() - 1;
    while (last >= 0 && form->itemAt(last)->spacerItem())
        --last;
    if (last < 1 || !isButtonRow(form->itemAt(last)))
        return;
    QLayoutItem* row = form->takeAt(last);
    if (QLayout* l = row->layout()) {
        outer->addLayout(l);
        l->setContentsMargins(form->contentsMargins().left(), 0, form->contentsMargins().right(),
                              form->contentsMargins().bottom());
    } else {
        outer->addWidget(row->widget());
        delete row;
    }
}
}  // namespace

void adoptPage(QWidget* window, QWidget* page)
{
    keepButtonsInView(window, page);
    window->setObjectName(page->objectName());
    page->setObjectName(QStringLiteral("formPage"));
    if (!page->windowTitle().isEmpty())
        window->setWindowTitle(page->windowTitle());
    // The form's own size in the designer is no size for the window: it
    // takes the form's size hint, no larger than the screen (ui::fitToRoom).
    window->resize(window->sizeHint());
    // Texts the window sets after its form change that hint: it is taken
    // again when the window is shown.
    window->setAttribute(Qt::WA_Resized, false);
}

}  // namespace cc::ui

namespace cc::ui {
void showModal(QWidget* w)
{
    if (w->isWindow() && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        if (!w->testAttribute(Qt::WA_Resized))
            w->adjustSize();
        fitToRoom(w);
        if (!w->testAttribute(Qt::WA_Moved))
            centre(w);
    }
    dialogKeys(w);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    keepOnScreen(w);
    w->raise();
    w->activateWindow();
}

namespace {
// Whether a box does something of its own on Enter (its returnPressed is connected).
bool actsOnEnter(QLineEdit* box)
{
    struct Box : QLineEdit {
        using QObject::isSignalConnected;
    };
    static const QMetaMethod returnPressed = QMetaMethod::fromSignal(&QLineEdit::returnPressed);
    return static_cast<Box*>(box)->isSignalConnected(returnPressed);
}

// Enter and Esc of one dialog (see dialogKeys): the keys a control of the
// window leaves unanswered reach the window and are answered here.
class DialogKeys : public QObject {
public:
    static constexpr const char* Name = "dialogKeys";
    explicit DialogKeys(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_Escape)
            return escape();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return enter();
        return false;
    }

private:
    static bool usable(const QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); }

    bool escape()
    {
        for (auto* b : window_->findChildren<QAbstractButton*>())
            if (b->property("cancel").toBool() && usable(b)) {
                b->click();
                return true;
            }
        // A dialog of Qt's own cancels itself (reject); any other window closes.
        if (qobject_cast<QDialog*>(window_))
            return false;
        window_->close();
        return true;
    }

    bool enter()
    {
        QWidget* focus = window_->focusWidget();
        if (focus && window_->isAncestorOf(focus)) {
            // The button with the focus is the one Enter presses.
            if (auto* b = qobject_cast<QAbstractButton*>(focus); usable(b)) {
                b->click();
                return true;
            }
            // A box with its own Enter (a search, the next box) keeps it.
            if (auto* box = qobject_cast<QLineEdit*>(focus); box && actsOnEnter(box))
                return false;
        }
        for (auto* b : window_->findChildren<QPushButton*>())
            if (b->isDefault() && usable(b)) {
                b->click();
                return true;
            }
        return false;
    }

    QWidget* window_;
};
}  // namespace

void dialogKeys(QWidget* window)
{
    if (!window->findChild<QObject*>(QLatin1String(DialogKeys::Name), Qt::FindDirectChildrenOnly))
        new DialogKeys(window);
}

void keepOnScreen(QWidget* w)
{
    if (!w->isWindow() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    QScreen* s = screenOf(w);
    if (!s)
        return;
    // The frame is known once the window is shown: it may reach past the edge.
    const QRect avail = s->availableGeometry();
    // A window as large as the screen before its frame was known is made
    // smaller by its frame (its form scrolls).
    const QSize outer = w->frameGeometry().size();
    if (outer.width() > avail.width() || outer.height() > avail.height())
        fitToRoom(w);
    if (!avail.contains(w->frameGeometry()))
        w->move(movedInto(w->frameGeometry(), avail).topLeft());
}
}  // namespace cc::ui

namespace cc::ui {

namespace {
// The application's style, with "*" as the password character.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

void passwordBox(QLineEdit* box)
{
    // One style for every password box, living as long as the application.
    static QPointer<StarPasswordStyle> style;
    if (!style) {
        style = new StarPasswordStyle;
        style->setParent(QCoreApplication::instance());
    }
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

}  // namespace cc::ui

namespace cc::ui {
void showLines(QPlainTextEdit* box, int lines)
{
    const QMargins m = box->contentsMargins();
    const int text = box->fontMetrics().lineSpacing() * lines + 2 * qCeil(box->document()->documentMargin());
    box->setMaximumHeight(text + m.top() + m.bottom());
}
}  // namespace cc::ui
