#pragma once
// The search of customers or suppliers: the rows in a read-only grid,
// narrowed as the user types into the number, name or contact box, the
// count of all rows and of the matching ones, and a print of exactly the
// listed rows.

#include <QVariantList>
#include <QWidget>

#include "core/Session.h"
#include "masterdata/Parties.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace cc {
class DataGrid;
class RecordSource;
class TypingPause;
}  // namespace cc

namespace cc::masterdata {

class PartySearch : public QWidget {
    Q_OBJECT
public:
    ~PartySearch() override;

    const PartyKind& kind() const { return kind_; }
    // The count label.
    void LabCont();

protected:
    explicit PartySearch(const PartyKind& kind, QWidget* parent);
    // Called by the window once its form is set up: wires the form's controls
    // (by their names: DataGrid1, Txt1_0 to Txt1_2, CmdPrint, CmdExit, Lab1)
    // and lists the rows on the login context's connection.
    void start(const Session& session);

private:
    void filterBy(int box, const QString& text);
    void print();

    const PartyKind& kind_;
    int total_ = -1;  // rows of the table when the window opened; -1 until counted
    bool countingAll_ = false;  // the whole table is being counted
    TypingPause* filter_ = nullptr;
    int lastBox_ = 0;  // the box whose change the list follows

    RecordSource* Adodc1;
    DataGrid* DataGrid1;
    QList<QLineEdit*> Txt1;
    QPushButton* CmdPrint;
    QPushButton* CmdExit;
    QLabel* Lab1;
};

}  // namespace cc::masterdata
