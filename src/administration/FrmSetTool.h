#pragma once
// "自定义工具栏": which of the twenty shortcut buttons the logged-in user sees.
// The ticks are kept here; "确 定[&O]" stores them and shows the buttons at
// once; the close box stores nothing.

#include <QDialog>
#include <QList>

#include "core/Session.h"

class QCheckBox;
class QPushButton;

class FrmSetTool : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetTool(const cc::Session& session, QWidget* parent = nullptr);

    QList<QCheckBox*> Check1;
    QPushButton* CmdOk;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void store();
    cc::Session session_;
};
