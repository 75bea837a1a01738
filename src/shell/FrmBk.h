#pragma once
// The background panel: a borderless child window of the main window that
// fills its workspace, with a picture and the buttons "关于...", "锁定系统"
// and " 退出" below it. A click on the panel sends it behind every other
// child window.

#include <QWidget>

#include <memory>

namespace Ui {
class FrmBk;
}

class FrmBk : public QWidget {
    Q_OBJECT
public:
    FrmBk();
    ~FrmBk() override;

    // Moves the panel behind the other child windows of the main window.
    void sendBehind();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<Ui::FrmBk> ui;
};
