#pragma once
// The background panel: a borderless child window of the main window that
// fills its workspace, with a picture and the buttons "关于...", "锁定系统"
// and " 退出" below it. A click on the panel sends it behind every other
// child window. "锁定系统" and " 退出" are signals the main window answers.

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

signals:
    void lockWanted();  // "锁定系统"
    void quitWanted();  // " 退出"

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<Ui::FrmBk> ui;
};
