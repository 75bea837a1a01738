#include "shell/FrmBk.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "shell/MainFrm.h"
#include "shell/MainLayout.h"
#include "datacontrols/Ui.h"
#include "shell/WindowRegistry.h"

using namespace cc;

namespace {
constexpr QSize PictureTwips(9315, 3165);
constexpr QSize AboutTwips(1215, 615);
constexpr QSize LockTwips(1455, 615);
constexpr QSize QuitTwips(1455, 615);

QPushButton* button(QWidget* parent, const char* name, const char* caption, QSize twips)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setFont(ui::font(QStringLiteral("宋体"), 9));
    b->resize(ui::px(twips.width()), ui::px(twips.height()));
    // The panel lies behind every window: keyboard focus leaving a window
    // must never land here and bring the panel to the front.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QRect pixels(const QRect& twips) { return ui::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()); }
}  // namespace

FrmBk::FrmBk()
{
    setObjectName(QStringLiteral("FrmBk"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(ui::px(12135), ui::px(7740));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/app/background.png")));
    Image1->setScaledContents(true);
    Image1->resize(ui::px(PictureTwips.width()), ui::px(PictureTwips.height()));

    CmdAbout = button(this, "CmdAbout", "关于...", AboutTwips);
    CmdLockSYS = button(this, "CmdLockSYS", "锁定系统", LockTwips);
    CmdQuit = button(this, "CmdQuit", " 退出", QuitTwips);

    connect(CmdAbout, &QPushButton::clicked, this, [] { windows().open(QStringLiteral("frmAbout")); });
    connect(CmdLockSYS, &QPushButton::clicked, this, [] {
        if (MainFrm* main = MainFrm::instance())
            main->lockSystem();
    });
    connect(CmdQuit, &QPushButton::clicked, this, [] { MainFrm::quitProgram(); });
}

void FrmBk::arrange()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() * ui::TwipsPerPixel : 11520;
    const auto l = layout::backgroundLayout(width() * ui::TwipsPerPixel, screenHeight, PictureTwips, AboutTwips,
                                            LockTwips, QuitTwips);
    Image1->setGeometry(pixels(l.picture));
    CmdAbout->setGeometry(pixels(l.about));
    CmdLockSYS->setGeometry(pixels(l.lock));
    CmdQuit->setGeometry(pixels(l.quit));
}

void FrmBk::resizeEvent(QResizeEvent*) { arrange(); }

void FrmBk::mousePressEvent(QMouseEvent* event)
{
    sendBehind();
    event->accept();
}

void FrmBk::sendBehind()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub)
        return;
    sub->lower();
    // The window now on top becomes the active one, so it is in front.
    if (QMdiArea* area = sub->mdiArea()) {
        const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            if (*it != sub && (*it)->isVisible()) {
                area->setActiveSubWindow(*it);
                break;
            }
    }
}
