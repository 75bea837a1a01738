#pragma once
// 员工信息登记: the staff file ygb. Lists the employees, finds them by name
// (or initials), telephone or address, adds, edits and deletes them. A new
// employee is stored with the pinyin initials of the name beside it, by
// which the attendance windows find him.

#include "core/Session.h"
#include <QWidget>

#include <memory>

namespace Ui {
class FrmWorker;
}
namespace cc {
class RecordSource;
class TypingPause;
}  // namespace cc

class FrmWorker : public QWidget {
    Q_OBJECT
public:
    explicit FrmWorker(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmWorker() override;

    // Makes the four boxes read-only while TL is set.
    void TxtLockd();

    std::unique_ptr<Ui::FrmWorker> ui;
    cc::RecordSource* Adodc1 = nullptr;
    cc::TypingPause* searchPause_ = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addNew();
    void edit();
    void removeRow();
    // The second click of "添加[&A]" / "修改[&E]": the row is stored.
    void saveAdd();
    void saveEdit();
    // Puts the initials of the typed name into the new row.
    void trimName();
    void setInitials();
    void showAll();
    void search(const QString& column, const QString& text, bool initialsFallback);

    bool TL = true;
    bool adding_ = false;
    bool editing_ = false;
    cc::Session session_;  // the login context: its connection and user
};
