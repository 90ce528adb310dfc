// Build-time tool: makes the template database source.mdb from our schema.
//   MakeSourceDb <schema.sql> <output.mdb>
// The database is built beside the output under a temporary name and renamed
// over it at the end, so an interrupted build never leaves half a template.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int fail(const std::string& what)
{
    std::fprintf(stderr, "MakeSourceDb: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: MakeSourceDb <schema.sql> <output.mdb>");
    const std::string schemaPath = argv[1];
    const std::string outputPath = argv[2];
    const std::string tempPath = outputPath + ".building";

    std::ifstream in(schemaPath, std::ios::binary);
    if (!in)
        return fail("cannot read " + schemaPath);
    std::ostringstream text;
    text << in.rdbuf();

    std::remove(tempPath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tempPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return fail("cannot create " + tempPath + ": " + msg);
    }
    char* error = nullptr;
    const std::string script = "PRAGMA journal_mode=DELETE;\nBEGIN;\n" + text.str() + "\nCOMMIT;\n";
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string msg = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db);
        std::remove(tempPath.c_str());
        return fail(schemaPath + ": " + msg);
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        std::remove(tempPath.c_str());
        return fail("cannot close " + tempPath);
    }
    if (std::rename(tempPath.c_str(), outputPath.c_str()) != 0) {
        std::remove(tempPath.c_str());
        return fail("cannot rename " + tempPath + " to " + outputPath);
    }
    return 0;
}
