// The main window's fixed geometry and the small texts and numbers that its
// painting and status show, without any drawing: sizes, rectangles, the
// dashed frame's segments, the square places, the compact number texts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct TRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TRect&) const = default;
};
struct TPoint {
    int x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
};

// right = max(x, x + width - 1), bottom = max(y, y + height - 1).
void SetRectBySize(TRect& rect, int x, int y, int width, int height);
// The right edge is outside, the bottom edge inside.
bool IsPointInRect(const TRect& rect, int x, int y);

// How much the progress strip grows when enlarged: 82, 152 or 402.
int ProgressStripGrowth(int rootPlies);

// The client area the painter fills: everything it draws lies inside it.
constexpr int kClientWidth = 646;
constexpr int kClientHeight = 518;

// Fixed places of the painted controls; later mouse handling hit-tests them.
constexpr TRect kTitleStrip{0, 0, 640, 30};
constexpr TRect kBoardRect{0, 30, 400, 430};
constexpr TRect kBottomStrip{0, 470, 640, 500};
constexpr TRect kProgressStrip{55, 470, 610, 502};
constexpr TRect kRightPanel{435, 130, 625, 467};
constexpr TRect kStartButton{0, 463, 50, 493};
constexpr TRect kHandTool{400, 430, 433, 469};
constexpr TRect kPreviousArrow{0, 0, 29, 29};
constexpr TRect kNextArrow{599, 0, 628, 29};
constexpr TRect kTakeBackArrow{430, 95, 458, 123};
constexpr TRect kRedoArrow{463, 95, 493, 124};
constexpr TRect kSaveIcon{590, 90, 622, 125};
constexpr TRect kThreadIcon{562, 93, 589, 125};
constexpr TRect kToolsIcon{532, 95, 557, 122};
constexpr TRect kTagIcon{498, 93, 530, 125};
// Below the start/stop button, which covers the strip's left end down to 502.
constexpr TRect kRegisterCounter{1, 503, 100, 517};
constexpr TRect kWaitingPicture{130, 40, 510, 540};

// Top left of the square (file, rank), both 0-7, as drawn: 50 x 50 pixels,
// a1 at (0,380), or at (350,30) on a flipped board.
TPoint SquareOrigin(int file, int rank, bool flipped);
// a1 is dark: a square with file + rank odd is light.
inline bool IsLightSquare(int file, int rank) { return ((file + rank) & 1) != 0; }

// The dash length of the two-colour frame around a rectangle.
int DashLength(const TRect& rect);
// The pixels of the two-colour dashed frame, clockwise from the top left
// corner, each 2 pixels thick (the edge and the line inside it).
void DashedFramePixels(const TRect& rect, std::vector<TPoint>& blue, std::vector<TPoint>& light);

// "" for 0, "949", "1.0k", "11k", "2.0M", "19M", "1.5G".
std::string FormatRegisterCount(uint32_t count);
// "%dMB" below 1000 megabytes, else "%0.1fGB".
std::string FormatMemorySize(uint64_t bytes);
// "m:ss", or "h:mm:ss" from an hour on; empty for a negative count.
std::string FormatElapsedTime(int seconds);

// The texts about the opened file in the current language.
std::string GetFileHintText(size_t problemCount);
std::string GetOpenedFileSummary(size_t problemCount);

// base when power <= 1 or base reaches the physical cores; else
// min(physical cores, base to the power).
uint64_t LimitThreadCount(uint64_t base, int power, uint64_t physicalCores);

// The integer of a text after its end blanks are dropped; the default for a
// blank text, 0 for a text without leading digits.
int ParseIntSkippingSpaces(const std::wstring& text, int defaultValue);
// "Jan Maria Kowalski" -> "J. M. Kowalski"; names it cannot read stay as they are.
std::wstring AbbreviateName(const std::wstring& name);
// Every comma-separated name abbreviated, up to the first item holding a digit.
std::wstring AbbreviateNameList(const std::wstring& list);

} // namespace shell
