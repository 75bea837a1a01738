#pragma once
// The one way a window runs a store call and tells its failure.
//
//     const auto number = ui::attempt(this, [&] { return
//     store().nextNumber(today); }, caption); if (!number)
//         return;                       // told already
//     ui->TxtDh->setText(*number);
//
// The call runs on the window's thread; a store opens and ends its own
// transaction inside it, so by the time the failure is told no transaction
// runs and no lock is held while the box stands open. A database error is
// shown as every window shows one (msg::dbError under the caption given), a
// refusal by its text as a warning under the same caption, the empty text as
// the stale-row text (RecordSource::StaleRowMessage). A window that does
// something else on a refusal (closes, reads its list again) passes
// onRefused, which then tells the user itself. The window writes only what
// it does on success.

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/Outcome.h"

class QWidget;

namespace cc::ui {

using RefusalHandler = std::function<void(const Refused&)>;

// Tells outcome's failure over window (nothing for a call that was done);
// true when the call was done.
bool show(QWidget* window, const Outcome& outcome, const QString& caption = {}, const RefusalHandler& onRefused = {});

// The text a refusal is told with: its own, or the stale-row text.
QString refusalText(const Refused& refusal);

// Runs call and tells its failure over window. For a call that returns
// nothing, true when it was done; otherwise its value, or nothing when it
// failed.
template <class Call>
auto attempt(QWidget* window, Call&& call, const QString& caption = {}, const RefusalHandler& onRefused = {})
{
    using Value = std::decay_t<std::invoke_result_t<Call&>>;
    if constexpr (std::is_void_v<Value>) {
        return show(window, Outcome::of(std::forward<Call>(call)), caption, onRefused);
    } else {
        try {
            return std::optional<Value>(call());
        } catch (const Refused& r) {
            show(window, Outcome(r), caption, onRefused);
        } catch (const DbError& e) {
            show(window, Outcome(e), caption, onRefused);
        }
        return std::optional<Value>();
    }
}

}  // namespace cc::ui
