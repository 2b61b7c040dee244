// The measurement import's reference: the same file's use cases into the same
// database, with what the import must do and nothing more: the file read and
// parsed in place by pugixml, then per use case the project's row of that
// name deleted and the new row inserted, through two prepared statements of
// the sqlite3 C API, all in one transaction.
//
// Usage: reference_measurement_import FILE DATABASE PROJECT_INDEX

#include <pugixml.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Takes the three codes as success because exec and prepare give SQLITE_OK while a step gives
// SQLITE_DONE or SQLITE_ROW. The message belongs to the connection's latest call, so check must
// follow that call directly.
bool check(sqlite3 *db, int rc, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

// The fallback serves both a missing child and an empty one: with fallback 1, no PATHS or an empty
// PATHS gives 1, and a PATHS holding 3 gives 3.
long long number(const pugi::xml_node &entity, const char *name, long long fallback)
{
    const pugi::xml_node child = entity.child(name);
    return child ? child.text().as_llong(fallback) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: reference_measurement_import FILE DATABASE PROJECT_INDEX\n");
        return 2;
    }
    const long long project = std::atoll(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the stream's buffer directly and leave its flags alone, so a fail bit
    // here comes from the open.
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    pugi::xml_document doc;
    // Parsing in place rewrites bytes and leaves the document's strings pointing into it, so bytes
    // must stay alive and untouched until the last row is inserted.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        std::fprintf(stderr, "pugixml: %s\n", parsed.description());
        return 1;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    sqlite3_stmt *remove = nullptr;
    sqlite3_stmt *insert = nullptr;
    // A negative cache size counts KiB, so this is 64 MiB. The chain stops at the first failure,
    // leaving later statements null, which finalize accepts.
    bool ok = check(db, sqlite3_exec(db, "pragma cache_size = -65536; begin", nullptr, nullptr, nullptr), "begin")
              && check(db, sqlite3_prepare_v2(db, "delete from Use_Cases where Project_Index = ? and Use_Case_Name = ?", -1, &remove, nullptr), "prepare")
              && check(db, sqlite3_prepare_v2(db, "insert into Use_Cases (Project_Index, Use_Case_Name, Use_Case_Type, Nr_Paths, "
                                                  "Nr_Steps, Nr_Inputs, Nr_Outputs, Change_Rate) values (?, ?, ?, ?, ?, ?, ?, ?)",
                                              -1, &insert, nullptr), "prepare");
    long long rows = 0;
    for (pugi::xml_node e = doc.document_element().child("USECASE"); ok && e; e = e.next_sibling("USECASE")) {
        const char *name = e.attribute("EName").value();
        sqlite3_bind_int64(remove, 1, project);
        sqlite3_bind_text(remove, 2, name, -1, SQLITE_STATIC);
        // Deleting first makes a name repeated in the file end as one row, the last one, though
        // rows counts it twice.
        ok = check(db, sqlite3_step(remove), "delete");
        // A stepped statement must be reset before it can be bound again.
        sqlite3_reset(remove);
        sqlite3_bind_int64(insert, 1, project);
        // SQLITE_STATIC makes no copy; the parsed document outlives the step.
        sqlite3_bind_text(insert, 2, name, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, e.attribute("EType").value(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 4, number(e, "PATHS", 1));
        sqlite3_bind_int64(insert, 5, number(e, "STEPS", 0));
        sqlite3_bind_int64(insert, 6, number(e, "INPUTS", 0));
        sqlite3_bind_int64(insert, 7, number(e, "OUTPUTS", 0));
        // A missing CHANGE gives a null node, whose text yields the default 1.
        sqlite3_bind_double(insert, 8, e.child("CHANGE").text().as_double(1));
        ok = ok && check(db, sqlite3_step(insert), "insert");
        sqlite3_reset(insert);
        ++rows;
    }
    // After a failure nothing is committed, and closing the connection rolls the transaction back.
    ok = ok && check(db, sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), "commit");
    // Both statements go before the close, which refuses while any is left.
    sqlite3_finalize(remove);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::printf("%lld rows\n", rows);
    return ok ? 0 : 1;
}
