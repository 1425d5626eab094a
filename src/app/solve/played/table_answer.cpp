#include "app/solve/played/table_answer.h"

#include <vector>

#include "app/solve/result_texts.h"
#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/officer_counts.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_material.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/heuristic_tests/cutoff_predicates.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/blocked.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"

namespace solve::played {

namespace {

bool TableAnswerKingOnEdge(const TChessboard& node) {
    return (node.m_nFlags114 & F114_EDGE_MASK) == 0;
}

bool TableAnswerKingInCorner(int square) {
    return square == 0 || square == 7 || square == 56 || square == 63;
}

// Black men (pawns included) on the squares around the black king.
int TableAnswerBlackMenAroundKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int men = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if ((df == 0 && dr == 0) || !OnBoard(kf + df, kr + dr)) continue;
            if (IsBlackPiece(node.m_aBoard[SquareOf(kf + df, kr + dr)])) ++men;
        }
    return men;
}

TReplyVerdict TableAnswerUndecidedWhen(bool undecided) {
    return undecided ? TReplyVerdict::Undecided : TReplyVerdict::NoMate;
}

// With more than five men a table is asked only where the single-queen
// pattern makes its answer worth having.
bool TableAnswerAsksManyMen(TChessboard& node, const TChessboard& parent, const TMove& reply) {
    const bool captured = MoveTookMan(parent, reply);
    const bool promoted = (reply.promo & PROMO_KIND_MASK) != 0;
    const bool pattern =
        (node.m_nHeuristics & SH_SINGLEQUEENMATE) ||
        ((captured || promoted) && (IsSingleQueenPosition(node, 0) || IsSingleQueenPosition(node, 1)));
    if (!pattern || node.m_aPieceCounts[CNT_WQ] == 0) return false;
    const TSearchData* sd = node.m_pSearchData;
    if (captured && sd && CaptureBreaksBlockade(*sd, reply.to)) return false;
    return true;
}

// The verdict on the position after White's move and Black's reply.
TReplyOutcome TableAnswerClassifyReply(TChessboard& node, const TChessboard& parent, const TMove& reply,
                                       bool whiteMoveCaptured) {
    const bool replyCaptured = MoveTookMan(parent, reply);
    auto minor = [&] {
        return TReplyOutcome{MinorMaterialVerdict(node, replyCaptured, whiteMoveCaptured, false), 0};
    };
    if (!HasNoCastlingOrEnPassant(node)) return minor();
    const int men = CountMenOnBoard(node) - 2; // besides the kings
    if (men == 0) return minor();
    if (men > 5 && !TableAnswerAsksManyMen(node, parent, reply)) return minor();
    TGlobalRegisterUse table(GetGlobalRegisterForPosition(node));
    if (!table) return minor();
    return ReplyOutcomeFromRegister(table.Get()->IsMateByIndex(node));
}

} // namespace

TReplyOutcome ReplyOutcomeFromRegister(uint16_t plies) {
    if (plies == kRegisterUnknown) return {TReplyVerdict::Undecided, 0};
    if (plies == 0) return {TReplyVerdict::NoMate, 0};
    return {TReplyVerdict::Mate, int16_t(plies)};
}

bool TWhiteMoveValue::AddReply(const TReplyOutcome& outcome) {
    m_bLegal = true;
    switch (outcome.m_eVerdict) {
    case TReplyVerdict::Mate:
        if (outcome.m_nPlies > m_nMax) m_nMax = outcome.m_nPlies;
        return true;
    case TReplyVerdict::NoMate:
        m_bNoMate = true;
        return false;
    case TReplyVerdict::Undecided:
        m_bUndecided = true;
        return false;
    }
    return false;
}

void TWhiteMoveValue::SetNoMaterial() {
    m_bLegal = true;
    m_bNoMate = true;
}

int16_t TWhiteMoveValue::Value(bool blackInCheck) const {
    if (m_bNoMate || m_bUndecided) return 0;
    if (!m_bLegal) return blackInCheck ? 1 : 0;
    return m_nMax == 0 ? 0 : int16_t(m_nMax + 2);
}

void BuildTableAnswerTexts(const TMateLengthMap& lengths, uint16_t plies, uint16_t stipulatedPlies,
                           const TMoveListFormatter& format, TMoveList& result, std::wstring& answer,
                           std::wstring& longer) {
    result.m_bUnique = 1;
    for (const auto& [v, moves] : lengths) {
        if (v <= 0) continue;
        const std::wstring moveNumber = std::to_wstring((stipulatedPlies - plies + 1 + v) / 2);
        for (size_t j = 0; j < moves.size(); ++j) {
            if (v <= plies) AddMoveIfMissing(result, moves[j]);
            if (j != 0) continue;
            if (!answer.empty()) answer += v > plies ? L" >> #" + moveNumber + L" " : std::wstring(L" | ");
            answer += format(moves, true);
            if (result.empty()) longer += L" >> #" + moveNumber + L" " + format(moves, false);
        }
    }
}

bool MoveTookMan(const TChessboard& parent, const TMove& move) {
    return !move.IsNull() && move.to < 64 && parent.m_aBoard[move.to] != EMPTY;
}

TReplyVerdict MinorMaterialVerdict(TChessboard& node, bool replyCaptured, bool whiteMoveCaptured,
                                   bool pawnsUndecided) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] || n[CNT_WR]) return TReplyVerdict::Undecided;
    const int minors = n[CNT_WB] + n[CNT_WN];
    if (minors > 2) return TReplyVerdict::Undecided;
    const bool edge = TableAnswerKingOnEdge(node);
    const int blackPieces = BlackOfficers(n);
    if (n[CNT_WN] == 2) {
        if (n[CNT_WP] || n[CNT_BP]) return TReplyVerdict::Undecided;
        if (blackPieces == 0) {
            // Knights mate a bare king only where it was helped into the net.
            if (!edge) return TReplyVerdict::NoMate;
            return TableAnswerUndecidedWhen(replyCaptured || whiteMoveCaptured);
        }
        if (n[CNT_BB] || n[CNT_BN]) return TReplyVerdict::Undecided;
        if (!edge) return TReplyVerdict::NoMate;
        if (n[CNT_BR] == 0) return TableAnswerUndecidedWhen(IsMateInOne(node) != 0);
        return TableAnswerUndecidedWhen(FindMateWithinThreePlies(node) != 0);
    }
    if (minors == 0) {
        if (!n[CNT_WP]) return TReplyVerdict::NoMate;
        if (pawnsUndecided) return TReplyVerdict::Undecided;
        return TableAnswerUndecidedWhen(!AreWhitePawnsIrrelevant(node));
    }
    if (minors == 2 || n[CNT_WP]) return TReplyVerdict::Undecided;
    const int king = node.BlackKingSquare();
    if (n[CNT_WB] == 1) {
        // A lone bishop mates only a king walled in by its own men.
        const int around = TableAnswerBlackMenAroundKing(node);
        if (around == 0) return TReplyVerdict::NoMate;
        return TableAnswerUndecidedWhen(TableAnswerKingInCorner(king) || around >= 2 || king == 62 ||
                                        king == 57);
    }
    const int file = node.m_chBlackKingFile;
    if ((file == 0 || file == 7) && HasBlackPawnInFile(node, file)) return TReplyVerdict::Undecided;
    if (blackPieces + n[CNT_BP] <= 1) return TReplyVerdict::NoMate;
    if (n[CNT_BP]) return TReplyVerdict::Undecided;
    const int score =
        (TableAnswerKingInCorner(king) ? 2 : 0) + (edge ? 3 : 0) + TableAnswerBlackMenAroundKing(node);
    const int distance = KingDistance(king, node.WhiteKingSquare());
    return TableAnswerUndecidedWhen(score >= 4 + (distance > 2 ? 1 : 0));
}

bool AnswerFromGlobalRegister(TChessboard& board, uint16_t plies, uint16_t stipulatedPlies, TMoveList& result,
                              std::wstring& answer, std::wstring& longer) {
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(board, moves);
    const uint32_t savedHeuristics = board.m_nHeuristics;
    board.m_nHeuristics &= SH_SINGLEQUEENMATE;
    board.m_nSubproblemKey = GetSubproblemKey(board);
    auto restore = [&] {
        board.m_nHeuristics = savedHeuristics;
        board.m_nSubproblemKey = GetSubproblemKey(board);
    };
    TMateLengthMap lengths;
    for (int i = 0; i < count; ++i) {
        TChessboard& afterMove = ChildOnNextRecord(board);
        TMove move = moves[i];
        if (!MakeWhiteMove(afterMove, move)) continue;
        const bool moveCaptured = MoveTookMan(board, moves[i]);
        TMove replies[256];
        const int n = GenerateBlackReplies(afterMove, replies);
        TWhiteMoveValue value;
        for (int k = 0; k < n; ++k) {
            TChessboard& afterReply = ChildOnNextRecord(afterMove);
            TMove reply = replies[k];
            const int8_t made = MakeBlackMove(afterReply, reply, 0);
            if (made == 0) continue;
            if (made < 0) {
                value.SetNoMaterial();
                break;
            }
            if (!value.AddReply(TableAnswerClassifyReply(afterReply, afterMove, replies[k], moveCaptured)))
                break;
        }
        if (value.IsUndecided()) {
            restore();
            return false;
        }
        TMoveList& list = lengths[value.Value(afterMove.m_chBlackCheck != -1)];
        list.m_bUnique = 1;
        AddMoveIfMissing(list, moves[i]);
    }
    restore();
    BuildTableAnswerTexts(
        lengths, plies, stipulatedPlies,
        [&](const TMoveList& list, bool withMateKinds) {
            if (!withMateKinds) return FormatSolutionMoves(&board, list, nullptr);
            std::vector<uint8_t> kinds;
            for (const TMove& m : list)
                kinds.push_back(GetSolutionMateKind(board, m));
            return FormatSolutionMoves(&board, list, &kinds);
        },
        result, answer, longer);
    return true;
}

} // namespace solve::played
