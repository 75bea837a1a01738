#pragma once
// "关于 澄川软件ERP管理系统": title, version 3.2.0, the licence description and
// the developer credit (Setup.ini AboutDescription and AboutCredit), and
// "系统信息..." with facts of this computer.

#include <QDialog>

#include <memory>

#include "core/Session.h"

namespace Ui {
class frmAbout;
}

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const cc::Session& session, QWidget* parent = nullptr);
    ~frmAbout() override;

    static QString versionText();  // "版本 3.2.0"
    // System, kernel, architecture, Qt version and database engine.
    static QString systemInfo(const cc::Session& session);

protected:
    void showEvent(QShowEvent* event) override;

private:
    cc::Session session_;
    std::unique_ptr<Ui::frmAbout> ui;
};
