#pragma once
// The stock view "Form2": the stock items of 库存表 with their quantity in
// stock and quantity used, filtered by a code or name, with the totals of
// both quantities over the listed items. It only reads.

#include <QWidget>

#include <memory>

#include "core/Session.h"

namespace Ui {
class FrmSskc;
}

namespace cc {
class RecordSource;
class TypingPause;
}  // namespace cc

class FrmSskc : public QWidget {
    Q_OBJECT
public:
    // Built for the login context: its connection is the one the window reads and writes.
    explicit FrmSskc(const cc::Session& session, QWidget* parent = nullptr);
    ~FrmSskc() override;

    // Shows the totals of the listed items (a missing quantity counts as 0).
    void Txt_Count();
    // Empties both total labels.
    void Remove_Count();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& text);
    QString filter(QVariantList& params) const;

    std::unique_ptr<Ui::FrmSskc> ui;
    cc::RecordSource* Adodc1;
    cc::TypingPause* filter_ = nullptr;
    QString searched_;  // the text the list is filtered by
};
