#include "support/shared_data.h"

#include <fstream>
#include <sstream>

std::string SharedTestDataPath(const std::string& name) {
    std::string path = std::string(BRENVOLT_TESTDATA_DIR) + "/" + name;
    return std::ifstream(path).good() ? path : std::string();
}

std::vector<PublishedProblem> ReadPublishedDirectmates() {
    std::vector<PublishedProblem> rows;
    std::string path = SharedTestDataPath("directmates.tsv");
    if (path.empty()) return rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("id\t", 0) == 0) continue;
        std::istringstream row(line);
        PublishedProblem p;
        std::string moves;
        std::getline(row, p.id, '\t');
        std::getline(row, moves, '\t');
        std::getline(row, p.fen, '\t');
        std::getline(row, p.keys, '\t');
        std::string shortest;
        std::getline(row, shortest, '\t');
        p.shortest = shortest != "no";
        p.moves = std::atoi(moves.c_str());
        rows.push_back(p);
    }
    return rows;
}
