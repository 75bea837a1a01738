#pragma once
// How a store call ended: done, refused, or failed with a database error.
//
// A store refuses by throwing Refused (nothing was written; text is what the
// user is told) and fails by throwing DbError. Outcome::of runs a call and
// keeps what it ended with, so a call made on a worker thread, or one whose
// transaction must end before anything is shown, hands its failure on to the
// window as a value. The window side shows it with ui::show or runs the call
// with ui::attempt (datacontrols/StoreCall.h).

#include <QString>

#include <optional>
#include <utility>

#include "core/Db.h"

namespace cc {

// A store's refusal: what was asked was not done and nothing was written.
// The empty text means the rows the window showed changed or went meanwhile
// (the window tells its stale-row text and reads its list again).
struct Refused {
    QString text;
};

class Outcome {
public:
    Outcome() = default;
    explicit Outcome(Refused r) : refusal_(std::move(r)) {}
    explicit Outcome(DbError e) : error_(std::move(e)) {}

    // Runs call; the outcome is done unless it threw Refused or DbError.
    template <class Call>
    static Outcome of(Call&& call)
    {
        try {
            std::forward<Call>(call)();
        } catch (const Refused& r) {
            return Outcome(r);
        } catch (const DbError& e) {
            return Outcome(e);
        }
        return {};
    }

    bool done() const { return !refusal_ && !error_; }
    const std::optional<Refused>& refusal() const { return refusal_; }
    const std::optional<DbError>& error() const { return error_; }

private:
    std::optional<Refused> refusal_;
    std::optional<DbError> error_;
};

}  // namespace cc
