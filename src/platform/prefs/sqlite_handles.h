#pragma once
// Owning handles for SQLite connections and prepared statements.
#include <sqlite3.h>

#include <memory>
#include <string>

namespace platform::sqlite {

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

struct FreeValue {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using Value = std::unique_ptr<sqlite3_value, FreeValue>;

// Prepares a statement that lives as long as its connection; on failure returns
// null and puts SQLite's message into `error`.
Statement prepare(sqlite3* db, const char* sql, std::string& error);

// Runs SQL that returns no rows we need; returns the SQLite result code.
int execute(sqlite3* db, const char* sql);

// One use of a cached statement: resets it and drops its bindings when the use ends,
// so no read lock or value outlives the call.
class StatementUse {
public:
    explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    int step() const { return sqlite3_step(statement_); }

private:
    sqlite3_stmt* statement_;
};

}  // namespace platform::sqlite
