#pragma once
// The customer picker "选择": a search box over the customers and a pick list
// whose chosen customer goes into the order window's customer boxes. Nothing
// in the program opens it; the order window picks from its own list. The
// caller hands over the order window to fill, in place of a list statement
// and a document kind passed through shared values.

#include <QDialog>
#include <QPointer>

#include <memory>

class FrmDd;

namespace cc {
class RecordSource;
class TypingPause;
}  // namespace cc
namespace Ui {
class FrmXz;
}

class FrmXz : public QDialog {
    Q_OBJECT
public:
    // The picker writes into the given order window.
    explicit FrmXz(FrmDd* orderWindow, QWidget* parent = nullptr);
    ~FrmXz() override;

    // Puts a customer into the order window and closes.
    void pick(const QString& customerNo, const QString& customerName);

public slots:
    // Lists the customers whose number or name contains the search text (all when empty).
    void search(bool offThread = false);
    // Picks the list's current row; with an empty list says so.
    void pickCurrent();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::FrmXz> ui;
    QPointer<FrmDd> orderWindow_;
    cc::RecordSource* Adodc1;
    cc::TypingPause* filter_ = nullptr;
};
