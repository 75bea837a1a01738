#pragma once
// "Form1", behind the menu item 职工工资: no wage function yet. It shows a
// fixed text and prints a heading with the first user of 系统人员.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class Frmdc;
}

class Frmdc : public QWidget {
    Q_OBJECT
public:
    explicit Frmdc(const cc::Session& session, QWidget* parent = nullptr);
    ~Frmdc() override;

    // The two printed lines (only the heading when there is no user).
    QStringList printLines() const;

private:
    // Label1; Command1 prints (no caption); cmdRun, captioned "Command1", closes the window.
    std::unique_ptr<Ui::Frmdc> ui;
    void printUsers();

    bool hasUser_ = false;
    QString login_;  // of the first user (lowest id)
    QString name_;
    cc::Session session_;  // the login context: its connection and user
};
