#pragma once
// "Form1", behind the menu item 职工工资: no wage function yet. It shows a
// fixed text and prints a heading with the first user of 系统人员.

#include "core/Session.h"
#include <QWidget>

class QLabel;
class QPushButton;

class Frmdc : public QWidget {
    Q_OBJECT
public:
    explicit Frmdc(const cc::Session& session, QWidget* parent = nullptr);

    // The two printed lines (only the heading when there is no user).
    QStringList printLines() const;

    QLabel* Label1;
    QPushButton* Command1;  // print, no caption
    QPushButton* cmdRun;    // "Command1": closes the window

private:
    void printUsers();

    bool hasUser_ = false;
    QString login_;  // of the first user (lowest id)
    QString name_;
    cc::Session session_;  // the login context: its connection and user
};
