#pragma once
// The stock production orders window "库存生产单": work given to a
// processing household to produce stock. All lines saved during one opening
// share one "KC" number, confirmed at the first "存储"; each save adds the
// quantity to stock and remembers a household seen for the first time. The
// main window's shortcut toolbar is hidden while the window is open.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace cc {
class RecordSource;
class TypingPause;
}
namespace Ui {
class FrmKc;
}

class FrmKc : public QWidget {
    Q_OBJECT
public:
    static inline const QString DeleteQuestion = QStringLiteral("确实要删除所选定内容吗？");

    explicit FrmKc(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmKc() override;

    // Enables the eight boxes when the lock is clear, disables them when set.
    void LockTxt();
    // Empties every box but 主管.
    void Set_Empty();
    // Forms the opening's order number (nothing is reserved).
    void AddDh();
    QString number() const { return number_; }

private:
    void newLine();
    void store();
    void deleteLine();
    void listHouseholds();
    void pickHousehold(int row);

    bool locked_ = true;
    QString number_;
    bool numberConfirmed_ = false;  // a line of this opening is stored under number_

    std::unique_ptr<Ui::FrmKc> ui;
    cc::RecordSource* Adodc1;  // household lookup
    cc::TypingPause* householdPause_;
    cc::RecordSource* Adodc2;  // lines
};
