/*
 * Starts the program: prepares locale, folder, translations, font, icon and windows, then runs the
 * event loop, whose result is the exit code.
 */
#include <QApplication>

#include "administration/BackupStore.h"
#include "all/Windows.h"
#include "core/ProgramFolder.h"
#include "shell/Startup.h"
#include "datacontrols/Ui.h"

int main(int argc, char* argv[])
{
    cc::installProgramLocale();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chengchuan-erp"));
    // Needs the QApplication, which supplies the arguments, and comes before the clean-up of that
    // folder.
    cc::initProgramFolder(QApplication::arguments());
    // What a restore or backup killed halfway left in the program folder.
    cc::admin::removeRestoreLeftovers();
    cc::installQtTranslations();
    cc::ui::installProgramFont();
    cc::installProgramIcon();
    cc::registerAllWindows();
    cc::Main();
    return QApplication::exec();
}
