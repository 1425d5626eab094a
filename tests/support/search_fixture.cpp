#include "support/search_fixture.h"

#include <sstream>
#include <stdexcept>

#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "chess/movegen/make_move.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/move_generation.h"

TSearchFixture::TSearchFixture() {
    problem.m_nMultithreadingLevels = 0;
    problem.m_nSchedulerLevels = 0;
    problem.m_bCustomScheduler = 0;
    problem.m_bSafeMode.store(0);
    problem.m_TempRegister.SetCapacity(1 << 12, false);
    root = problem.m_pBoard;
    data = root->m_pSearchData;
}

TChessboard& TSearchFixture::SetRoot(const std::string& fen, uint16_t plies, uint8_t relaxStage,
                                     uint32_t heuristics) {
    bool castlingDiffers = false, enPassantGiven = false;
    root->m_pProblem = &problem;
    root->m_pPrev = nullptr;
    if (!SetFromFEN(*root, fen, castlingDiffers, enPassantGiven))
        throw std::runtime_error("FEN refused: " + fen);
    SetStartPosition(*root, plies, true, nullptr);
    problem.m_nPlies = problem.m_nPliesCopy = plies;
    root->m_nRelaxStage = relaxStage;
    root->m_nHeuristics = heuristics;
    root->m_nSubproblemKey = 0;
    data->m_pRootBoard = root;
    data->m_pOwnerNode = root;
    return *root;
}

TMove MoveFromUci(const std::string& uci) {
    auto square = [&](int at) { return uint8_t((uci[at] - 'a') + 8 * (uci[at + 1] - '1')); };
    uint8_t promo = 0;
    if (uci.size() > 4) {
        switch (uci[4]) {
        case 'q':
            promo = PROMO_QUEEN;
            break;
        case 'r':
            promo = PROMO_ROOK;
            break;
        case 'b':
            promo = PROMO_BISHOP;
            break;
        case 'n':
            promo = PROMO_KNIGHT;
            break;
        default:
            break;
        }
    }
    return TMove{square(0), square(2), promo, 0};
}

std::string TSearchFixture::MoveText(const TMove& move) {
    std::string text;
    text += char('a' + FileOf(move.from));
    text += char('1' + RankOf(move.from));
    text += char('a' + FileOf(move.to));
    text += char('1' + RankOf(move.to));
    switch (move.promo & PROMO_KIND_MASK) {
    case PROMO_QUEEN:
        text += 'q';
        break;
    case PROMO_ROOK:
        text += 'r';
        break;
    case PROMO_BISHOP:
        text += 'b';
        break;
    case PROMO_KNIGHT:
        text += 'n';
        break;
    default:
        break;
    }
    return text;
}

TChessboard& TSearchFixture::Play(TChessboard& node, const std::string& uci) {
    TChessboard* child = &ChildOnNextRecord(node);
    TMove move = MoveFromUci(uci);
    bool made = node.WhiteToMove() ? MakeWhiteMove(*child, move) != 0 : MakeBlackMove(*child, move, 0) > 0;
    if (!made) throw std::runtime_error("move refused: " + uci);
    return *child;
}

uint8_t TSearchFixture::RegisterAnswer(const TChessboard& node, uint16_t plies) {
    return problem.m_TempRegister.Find(plies, node.m_aBoard, node.m_nHeuristics, node.m_nSubproblemKey);
}

std::set<std::string> SplitUciList(const std::string& text) {
    std::set<std::string> moves;
    std::istringstream in(text);
    for (std::string move; in >> move;)
        moves.insert(move);
    return moves;
}

int TSearchFixture::ForEachReplyPosition(TChessboard& node, const std::function<void(TChessboard&)>& visit) {
    TMove white[findmate::kMaxLevelMoves], black[findmate::kMaxLevelMoves];
    const uint8_t n = findmate::GenerateAllWhiteMoves(node, white);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard* child = &ChildOnNextRecord(node);
        if (!MakeWhiteMove(*child, white[i])) continue;
        const uint8_t replies = findmate::GenerateAllBlackMoves(*child, black);
        for (uint8_t k = 0; k < replies; ++k) {
            TChessboard* grandchild = NextStackRecord(*child);
            *grandchild = *child;
            grandchild->m_pPrev = child;
            if (MakeBlackMove(*grandchild, black[k], 0) > 0) visit(*grandchild);
        }
    }
    return n;
}

std::set<std::string> TSearchFixture::ProvenKeys() {
    TMove moves[findmate::kMaxLevelMoves];
    const uint8_t count = findmate::GenerateAllWhiteMoves(*root, moves);
    std::set<std::string> keys;
    for (uint8_t i = 0; i < count; ++i) {
        TChessboard* child = NextStackRecord(*root);
        *child = *root;
        child->m_pPrev = root;
        TMove move = moves[i];
        if (MakeWhiteMove(*child, move) && FindDefenceLevel<0, false>(child) == 1)
            keys.insert(MoveText(moves[i]));
    }
    return keys;
}
