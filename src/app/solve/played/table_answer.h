// The table answer of a played position: every White move is valued by the
// endgame tables' verdicts on Black's replies (or, for White without queen
// and rook, by fixed rules of the minor material), and the answer lists the
// moves that mate within the plies left, grouped by mate length. One reply
// that neither decides drops the whole answer: the position is searched.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "chess/board/square_lists.h"

struct TChessboard;

namespace solve::played {

// The verdict on one reply position.
enum class TReplyVerdict : uint8_t { Mate, NoMate, Undecided };
struct TReplyOutcome {
    TReplyVerdict m_eVerdict;
    int16_t m_nPlies; // mate length for Mate
};

// A table answer as plies: 0 no mate; the register's "unknown" value
// (0xFFFF) is undecided, never a mate of length -1.
TReplyOutcome ReplyOutcomeFromRegister(uint16_t plies);

// Values one White move from the verdicts on its replies, in list order.
class TWhiteMoveValue {
  public:
    // False when the remaining replies need no look (the move is decided or
    // the whole answer is undecided).
    bool AddReply(const TReplyOutcome& outcome);
    // Black cannot win on material after this reply: no mate for the move.
    void SetNoMaterial();
    bool IsUndecided() const { return m_bUndecided; }
    // The move's mate length in plies from the analysed board (0: no mate);
    // `blackInCheck` tells a mate from a stalemate when Black had no reply.
    int16_t Value(bool blackInCheck) const;

  private:
    int16_t m_nMax = 0;
    bool m_bLegal = false;
    bool m_bNoMate = false;
    bool m_bUndecided = false;
};

// Mate length in plies (0: no mate) to the White moves of that length.
using TMateLengthMap = std::map<int16_t, TMoveList>;

// Formats a list of moves: with or without their mate kinds.
using TMoveListFormatter = std::function<std::wstring(const TMoveList&, bool withMateKinds)>;

// R: the moves mating within `plies`; A: all mating moves by length, the
// longer ones after " >> #n "; L: the longer mates when none fits.
void BuildTableAnswerTexts(const TMateLengthMap& lengths, uint16_t plies, uint16_t stipulatedPlies,
                           const TMoveListFormatter& format, TMoveList& result, std::wstring& answer,
                           std::wstring& longer);

// The move took a man: `parent` holds one on its to-square (a null move takes nothing).
bool MoveTookMan(const TChessboard& parent, const TMove& move);

// The rules of the minor material for a position with White to move: no
// mate, or undecided (a mate is never concluded). `replyCaptured` and
// `whiteMoveCaptured`: the last two moves took a man. With
// `pawnsUndecided` a White side of king and pawns is left undecided instead
// of being judged by its pawns.
TReplyVerdict MinorMaterialVerdict(TChessboard& node, bool replyCaptured, bool whiteMoveCaptured,
                                   bool pawnsUndecided);

// The analysed board (White to move, `plies` left, its own root): every
// White move and Black reply played; true when every White move was valued,
// with R, A and L filled. The board's heuristics word and key are as before.
bool AnswerFromGlobalRegister(TChessboard& board, uint16_t plies, uint16_t stipulatedPlies, TMoveList& result,
                              std::wstring& answer, std::wstring& longer);

} // namespace solve::played
