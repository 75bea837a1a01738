/*
 * Computes sizes and positions in twips from its arguments alone and keeps no state; mainLayout
 * leaves every step from the first negative size on unset, so each optional needs a check before
 * use.
 */
#include "shell/MainLayout.h"

namespace cc::layout {

MainLayoutSteps mainLayout(int outerWidth, int outerHeight, int screenHeight, bool leftPanelShown, int treeWidth)
{
    MainLayoutSteps out;
    const QSize bk(leftPanelShown ? outerWidth - treeWidth - 300 : outerWidth - 300, screenHeight - 2250);
    if (bk.width() < 0 || bk.height() < 0)
        return out;
    out.backgroundPanel = bk;
    const int tree = outerHeight - 1950;
    if (tree < 0)
        return out;
    out.treeHeight = tree;
    // An outer width of 15000 gives 15000 - 4880 - 200 = 9920; below 5080 panel 3 gets no width.
    const int panel3 = outerWidth - (StatusPanel1 + StatusPanel2 + StatusPanel4) - 200;
    if (panel3 < 0)
        return out;
    out.statusPanel3 = panel3;
    return out;
}

int backgroundHeightAfterToolbarSwitch(int height, bool toolbarNowShown)
{
    return toolbarNowShown ? height - ToolbarSwitchStep : height + ToolbarSwitchStep;
}

BackgroundLayout backgroundLayout(int panelWidth, int screenHeight, QSize picture, QSize about, QSize lock,
                                  QSize quit)
{
    BackgroundLayout out;
    const int left = halve(panelWidth - picture.width());
    const int top = halve(screenHeight - picture.height()) - 1300;
    out.picture = QRect(QPoint(left, top), picture);
    const int buttonsTop = top + picture.height() + about.height();
    // About and lock together end flush with the picture's right edge, and quit starts there: left
    // 2000, picture 6000 wide and both buttons 1000 wide put the three at 6000, 7000 and 8000.
    const int aboutLeft = left + picture.width() - about.width() - lock.width();
    out.about = QRect(QPoint(aboutLeft, buttonsTop), about);
    out.lock = QRect(QPoint(aboutLeft + about.width(), buttonsTop), lock);
    out.quit = QRect(QPoint(aboutLeft + about.width() + lock.width(), buttonsTop), quit);
    return out;
}

}  // namespace cc::layout
