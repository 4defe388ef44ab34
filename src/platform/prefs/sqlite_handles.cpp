/*
 * Compiles SQL into owned statements and runs one-off SQL, passing failures back to the caller
 * instead of logging them.
 */
#include "platform/prefs/sqlite_handles.h"

namespace platform::sqlite {

Statement prepare(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        // Copied before the finalize, while the connection's message still describes this failure.
        error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace platform::sqlite
