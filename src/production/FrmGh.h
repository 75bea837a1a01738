#pragma once
// The register of work handed out "加工发放纪录": work handed out to home
// processors and brought back. Rows are added through seven bound boxes
// ("添加[&A]" begins a row, "保存[&S]" stores it), searched by name, item
// or address, edited in the list, and the whole register prints as the
// built-in report Djgd.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace cc {
class RecordSource;
class TypingPause;
}
class QLineEdit;
namespace Ui {
class FrmGh;
}

class FrmGh : public QWidget {
    Q_OBJECT
public:
    static inline const QString AddCaption = QStringLiteral("添加[&A]");
    static inline const QString SaveCaption = QStringLiteral("保存[&S]");

    explicit FrmGh(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmGh() override;

    // The seven boxes read-only while the window is locked.
    void TxtLock();
    // Binds the list and the seven boxes to the data source.
    void Txtconn();
    cc::RecordSource* source() const { return Adodc1; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addOrSave();
    void search(const QString& column, const QString& text);
    void print();
    // Stores a begun or changed row; false (box shown) when it could not be.
    bool storePending();

    bool locked_ = true;
    std::unique_ptr<Ui::FrmGh> ui;
    QLineEdit* TxtJg[7];  // the form's TxtJg_0 to TxtJg_6, bound to the register's columns
    cc::RecordSource* Adodc1;
    cc::TypingPause* searchPause_;
};
