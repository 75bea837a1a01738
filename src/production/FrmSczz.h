#pragma once
// The production general ledger "生产总账": one line per customer order
// line. A line is posted ("下 账" or a double-click) into the production
// detail entry window; the Delete key deletes a line with its order line.

#include <QWidget>

#include <memory>

namespace cc {
class RecordSource;
class TypingPause;
}
class FrmScmxz;
namespace Ui {
class FrmSczz;
}

#include "core/Session.h"

class FrmSczz : public QWidget {
    Q_OBJECT
public:
    explicit FrmSczz(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmSczz() override;

    // The option filter: empty, "完工 = 1" or "完工 = 0".
    QString Str;

    // Lists the lines; withItem also applies the 货号 box. The list is read
    // off the window's thread; a newer filter overtakes it.
    void listLines(bool withItem);
    // Posts a line into the entry window (shown modally); nullptr when refused.
    FrmScmxz* post(int row, bool byDoubleClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    cc::Session session_;
    void optionsChanged();
    void deleteCurrent();

    std::unique_ptr<Ui::FrmSczz> ui;
    cc::RecordSource* Adodc1;
    // The boxes filter after the typing pause; withItem_: the 货号 box was typed last.
    cc::TypingPause* filter_;
    bool withItem_ = false;
};
