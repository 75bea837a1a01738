#pragma once
// "自定义工具栏": which of the twenty shortcut buttons the logged-in user sees.
// The ticks are kept here; "确 定[&O]" stores them and shows the buttons at
// once; the close box stores nothing.

#include <QDialog>
#include <QList>

#include <memory>

#include "core/Session.h"

class QCheckBox;
namespace Ui {
class FrmSetTool;
}

class FrmSetTool : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetTool(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmSetTool() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store();
    cc::Session session_;
    std::unique_ptr<Ui::FrmSetTool> ui;
    QList<QCheckBox*> Check1;  // Check1_0 to Check1_19, one a flag column in column order
};
