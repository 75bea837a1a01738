#pragma once
// 纸箱登记: the firm's carton types, one at a time in bound boxes; cartons
// are added and deleted here and the carton list printed.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmZxdj;
}

namespace cc {
class RecordSource;
}

class FrmZxdj : public QWidget {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmZxdj(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmZxdj() override;

    void addCarton();     // 添加[&A]
    void deleteCarton();  // 删除[&D]
    void printCartons();  // 打印[&P]
    cc::RecordSource* source() const { return Adodc1; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::FrmZxdj> ui;
    cc::RecordSource* Adodc1;
};
