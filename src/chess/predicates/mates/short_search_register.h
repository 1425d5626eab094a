// The temporary register as the cache of the short mate searches: which
// nodes may be looked up or stored, the one-colour marker that is part of the
// key, the look-up of a board's counts and the guarded store.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The node's 64 squares fix its meaning: no en-passant capture is open to the
// side to move, and the castling rights that the board implies (king and rook
// on their squares) are the true ones. A node without a parent passes. The
// board's own test (IsPositionDeterminedByBoard) decides.
bool IsRegisterSafeNode(const TChessboard& node);

// Which count of a running quicker-mate look-up lets a short search read the
// register with fewer than 3 plies left: the cached mate-in-two family goes by
// the moves the look-up saved, the heuristic searches by the extra moves its
// mates may use. The two differ when a look-up saved moves but grants none.
enum class TQuickerMateGate : uint8_t { SavedMoves, ExtraMoves };

// The short searches read the register only in a solve of more than 9 plies,
// at a node with at least 3 plies left or inside a quicker-mate look-up whose
// `gate` count is positive.
bool IsShortRegisterGateOpen(const TChessboard& node, TQuickerMateGate gate);

// Under one-colour play modes 1 and 2 a black bishop stands on the first empty
// square of the mode's colour (a1 or b1, then every second square) for the
// lifetime of the record, so that the key tells the modes apart.
class TOneColourMarker {
  public:
    explicit TOneColourMarker(TChessboard& node);
    ~TOneColourMarker();
    TOneColourMarker(const TOneColourMarker&) = delete;
    TOneColourMarker& operator=(const TOneColourMarker&) = delete;

  private:
    TChessboard& m_Node;
    int m_nSquare = -1;
};

// The counts kept for the node's board (with the marker) in its problem's
// temporary register: {mate within m plies, no mate within n plies}, 0 when
// unknown; false when the register holds nothing for it.
struct TShortResult {
    uint16_t m_nMate = 0;
    uint16_t m_nNoMate = 0;
};
bool LookUpShortResult(TChessboard& node, TShortResult& result);

// The register's answer for the node's board (with the marker) within
// `plies`, under the node's heuristics and sub-problem key: 1 mate, 0 no
// mate, 0xFF doubtful, 0xFE nothing known (also without a problem).
uint8_t FindInTemporaryRegister(TChessboard& node, uint16_t plies);

// The thread may store a result: it is not being stopped, skipped, suspended
// or abandoned.
bool MayStoreShortResult(const TChessboard& node);
// Stores the node's board (with the marker) as mate or no mate within `plies`;
// a full register is trimmed once and the result dropped when still full.
void StoreShortResult(TChessboard& node, uint16_t plies, bool isMate);
