#include "app/shell/mouse/mouse_state.h"

#include "app/shell/window_state.h"

namespace shell {

uint8_t g_nDragStartSquare = kNoSquare;
uint8_t g_nDragSquare = kNoSquare;
uint8_t g_nMarkedSquare = kNoSquare;
bool g_bPromotionPending = false;
bool g_bIllegalDropMark = false;
uint8_t g_nPalettePiece = 0;

std::atomic<bool> g_bShowingSolution{false};
std::atomic<bool> g_bKeepTempRegisterOnStart{false};
std::atomic<bool> g_bDetailsTabSelected{false};
uint8_t g_nClickNesting = 0;
bool g_bStopping = false;
bool g_bHoverBusy = false;
bool g_bPauseClickBusy = false;
bool g_bLinkHovered = false;

TPaintedTargets g_PaintedTargets;
uint16_t g_nMovesPanelFirstRow = 0;
int16_t g_nMovesPanelRowHeight = 25;

std::vector<const TProblemVariant*> g_ShownBranchVariants;
const TChessboard* g_LastBranchMarker = nullptr;
TVariantSet g_CurrentBranchVariants;

TPointerActions& PointerActions() {
    static TPointerActions actions;
    return actions;
}

void RefitEnlargedWindow() {
    if (g_bProgressPanelEnlarged.load() && PointerActions().RefitWindow) PointerActions().RefitWindow();
}

void ResetPointerState() {
    g_nDragStartSquare = g_nDragSquare = g_nMarkedSquare = kNoSquare;
    g_bPromotionPending = g_bIllegalDropMark = false;
    g_nPalettePiece = 0;
    g_bShowingSolution = false;
    g_bKeepTempRegisterOnStart = false;
    g_bDetailsTabSelected = false;
    g_nClickNesting = 0;
    g_bStopping = g_bHoverBusy = g_bPauseClickBusy = g_bLinkHovered = false;
    g_PaintedTargets = TPaintedTargets{};
    g_nMovesPanelFirstRow = 0;
    g_nMovesPanelRowHeight = 25;
    g_ShownBranchVariants.clear();
    g_LastBranchMarker = nullptr;
    g_CurrentBranchVariants.clear();
}

} // namespace shell
