#include "administration/Frmjsq.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datacontrols/MessageBox.h"
#include "datacontrols/Ui.h"

using namespace cc;

namespace {
const QStringList InverseKeys = {QStringLiteral("Sin inv"), QStringLiteral("Cos inv"), QStringLiteral("Tan inv"),
                                 QStringLiteral("exp 10"), QStringLiteral("exp")};
const QStringList ScientificKeys = {QStringLiteral("Sin"), QStringLiteral("Cos"), QStringLiteral("Tan"), QStringLiteral("Log"),
                                    QStringLiteral("Ln")};
constexpr int NormalWidth = 4500;
constexpr int ScientificWidth = 5670;
}  // namespace

Frmjsq::Frmjsq(const Session&, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmjsq"));
    setWindowTitle(QStringLiteral("计算器"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignRight);
    displaylb = new QLabel(this);
    displaylb->setObjectName(QStringLiteral("displaylb"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(displaylb, 0, 0, 1, 5);
    grid->addWidget(Text1, 1, 0, 1, 5);
    const auto add = [&](const QString& name, const QString& caption, int row, int col) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons_.insert(caption, b);
        grid->addWidget(b, row, col);
        if (caption == QStringLiteral("Mode"))
            connect(b, &QPushButton::pressed, this, [this] { switchMode(); });
        else
            connect(b, &QPushButton::clicked, this, [this, caption] { press(caption); });
    };
    const char* digits[4][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", nullptr, nullptr}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (digits[r][c])
                add(QStringLiteral("Command1_") + QString::fromLatin1(digits[r][c]), QString::fromLatin1(digits[r][c]), r + 2, c);
    add(QStringLiteral("point"), QStringLiteral("."), 5, 1);
    add(QStringLiteral("sign"), QStringLiteral("+/-"), 5, 2);
    add(QStringLiteral("plus"), QStringLiteral("+"), 2, 3);
    add(QStringLiteral("minus"), QStringLiteral("-"), 3, 3);
    add(QStringLiteral("asterisk"), QStringLiteral("*"), 4, 3);
    add(QStringLiteral("slash"), QStringLiteral("/"), 5, 3);
    add(QStringLiteral("equal"), QStringLiteral("="), 6, 3);
    add(QStringLiteral("sroot"), QStringLiteral("Sqrt"), 6, 2);
    add(QStringLiteral("ac"), QStringLiteral("AC"), 6, 0);
    add(QStringLiteral("exit"), QStringLiteral("OFF"), 6, 1);
    add(QStringLiteral("mode"), QStringLiteral("Mode"), 7, 0);
    add(QStringLiteral("shiftb"), QStringLiteral("Shift"), 7, 1);
    add(QStringLiteral("recall"), QStringLiteral("Recall"), 7, 2);
    const QStringList sciNames = {QStringLiteral("sine"), QStringLiteral("cosine"), QStringLiteral("tangent"),
                                  QStringLiteral("logten"), QStringLiteral("logn")};
    const QStringList invNames = {QStringLiteral("invsine"), QStringLiteral("invcos"), QStringLiteral("invtan"),
                                  QStringLiteral("expo10"), QStringLiteral("expo")};
    for (int i = 0; i < 5; ++i) {
        add(sciNames[i], ScientificKeys[i], i + 2, 4);
        add(invNames[i], InverseKeys[i], i + 2, 4);
    }
    connect(buttons_.value(QStringLiteral("OFF")), &QPushButton::clicked, this, &QWidget::close);

    // Opening: normal mode, empty display, the inverse buttons hidden.
    scientific_ = true;
    switchMode();
    showInverse(false);
}

void Frmjsq::showInverse(bool on)
{
    for (int i = 0; i < 5; ++i) {
        buttons_.value(InverseKeys[i])->setVisible(on && scientific_);
        buttons_.value(ScientificKeys[i])->setVisible(!on && scientific_);
    }
}

void Frmjsq::switchMode()
{
    scientific_ = !scientific_;
    displaylb->setText(scientific_ ? QStringLiteral(" Scientific Calculator") : QStringLiteral("Normal Calculator"));
    displaylb->setStyleSheet(scientific_ ? QStringLiteral("color: darkred;") : QStringLiteral("color: #3399ff;"));
    buttons_.value(QStringLiteral("Shift"))->setVisible(scientific_);
    buttons_.value(QStringLiteral("Recall"))->setVisible(scientific_);
    showInverse(false);
    setFixedWidth(ui::px(scientific_ ? ScientificWidth : NormalWidth));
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
    const QString refused = calc_.press(caption);
    if (InverseKeys.contains(caption))
        showInverse(false);
    if (!refused.isEmpty())
        msg::box(this, refused, msg::Icon::None, msg::Buttons::Ok, QStringLiteral("出错"));
    Text1->setText(calc_.display());
}
