/*
 * Puts a window around a Calculator: a button's caption is its identity, press hands it to calc_,
 * and Text1 then shows calc_.display(). Mode and Shift stay in this class because they only change
 * which keys are visible. scientific_ stores the mode, while the inverse state lives only in the
 * visibility of the buttons.
 */
#include "administration/Frmjsq.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"
#include "ui_Frmjsq.h"

using namespace cc;

namespace {
// Paired by index with ScientificKeys: "Sin inv" and "Sin" are both at 0. showInverse walks the
// two lists with a fixed bound of 5, so they and that bound must change together.
const QStringList InverseKeys = {QStringLiteral("Sin inv"), QStringLiteral("Cos inv"), QStringLiteral("Tan inv"),
                                 QStringLiteral("exp 10"), QStringLiteral("exp")};
const QStringList ScientificKeys = {QStringLiteral("Sin"), QStringLiteral("Cos"), QStringLiteral("Tan"), QStringLiteral("Log"),
                                    QStringLiteral("Ln")};
}  // namespace

Frmjsq::Frmjsq(const Session&, QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::Frmjsq>())
{
    // The keys scroll where the window's room is smaller than they are.
    ui::scrollable(this, *ui);
    // The keys are known by their captions; "Mode" acts on the press of the mouse button.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const QString caption = b->text();
        // Captions must be unique, as a second button with the same text would replace the first.
        // Changing a caption in the form also breaks the lookups by text in this class.
        buttons_.insert(caption, b);
        if (caption == QStringLiteral("Mode"))
            connect(b, &QPushButton::pressed, this, [this] { switchMode(); });
        else
            connect(b, &QPushButton::clicked, this, [this, caption] { press(caption); });
    }
    connect(ui->exit, &QPushButton::clicked, this, &QWidget::close);

    // Opening: normal mode, empty display, the inverse buttons hidden.
    scientific_ = true;
    // switchMode flips the flag before using it, so the true set just above becomes false, which
    // is normal mode.
    switchMode();
    showInverse(false);
    adjustSize();
}

Frmjsq::~Frmjsq() = default;

void Frmjsq::showInverse(bool on)
{
    for (int i = 0; i < 5; ++i) {
        // In normal mode both halves of a pair are hidden; in scientific mode exactly one of them
        // shows.
        buttons_.value(InverseKeys[i])->setVisible(on && scientific_);
        buttons_.value(ScientificKeys[i])->setVisible(!on && scientific_);
    }
}

void Frmjsq::switchMode()
{
    scientific_ = !scientific_;
    ui->displaylb->setText(scientific_ ? QStringLiteral(" Scientific Calculator") : QStringLiteral("Normal Calculator"));
    ui->displaylb->setStyleSheet(scientific_ ? QStringLiteral("color: darkred;") : QStringLiteral("color: #3399ff;"));
    buttons_.value(QStringLiteral("Shift"))->setVisible(scientific_);
    buttons_.value(QStringLiteral("Recall"))->setVisible(scientific_);
    showInverse(false);
    // The window takes the width of the mode's keys, within its room.
    if (isVisible()) {
        // Inside an MDI area the frame around this widget has to shrink or grow, not just the
        // widget itself.
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        (sub ? static_cast<QWidget*>(sub) : this)->adjustSize();
        ui::fitToRoom(this);
    }
}

void Frmjsq::press(const QString& caption)
{
    if (caption == QStringLiteral("Mode")) {
        switchMode();
        return;
    }
    if (caption == QStringLiteral("Shift")) {
        showInverse(true);
        return;
    }
    if (caption == QStringLiteral("OFF"))
        return;
    // The key is worked out before the inverse keys are hidden again, so one Shift serves one
    // inverse key.
    const QString refused = calc_.press(caption);
    if (InverseKeys.contains(caption))
        showInverse(false);
    if (!refused.isEmpty())
        msg::box(this, refused, msg::Icon::None, msg::Buttons::Ok, QStringLiteral("出错"));
    ui->Text1->setText(calc_.display());
}
