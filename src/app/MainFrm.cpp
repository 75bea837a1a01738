/*
 * Builds the main window around an MDI area and remembers it in one guarded pointer, through which
 * instance() and SetStatusText() reach it.
 */
#include "app/MainFrm.h"

#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>

namespace {
QPointer<MainFrm>& current()
{
    // QPointer becomes null when the window is destroyed, so after WA_DeleteOnClose has freed it
    // callers get nullptr, not a dangling address.
    static QPointer<MainFrm> w;
    return w;
}
}  // namespace

MainFrm::MainFrm()
{
    setObjectName(QStringLiteral("MainFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("澄川ERP管理系统V3.0 "));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdi_);
}

MainFrm::~MainFrm() = default;

MainFrm* MainFrm::showMain()
{
    auto* w = new MainFrm();
    current() = w;
    w->showMaximized();
    return w;
}

MainFrm* MainFrm::instance() { return current().data(); }

void SetStatusText(const QString& text, int panel)
{
    Q_UNUSED(panel);
    if (MainFrm* w = MainFrm::instance())
        w->statusBar()->showMessage(text);
}
