#pragma once
// "数据错误处理" (administrator only): the rows of one of four tables with no
// value in a chosen column, and their delete.

#include <QVariantList>
#include <QWidget>

#include <array>
#include <memory>

#include "core/Session.h"

class QRadioButton;
namespace cc {
class RecordSource;
}
namespace Ui {
class FrmErr;
}

class FrmErr : public QWidget {
    Q_OBJECT
public:
    explicit FrmErr(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmErr() override;

    void find();
    void deleteFound();

private:
    int chosen() const;
    void choose(int table);

    cc::Session session_;
    std::unique_ptr<Ui::FrmErr> ui;
    std::array<QRadioButton*, 4> options_{};  // Opt1 to Opt4, one a table
    std::array<cc::RecordSource*, 4> sources_{};  // the lists DG1 to DG4 show
    // The rows of the last "查询": their table, column and identities.
    QString foundTable_;
    QString foundColumn_;
    QVariantList foundIds_;
};
