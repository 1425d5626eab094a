#include "support/shared_data.h"

#include <fstream>
#include <map>
#include <sstream>

std::string SharedTestDataPath(const std::string& name) {
    std::string path = std::string(BRENVOLT_TESTDATA_DIR) + "/" + name;
    return std::ifstream(path).good() ? path : std::string();
}

namespace {

// The rows of a table of published directmates, its columns found by the
// header line ("id\t..."), so both tables share one reader.
std::vector<PublishedProblem> ReadPublishedTable(const std::string& name) {
    std::vector<PublishedProblem> rows;
    std::string path = SharedTestDataPath(name);
    if (path.empty()) return rows;
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> columns;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (line.rfind("id\t", 0) == 0) {
            columns = cells;
            continue;
        }
        std::map<std::string, std::string> cell;
        for (size_t i = 0; i < cells.size() && i < columns.size(); ++i) cell[columns[i]] = cells[i];
        PublishedProblem p;
        p.id = cell["id"];
        p.moves = std::atoi(cell["n"].c_str());
        p.fen = cell["fen"];
        p.keys = cell["keys_uci"];
        p.shortest = cell.count("shortest") ? cell["shortest"] != "no" : false;
        p.solverSeconds = cell.count("solver_s") ? std::atof(cell["solver_s"].c_str()) : 0.0;
        rows.push_back(p);
    }
    return rows;
}

} // namespace

std::vector<PublishedProblem> ReadPublishedDirectmates() { return ReadPublishedTable("directmates.tsv"); }

std::vector<PublishedProblem> ReadPublishedLongDirectmates() { return ReadPublishedTable("long-directmates.tsv"); }
