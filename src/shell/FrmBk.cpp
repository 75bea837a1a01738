/*
 * Shows a white panel whose buttons open the about window or emit a signal for the main window. A
 * mouse press goes to sendBehind, which lowers the panel and activates the window then on top.
 */
#include "shell/FrmBk.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>

#include "shell/WindowRegistry.h"
#include "ui_FrmBk.h"

using namespace cc;

FrmBk::FrmBk() : ui(std::make_unique<Ui::FrmBk>())
{
    ui->setupUi(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    connect(ui->CmdAbout, &QPushButton::clicked, this, [] { windows().open(QStringLiteral("frmAbout")); });
    connect(ui->CmdLockSYS, &QPushButton::clicked, this, &FrmBk::lockWanted);
    connect(ui->CmdQuit, &QPushButton::clicked, this, &FrmBk::quitWanted);
}

FrmBk::~FrmBk() = default;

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
        // StackingOrder lists the windows from bottom to top, so the reverse walk meets the front
        // one first. With no other visible window the active one is left alone.
        const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            if (*it != sub && (*it)->isVisible()) {
                area->setActiveSubWindow(*it);
                break;
            }
    }
}
