#pragma once
// The main window's layout rules as plain functions of the window and screen
// size, all in twips, so they are checked without a screen.

#include <QRect>
#include <QSize>

#include <optional>

namespace cc::layout {

// Status panels 1, 2 and 4 keep these widths; panel 3 takes the rest.
constexpr int StatusPanel1 = 1440;
constexpr int StatusPanel2 = 1440;
constexpr int StatusPanel3Initial = 5000;
constexpr int StatusPanel4 = 2000;
constexpr int Toolbar2Height = 795;
constexpr int StatusBarHeight = 495;
constexpr int LeftPanelWidth = 2400;
// How far the background panel grows or shrinks when the toolbar is switched.
constexpr int ToolbarSwitchStep = 800;

// The rule applied on every resize of the main window: W and H its outer size,
// S the screen height. A step whose size comes out negative (a minimised
// window) ends the layout there; the steps done so far stand.
struct MainLayoutSteps {
    std::optional<QSize> backgroundPanel;
    std::optional<int> treeHeight;
    std::optional<int> statusPanel3;
};
MainLayoutSteps mainLayout(int outerWidth, int outerHeight, int screenHeight, bool leftPanelShown, int treeWidth);

// The background panel's height after the toolbar has just been shown or hidden.
int backgroundHeightAfterToolbarSwitch(int height, bool toolbarNowShown);

// Halving as the background panel does it: whole twips, remainder dropped.
constexpr int halve(int twips) { return twips / 2; }

// The background panel's picture and its three buttons below it.
struct BackgroundLayout {
    QRect picture;
    QRect about;
    QRect lock;
    QRect quit;
};
BackgroundLayout backgroundLayout(int panelWidth, int screenHeight, QSize picture, QSize about, QSize lock,
                                  QSize quit);

}  // namespace cc::layout
