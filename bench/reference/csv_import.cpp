// The productivity CSV import's reference: the same file into the same table,
// with what the import must do: the table emptied, the file read, each line
// split at ";", its units and person months read as numbers (a decimal
// comma taken), the duration and the costs derived, and the row inserted
// through one prepared statement of the sqlite3 C API, all in one transaction.
//
// Usage: reference_csv_import FILE DATABASE MONTHLY_COST

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool check(sqlite3 *db, int rc, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: reference_csv_import FILE DATABASE MONTHLY_COST\n");
        return 2;
    }
    const double monthlyCost = std::atof(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 1;
    }
    sqlite3_stmt *insert = nullptr;
    bool ok = check(db, sqlite3_exec(db, "pragma cache_size = -65536; begin; delete from Productivitys", nullptr, nullptr, nullptr), "begin")
              && check(db, sqlite3_prepare_v2(db, "insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                                  "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                                  "values (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr), "prepare");
    std::string line;
    std::getline(in, line); // the header
    std::vector<std::string> values;
    long long rows = 0;
    while (ok && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        values.clear();
        std::string::size_type start = 0;
        for (;;) {
            const std::string::size_type end = line.find(';', start);
            values.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        if (values.size() != 6)
            continue;
        for (char &c : values[5])
            if (c == ',')
                c = '.';
        const long long units = std::atoll(values[4].c_str());
        const double personMonths = std::atof(values[5].c_str());
        const long long months = std::llround(2.5 * std::pow(personMonths, 0.38));
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_text(insert, i + 1, values[size_t(i == 0 ? 3 : i - 1)].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 5, units);
        sqlite3_bind_double(insert, 6, personMonths);
        sqlite3_bind_int64(insert, 7, months);
        sqlite3_bind_int64(insert, 8, std::llround(personMonths * monthlyCost));
        ok = check(db, sqlite3_step(insert), "insert");
        sqlite3_reset(insert);
        ++rows;
    }
    ok = ok && check(db, sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), "commit");
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::printf("%lld rows\n", rows);
    return ok ? 0 : 1;
}
