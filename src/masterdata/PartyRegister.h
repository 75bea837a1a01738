#pragma once
// The register of customers or suppliers: one row at a time in labelled
// boxes bound to the list, a navigation bar with the count line, and the
// buttons 增加/保存, 修改/保存/取消, 删除, 查询 and 关闭. The key ("Kh" or
// "GS" + four digits) is drawn when an addition begins and confirmed when
// the row is stored; while an addition is open the list cannot be moved,
// and leaving an edited row asks whether to store it.

#include <QList>
#include <QWidget>

#include "core/Session.h"
#include "datacontrols/RecordSource.h"
#include "masterdata/Parties.h"

class QLabel;
class QPushButton;

namespace cc {
class DataNavigator;
class RecordSource;
}  // namespace cc

namespace cc::masterdata {

class PartyRegister : public QWidget {
    Q_OBJECT
public:
    ~PartyRegister() override;

    // What the register is doing: showing rows, adding one (增加 pressed,
    // 保存 or 取消 ends it) or changing the current one (修改 pressed, 保存 ends it).
    enum class Mode { Viewing, Adding, Editing };

    const PartyKind& kind() const { return kind_; }
    bool isLocked() const { return locked_; }
    Mode mode() const { return mode_; }

    // Public procedures of the window.
    void TxtLock();  // applies the lock flag to every box but the key box
    void TxtClen();  // empties every box but the key box
    void AdoCap();   // the count line
    void TxtSet();   // binds every box to the current row of the list

    static inline const QString& LeaveQuestion = RecordSource::LeaveQuestion;

protected:
    explicit PartyRegister(const PartyKind& kind, QWidget* parent);
    // Called by the window once its form is set up: wires the form's controls
    // (by their names: Label1, TxtKh_0 to the remark, Adodc1, CmdAdd, ...)
    // and reads the list on the login context's connection.
    void start(const Session& session);
    void closeEvent(QCloseEvent* event) override;

private:
    void loadList();
    void add();          // CmdAdd
    void modify();       // CmdModfiy
    void removeRow();    // CmdDel
    void beginNew();
    bool storeNew();
    void cancelNew();
    // Enters a mode: the buttons' captions and the navigation bar follow it.
    void setMode(Mode mode);

    const PartyKind& kind_;
    bool locked_ = true;
    Mode mode_ = Mode::Viewing;
    bool wasEmpty_ = false;  // the register held no row when the addition began

    RecordSource* Adodc1;
    DataNavigator* navigator_;
    QList<QWidget*> TxtKh;
    QLabel* title_;
    QPushButton* CmdAdd;
    QPushButton* CmdModfiy;
    QPushButton* CmdDel;
    QPushButton* CmdFind;
    QPushButton* CmdExit;
};

}  // namespace cc::masterdata
