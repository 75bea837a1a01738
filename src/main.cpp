#include <QApplication>

#include "all/Windows.h"
#include "app/ProgramFolder.h"
#include "app/Startup.h"
#include "app/Ui.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chengchuan-erp"));
    cc::initProgramFolder(QApplication::arguments());
    cc::ui::installFontSubstitutions();
    cc::ui::installProgramIcon();
    QApplication::setFont(cc::ui::font(QStringLiteral("宋体"), 9));
    cc::registerAllWindows();
    cc::Main();
    return QApplication::exec();
}
