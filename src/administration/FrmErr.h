#pragma once
// "数据错误处理" (administrator only): the rows of one of four tables with no
// value in a chosen column, and their delete.

#include <QVariantList>
#include <QWidget>

#include "core/Session.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedLayout;
namespace cc {
class DataGrid;
class RecordSource;
}

class FrmErr : public QWidget {
    Q_OBJECT
public:
    explicit FrmErr(const cc::Session& session, QWidget* parent = nullptr);

    QRadioButton* Opt[4];
    QComboBox* TxtTj;
    QRadioButton* OptTj1;
    QPushButton* CmdFind;
    QPushButton* CmdDelete;
    QPushButton* CmdExit;
    QLabel* LabPrint;
    cc::DataGrid* DG[4];

    void find();
    void deleteFound();

private:
    int chosen() const;
    void choose(int table);

    cc::Session session_;
    cc::RecordSource* sources_[4];
    QStackedLayout* lists_;
    // The rows of the last "查询": their table, column and identities.
    QString foundTable_;
    QString foundColumn_;
    QVariantList foundIds_;
};
