// Three small dialogs of the window: the sort indications of a problem (one
// line of move-ordering hints), the choices before the temporary register is
// saved (size limit, compression), and the about window's text with its links.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/dialogs/dialog_model.h"

struct TChessboard;

namespace dialogs {

// ---------------------------------------------------------- sort indications
enum : int { kSortIndicationsEdit = 1007 };
// The dialog edits the sort indications of the node's problem.
TDialogModel MakeSortIndicationsDialog(TChessboard* node);
int OpenSortIndicationsDialog(TChessboard* node);

// ---------------------------------------------------- save temporary register
enum : int { kSaveSizeEdit = 1700, kSaveCompressBox = 1715 };
// The last choices of the save dialog (they keep their values between openings).
struct TSaveRegisterSettings {
    int32_t m_nSizeMiB = 32;
    bool m_bCompress = false;
};
TSaveRegisterSettings LastSaveRegisterSettings();
TDialogModel MakeSaveTmpRegisterDialog();
// Runs the dialog: OK (1) stores the choices, Cancel (2) keeps them.
int ShowSaveTmpRegisterDialog();

// ---------------------------------------------------------------- about text
// The about text cut into plain parts and web addresses ("http://" or
// "https://" in any case, up to a blank or a line break), in order.
std::vector<std::string> SplitAboutText(const std::string& text);
bool IsAboutLink(const std::string& segment);

struct TAboutRect {
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    // x from left up to but not including right, y from top to bottom inclusive.
    bool Holds(int x, int y) const { return x >= m_nLeft && x < m_nRight && y >= m_nTop && y <= m_nBottom; }
};
// Measures a text word-wrapped to a width: its width and height in pixels.
using TAboutMeasure = std::function<void(const std::string& text, int wrapWidth, int& width, int& height)>;
// One rectangle per segment: each starts at the box's left on the line where
// the previous one ended (lineHeight is the height of one line of text).
std::vector<TAboutRect> LayoutAboutSegments(const TAboutMeasure& measure, int lineHeight, const TAboutRect& box,
                                            const std::vector<std::string>& segments);

// The links of the last paint of an about window, and the picture credit.
struct TAboutLink {
    TAboutRect m_Rect;
    std::string m_sUrl;
};
class TAboutLinks {
  public:
    void Set(std::vector<TAboutLink> links, TAboutRect credit);
    bool IsOverLink(int x, int y);
    // Opens the link under the point through the launcher (http and https
    // only, never through a shell); false when none is there.
    bool OpenLinkAt(int x, int y);

  private:
    std::mutex m_Lock;
    std::vector<TAboutLink> m_Links;
    TAboutRect m_Credit{};
    bool m_bOpening = false;
};
TAboutLinks& AboutLinks();
// The picture credit and the address of its artist's page.
extern const char* const kAboutCreditName;
extern const char* const kAboutCreditUrl;
std::string AboutCaption();
// The about text in an information box (when no window can be made).
void ShowAboutBox();

} // namespace dialogs
