/*
 * Tells a finished store call's database error or refusal over the window and reduces the outcome
 * to a success flag.
 */
#include "datacontrols/StoreCall.h"

#include <QWidget>

#include "datacontrols/MessageBox.h"
#include "datacontrols/RecordSource.h"

namespace cc::ui {

QString refusalText(const Refused& refusal)
{
    return refusal.text.isEmpty() ? RecordSource::StaleRowMessage : refusal.text;
}

bool show(QWidget* window, const Outcome& outcome, const QString& caption, const RefusalHandler& onRefused)
{
    if (outcome.error()) {
        msg::dbError(window, *outcome.error(), caption);
        return false;
    }
    if (outcome.refusal()) {
        if (onRefused)
            onRefused(*outcome.refusal());
        else
            msg::warn(window, refusalText(*outcome.refusal()), caption);
        // False even when onRefused has dealt with the refusal, so the caller still skips its
        // success work.
        return false;
    }
    return true;
}

}  // namespace cc::ui
