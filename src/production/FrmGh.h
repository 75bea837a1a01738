#pragma once
// The register of work handed out "加工发放纪录": work handed out to home
// processors and brought back. Rows are added through seven bound boxes
// ("添加[&A]" begins a row, "保存[&S]" stores it), searched by name, item
// or address, edited in the list, and the whole register prints as the
// built-in report Djgd.

#include <QWidget>

#include "core/Session.h"

namespace cc {
class DataGrid;
class RecordSource;
class TypingPause;
}
class QLineEdit;
class QPushButton;

class FrmGh : public QWidget {
    Q_OBJECT
public:
    static inline const QString AddCaption = QStringLiteral("添加[&A]");
    static inline const QString SaveCaption = QStringLiteral("保存[&S]");

    explicit FrmGh(const cc::Session& session, QWidget* parent = nullptr);

    // The seven boxes read-only while the window is locked.
    void TxtLock();
    // Binds the list and the seven boxes to the data source.
    void Txtconn();
    cc::RecordSource* source() const { return Adodc1; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addOrSave();
    void search(const QString& column, const QString& text);
    void print();
    // Stores a begun or changed row; false (box shown) when it could not be.
    bool storePending();

    bool locked_ = true;
    QLineEdit* TxtJg[7];
    QLineEdit* TxtName;
    QLineEdit* TxtID;
    QLineEdit* TxtAddress;
    QPushButton* CmdAddNew;
    QPushButton* CmdEdit;
    QPushButton* CmdPrint;
    QPushButton* Cmddel;
    QPushButton* CmdOk;
    cc::RecordSource* Adodc1;
    cc::TypingPause* searchPause_;
    cc::DataGrid* DataGrid1;
};
