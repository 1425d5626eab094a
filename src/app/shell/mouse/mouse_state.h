// The pointer's state on the main window: the piece being dragged and the
// square under it, the palette piece, the marks of a click in progress, and
// the places the last paint put its click targets. The window thread owns
// it; the places and the hover marks are read and written under DisplayLock.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/window_layout.h"
#include "chess/notation/move.h"
#include "problems/variants.h"

struct TChessboard;

namespace shell {

constexpr uint8_t kNoSquare = 255;

// The drag: where the piece was picked up, the framed square and the square
// under the pointer (255 none); the last two marks of the square under the pointer.
extern uint8_t g_nDragStartSquare;
extern uint8_t g_nDragSquare;
extern uint8_t g_nMarkedSquare;
extern bool g_bPromotionPending;
extern bool g_bIllegalDropMark;
// The piece chosen on the set-up palette (a code with its colour), 0 none.
extern uint8_t g_nPalettePiece;

// A finished solve plays its key moves on the board: clicks wait meanwhile.
extern std::atomic<bool> g_bShowingSolution;
// The last click on the start button hit its top left corner: the solve keeps
// the temporary register and takes the problem's stored result when there is one.
extern std::atomic<bool> g_bKeepTempRegisterOnStart;
// The right panel shows the position details.
extern std::atomic<bool> g_bDetailsTabSelected;
// Nesting of the button-release handling, and a stop from the start button running.
extern uint8_t g_nClickNesting;
extern bool g_bStopping;
// Re-entry guards of the hover handling and of a pause from the start button.
extern bool g_bHoverBusy;
extern bool g_bPauseClickBusy;
// The pointer rests on a description link (hand cursor).
extern bool g_bLinkHovered;

// A variant-branch marker of the moves list: its place, the variants that
// branch there and the position it stands for.
struct TBranchMarker {
    TRect m_Rect;
    TVariantSet m_Variants;
    const TChessboard* m_pNode = nullptr;
    int m_nPly = 0; // the ply of the cell it marks, counted from the start
};
// A move of the position-details list and its place.
struct TListedMove {
    TRect m_Rect;
    TMove m_Move{};
};

// Where the last paint put what moves with the drawing (window pixels, the
// right edge outside, the bottom edge inside).
struct TPaintedTargets {
    TRect m_ProblemNumber, m_StipulationArrows, m_Description, m_ProgressStrip, m_WatchedThread,
        m_MainVariantMarker;
    TRect m_Links[5];
    int m_nLinkCount = 0;
    bool m_bTabsShown = false;
    TRect m_Tabs[2]; // "Moves made so far", "Position details"
    // The moves list: its cells (row, column), its last cell and the redo moves it shows.
    int m_nLastCellRow = -1, m_nLastCellColumn = -1, m_nRedoShown = 0;
    std::vector<TBranchMarker> m_BranchMarkers;
    std::vector<TListedMove> m_ListedMoves;
};
extern TPaintedTargets g_PaintedTargets;
// The scroll offset and row height of the moves list (kept by the painter).
extern uint16_t g_nMovesPanelFirstRow;
extern int16_t g_nMovesPanelRowHeight;

// The variants of the last clicked branch marker already shown, and that marker.
extern std::vector<const TProblemVariant*> g_ShownBranchVariants;
extern const TChessboard* g_LastBranchMarker;
// The variants that branch at the marker clicked last (the variant menu acts on them).
extern TVariantSet g_CurrentBranchVariants;

// The pointer shapes the window shows.
enum class TCursorKind : uint8_t { Arrow, Hand, Drag };

// An item of a context menu as the click found it: enabled, or disabled
// with or without greying.
struct TMenuItemState {
    int m_nId = 0;
    bool m_bEnabled = true;
    bool m_bGreyed = false;
};
// One entry of the variant-entries menu (ids 1900-1999); a separator has no label.
struct TVariantMenuEntry {
    int m_nId = 0;
    std::wstring m_sLabel;
    bool m_bSeparator = false;
};

// What the pointer handling asks of the parts around it: the window, solve
// control and the command table install these; an empty one does nothing.
struct TPointerActions {
    std::function<void(TCursorKind)> SetCursor;
    // Solve control: starts the current problem's solve (all solutions or the first).
    std::function<void(bool allSolutions)> StartSolvingThread;
    // The editors of variants, tags, the description and the problem number.
    std::function<void(const TProblemVariant&)> ShowVariant;
    std::function<void(bool add)> ShowTagCombo;
    std::function<void()> ShowDescriptionEdit;
    std::function<void(bool longForm)> ShowProblemNumberCombo;
    // Fits the window to the enlarged progress area again (the move count changed).
    std::function<void()> RefitWindow;
    // Opens a context menu (110, 115, 117, 118) at a window point, with the
    // states of the items that depend on the click.
    std::function<void(int menu, int x, int y, const std::vector<TMenuItemState>& items)> ShowContextMenu;
    // Opens the variant-entries menu (119) built for the click.
    std::function<void(int x, int y, const std::vector<TVariantMenuEntry>& entries)> ShowVariantMenu;
    // The editors of comments and variant names: the move whose comment the
    // comment menu edits, the variant the rename acts on.
    std::function<void(const TProblemVariant& variant, int ply)> SelectCommentEntry;
    std::function<void(const TProblemVariant* variant)> SelectVariantToRename;
};
TPointerActions& PointerActions();
// Fits the window again when the progress area is enlarged: its height
// follows the move count.
void RefitEnlargedWindow();

// Forgets the drag, the marks and the painted places (a fresh window, tests).
void ResetPointerState();

} // namespace shell
