#pragma once
// What a store that writes several tables offers its tests: a hook called
// after each table written, with the table's name, so a test can fail the
// write at any table and see that none of it is kept.

#include <QString>

#include <functional>

namespace cc {

class WriteWatch {
public:
    // Tests: called after each table written by the store, with the table's name.
    std::function<void(const QString& table)> afterWrite;

protected:
    void written(const QString& table) const
    {
        if (afterWrite)
            afterWrite(table);
    }
};

}  // namespace cc
