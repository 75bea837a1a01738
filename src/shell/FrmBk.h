#pragma once
// The background panel: a borderless child window of the main window with a
// picture and the buttons "关于...", "锁定系统" and " 退出". A click on the
// panel sends it behind every other child window.

#include <QWidget>

class QLabel;
class QPushButton;

class FrmBk : public QWidget {
    Q_OBJECT
public:
    FrmBk();

    // Places the picture and the buttons for the panel's width and the screen height.
    void arrange();
    // Moves the panel behind the other child windows of the main window.
    void sendBehind();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* Image1;
    QPushButton* CmdAbout;
    QPushButton* CmdLockSYS;
    QPushButton* CmdQuit;
};
