// Which global register answers a position: the register of the node's
// type from the process-wide list, created and loaded on first demand,
// exactly once even when several threads ask at the same moment (the others
// wait for the first). A type whose load failed is remembered and answered
// with null at once. A non-null result carries one use for the caller, who
// gives it back with GlobalRegisterList().TouchPosType. A board of a problem
// with the NOGLOBREG option is answered by no register, loaded or not.
#pragma once
#include "chess/board/board.h"

class TGlobalRegister;

// The general form: plain key, or the custom key of a blockade position.
TGlobalRegister* GetGlobalRegisterForPosition(TChessboard& board);
// The form of the search levels: a type not yet loaded is loaded only with
// enough plies left for it to pay (fewer men allow fewer plies).
TGlobalRegister* GetGlobalRegisterForSearch(TChessboard& board);
// Plain types only.
TGlobalRegister* GetGlobalRegisterForPlainType(TChessboard& board);
// Plain types, for callers without search data; the load is never forced.
TGlobalRegister* GetGlobalRegisterForPosType(TChessboard& board);
// The window side: the custom key without the root and ply conditions.
TGlobalRegister* GetGlobalRegisterForWindow(TChessboard& board);
// The register of the board's plain type when it is loaded; no load, no use taken.
TGlobalRegister* FindLoadedGlobalRegister(const TChessboard& board);
// The register of the board's plain type is loaded as a complete plain table
// in memory (no data file, no packing) and no generation of the type runs:
// the form the search may probe without any load. Asked under the list's
// lock; no use is taken.
bool IsGlobalRegisterLoadedInMemory(const TChessboard& board);
// The register IsGlobalRegisterLoadedInMemory speaks of, with one use taken
// under the same lock; else null.
TGlobalRegister* AcquireGlobalRegisterLoadedInMemory(const TChessboard& board);
