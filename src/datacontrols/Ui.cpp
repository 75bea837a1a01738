#include "datacontrols/Ui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace cc::ui {

void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(twipsRect(left, top, width, height)); }

void placeAt(QWidget* w, int left, int top) { w->move(px(left), px(top)); }

QLabel* labelAfter(QWidget* box, const QString& text)
{
    auto* l = new QLabel(text, box->parentWidget());
    l->adjustSize();
    l->move(box->geometry().right() + 1 + px(45), box->y() + (box->height() - l->height()) / 2);
    return l;
}

void installFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {QStringLiteral("Noto Serif CJK SC")});
}

void installProgramFont()
{
    installFontSubstitutions();
    QApplication::setFont(font(QStringLiteral("宋体"), 9));
}

QFont font(const QString& family, double pointSize, bool bold)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QFont paperFont(const QString& family, double pointSize, bool bold)
{
    // Faces whose characters each have a glyph of their own: a PDF's text
    // is read back through the font's character map, so a face that draws a
    // radical with an ideograph's glyph (⽉ for 月), or swaps a digit after a
    // Latin letter for a glyph without a character (Kh0001 read as "Kh"),
    // prints text that cannot be searched or copied. The family as named
    // follows for anything these faces lack.
    static const QHash<QString, QString> faces{{QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN")},
                                               {QStringLiteral("黑体"), QStringLiteral("WenQuanYi Zen Hei")},
                                               {QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN")}};
    installFontSubstitutions();
    QFont f = font(family, pointSize, bold);
    const auto face = faces.constFind(family);
    if (face != faces.constEnd())
        f.setFamilies({*face, family});
    return f;
}

void fillScreen(QWidget* w)
{
    if (QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->setGeometry(s->availableGeometry());
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void centre(QWidget* w)
{
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect avail = s->availableGeometry();
    w->move(avail.center() - QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace cc::ui

namespace cc::ui {
void showModal(QWidget* w)
{
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->raise();
    w->activateWindow();
}
}  // namespace cc::ui

namespace cc::ui {

namespace {
// The application's style, with "*" as the password character.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

void passwordBox(QLineEdit* box)
{
    // One style for every password box, living as long as the application.
    static QPointer<StarPasswordStyle> style;
    if (!style) {
        style = new StarPasswordStyle;
        style->setParent(QCoreApplication::instance());
    }
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

}  // namespace cc::ui
