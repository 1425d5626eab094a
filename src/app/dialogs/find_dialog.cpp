#include <cstdio>
#include <regex>

#include "app/dialogs/find_problems.h"
#include "app/shell/commands/solve_services.h"
#include "app/shell/editing/clipboard_commands.h"
#include "app/shell/window_layout.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "platform/prompt.h"
#include "platform/text_encoding.h"
#include "problems/special_heuristics_names.h"
#include "problems/tags.h"

namespace dialogs {

namespace {

// The find dialog's fields of each count range (from, to).
constexpr int kFindRangeIds[kRangeCount][2] = {{754, 758}, {764, 768}, {774, 778}, {773, 777}, {784, 788}, {783, 787},
                                               {794, 798}, {802, 804}, {793, 797}, {807, 809}, {812, 814}, {763, 767}};

// The dialog's open window (for the progress line); null while none is open.
std::atomic<TDialogModel*> g_pOpenFindDialog{nullptr};

// An empty field gives the default; any other text its leading number (0 without one).
long long FieldNumber(const std::string& text, long long defaultValue) {
    return shell::ParseIntSkippingSpaces(platform::Utf8ToWide(text), int(defaultValue));
}

std::string FieldText(long long value, long long defaultValue) {
    return value == defaultValue ? std::string() : std::to_string(value);
}

// The entries of the heuristic box: its text and item value.
std::vector<std::pair<std::string, int64_t>> FindHeuristicEntries() {
    std::vector<std::pair<std::string, int64_t>> entries;
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t mask = 1u << bit;
        const std::string name = GetSpecialHeuristicName(mask);
        if (!name.empty() && name[0] == '.') continue;
        if (mask == SH_KEEPKINGONTHEEDGE) {
            entries.push_back({"SH_DONTLETKINGMOVE", 5});
            entries.push_back({"SH_DONTLETKINGMOVE with exceptions", 6});
            entries.push_back({name, 4});
        } else if (mask == SH_FINDFORCEDMATE) {
            entries.push_back({name + " without other heuristics", 512});
            entries.push_back({name + " with other heuristics", 513});
            entries.push_back({name + " partially with other heuristics", 511});
        } else {
            entries.push_back({name, int64_t(mask)});
        }
    }
    return entries;
}

void FillFindTexts(TDialogModel& m) {
    m.m_sCaption = Pick("Znajdź", "Find", "Знайти");
    auto Set = [&](int id, const char* pl, const char* en, const char* uk) { m.SetText(id, Pick(pl, en, uk)); };
    Set(720, "Szukaj w nazwie problemu\n(lub podaj FEN/id pozycji):", "Search in problem description\n(or provide FEN/id):",
        "Шукати в описі проблеми\n(або надайте FEN/id ):");
    Set(730, "Uwzgl.wielkość znaków", "Case sensitive", "Чутливий до регістру                    ");
    Set(735, "Wyrażenie regularne", "Regular expression", "Регулярний вираз                    ");
    Set(740, "Mat w (ilość posunięć):", "Mate in (stipulation):", "Мат в (кількість ходів):");
    Set(750, "Ilość bierek na szachownicy:", "Num.of pieces on board:", "Кількість штук на дошці:");
    Set(760, "Ilość figur na szachownicy:", "Num.of figures on board:", "Кількість фігур на дошці:");
    Set(770, "w tym białych/czarnych:", "including white/black pieces:", "У тому числі білі/чорні:");
    Set(780, "w tym białych/czarnych:", "including white/black figures:", "У тому числі білі/чорні:");
    Set(790, "Ilość ciężkich figur:", "Number of major figures:", "Кількість основних фігур:");
    Set(800, "w tym białych/czarnych:", "incl.white/black major figures:", "У тому числі білі/чорні:");
    Set(805, "Ilość pionków:", "Number of pawns:", "Кількість пішаків:");
    Set(810, "w tym białych/czarnych:", "Including white/black pawns:", "У тому числі білі/чорні:");
    for (int id : {742, 752, 762, 772, 771, 782, 781, 792, 801, 791, 806, 811, 761}) Set(id, "od", "from", "від");
    for (int id : {746, 756, 766, 776, 775, 786, 785, 796, 803, 795, 808, 813, 765}) Set(id, "do", "to", "до");
    Set(815, "Tylko gdy czarny król na bandzie", "Only when black king on the edge",
        "Тільки тоді, коли чорний король на краю дошки                                                    ");
    Set(816, "Tylko nierozwiązane problemy", "Only unsolved problems",
        "Тільки невирішені проблеми                                ");
    Set(820, "Szukaj wg FEN (pozycja):", "Search by FEN code:", "Пошук за кодом FEN: ");
    Set(830, "Szukaj wg taga/tagów:", "Search by tag(s):", "Пошук за тегом/тегами:");
    Set(840, "Szukaj wg heurystyk:", "Search by heuristics:", "Пошук за евристикою:");
    Set(842, "uwzgl.rozluźnianie heurystyk:", "Incl.relaxed heuristics:",
        "Вкл.розслаблену евристику:                            ");
    Set(855, "Tylko z wymuszonym SafeMode", "Only with forced SafeMode",
        "Тільки з примусовим SafeMode                            ");
    Set(817, "Reset", "Reset", "Скинути");
    Set(2, "&Stop", "&Stop", "&Cтоп");
    m.SetText(1, "&OK");
}

void LayOutFindDialog(TDialogModel& m) {
    using K = TControlKind;
    m.m_nWidth = 330;
    m.m_nHeight = 325;
    m.Add(720, K::Label, 10, 6, 200, 20, 0, true);
    m.Add(710, K::Edit, 10, 28, 310, 12);
    m.Add(730, K::CheckBox, 10, 43, 120, 10);
    m.Add(735, K::CheckBox, 140, 43, 120, 10);
    // A count row: its label, "from", the field, "to", the field.
    auto Row = [&](int label, int y, int fromLabel, int fromId, int toLabel, int toId, int x = 10, int labelWidth = 120) {
        m.Add(label, K::Label, x, y + 2, labelWidth, 10);
        m.Add(fromLabel, K::Label, x + labelWidth + 5, y + 2, 20, 10);
        m.Add(fromId, K::Edit, x + labelWidth + 27, y, 22, 12);
        m.Add(toLabel, K::Label, x + labelWidth + 52, y + 2, 15, 10);
        m.Add(toId, K::Edit, x + labelWidth + 69, y, 22, 12);
    };
    // A row of White's and Black's pairs.
    auto PairRow = [&](int label, int y, int wf, int wfId, int wt, int wtId, int bf, int bfId, int bt, int btId) {
        m.Add(label, K::Label, 20, y + 2, 110, 10);
        m.Add(wf, K::Label, 135, y + 2, 20, 10);
        m.Add(wfId, K::Edit, 157, y, 20, 12);
        m.Add(wt, K::Label, 180, y + 2, 15, 10);
        m.Add(wtId, K::Edit, 196, y, 20, 12);
        m.Add(bf, K::Label, 222, y + 2, 20, 10);
        m.Add(bfId, K::Edit, 244, y, 20, 12);
        m.Add(bt, K::Label, 267, y + 2, 15, 10);
        m.Add(btId, K::Edit, 283, y, 20, 12);
    };
    Row(740, 58, 742, 744, 746, 748);
    Row(750, 74, 752, 754, 756, 758);
    PairRow(770, 88, 772, 774, 776, 778, 771, 773, 775, 777);
    Row(760, 104, 762, 764, 766, 768);
    PairRow(780, 118, 782, 784, 786, 788, 781, 783, 785, 787);
    Row(790, 134, 792, 794, 796, 798);
    PairRow(800, 148, 801, 802, 803, 804, 791, 793, 795, 797);
    Row(805, 164, 806, 807, 808, 809);
    PairRow(810, 178, 811, 812, 813, 814, 761, 763, 765, 767);
    m.Add(815, K::CheckBox, 10, 194, 300, 10);
    m.Add(816, K::CheckBox, 10, 206, 300, 10);
    m.Add(820, K::Label, 10, 222, 90, 10);
    m.Add(825, K::Edit, 105, 220, 215, 12);
    m.Add(830, K::Label, 10, 238, 90, 10);
    m.Add(835, K::Combo, 105, 236, 105, 12);
    m.Add(836, K::Combo, 215, 236, 105, 12);
    m.Add(840, K::Label, 10, 254, 90, 10);
    m.Add(845, K::Combo, 105, 252, 215, 12);
    m.Add(842, K::CheckBox, 105, 267, 150, 10);
    m.Add(855, K::CheckBox, 105, 279, 150, 10);
    m.Add(850, K::Label, 10, 268, 90, 20, 0, true);
    m.Add(817, K::Button, 10, 300, 60, 14);
    m.Add(1, K::DefaultButton, 190, 300, 60, 14);
    m.Add(2, K::Button, 260, 300, 60, 14);
}

void InitFindDialog(TDialogModel& m) {
    const TFindCriteria& c = FindDialogCriteria();
    FillFindTexts(m);
    m.SetText(710, c.m_sText);
    m.SetText(825, c.m_sFen);
    m.SetChecked(730, c.m_bCaseSensitive);
    m.SetChecked(735, c.m_bRegex);
    m.SetChecked(815, c.m_bBlackKingOnEdge);
    m.SetChecked(816, c.m_bUnsolvedOnly);
    m.SetChecked(855, c.m_bForcedSafeModeOnly);
    m.SetText(744, FieldText(c.m_nStipulationFrom, 1));
    m.SetText(748, FieldText(c.m_nStipulationTo, 300));
    for (int r = 0; r < kRangeCount; ++r) {
        m.SetText(kFindRangeIds[r][0], FieldText(c.m_aRanges[r][0], DefaultFindRange(r).first));
        m.SetText(kFindRangeIds[r][1], FieldText(c.m_aRanges[r][1], DefaultFindRange(r).second));
    }
    std::vector<std::string> tags;
    {
        std::lock_guard<std::mutex> lock(KnownTagsLock());
        for (const std::wstring& tag : KnownTags()) tags.push_back(platform::WideToUtf8(tag));
    }
    for (int box : {835, 836}) {
        m[box].m_Items = tags;
        m[box].m_nSelected = -1;
        m.SetText(box, "");
    }
    int slot = 0;
    for (const std::string& tag : c.m_Tags) {
        if (slot == 2) break;
        const int box = slot++ == 0 ? 835 : 836;
        for (size_t i = 0; i < tags.size(); ++i)
            if (tags[i].rfind(tag, 0) == 0) {
                m[box].m_nSelected = int(i);
                m.SetText(box, tags[i]);
                break;
            }
    }
    m[845].m_Items.clear();
    for (const auto& entry : FindHeuristicEntries()) m[845].m_Items.push_back(entry.first);
    m[845].m_nSelected = -1;
    m.SetText(845, "");
    m.SetText(850, "");
}

// OK: the criteria are stored as they are read; false when a check keeps the dialog open.
bool ReadFindDialog(TDialogModel& m, uint32_t& heuristic, int8_t& forcedMate, uint8_t& kingMove) {
    TFindCriteria& c = FindDialogCriteria();
    c.m_sText = platform::Utf8Prefix(m.Text(710), 255);
    c.m_sFen = TrimLeadingSpaces(platform::Utf8Prefix(m.Text(825), 255));
    if (!c.m_sFen.empty()) {
        TStandaloneBoard check;
        bool castling = false, enPassant = false;
        if (!SetFromFEN(check, c.m_sFen, castling, enPassant)) {
            ShowFindInformation(Pick("Nieprawidłowy kod FEN.", "Improper FEN code.", "Недійсний код FEN."));
            return false;
        }
    }
    c.m_bCaseSensitive = m.Checked(730);
    c.m_bRegex = m.Checked(735);
    // The range is checked on the numbers typed, so that 65537 is not taken as 1.
    const long long stipulationFrom = FieldNumber(m.Text(744), 1),
                    stipulationTo = FieldNumber(m.Text(748), 300);
    c.m_nStipulationFrom = int16_t(stipulationFrom);
    c.m_nStipulationTo = int16_t(stipulationTo);
    if (stipulationFrom < 1 || stipulationFrom > stipulationTo || stipulationTo > 300) {
        std::string text = Pick("Nieprawidłowy zakres ilości posunięć", "Improper number of moves", "Недійсна кількість ходів");
        if (stipulationTo > 300) text += "\n\nmax = 300";
        ShowFindInformation(text);
        return false;
    }
    for (int r = 0; r < kRangeCount; ++r) {
        const auto [low, high] = DefaultFindRange(r);
        const long long from = FieldNumber(m.Text(kFindRangeIds[r][0]), low);
        const long long to = FieldNumber(m.Text(kFindRangeIds[r][1]), high);
        c.m_aRanges[r][0] = uint8_t(from);
        c.m_aRanges[r][1] = uint8_t(to);
        if (from < low || from > to || to > high) {
            ShowFindInformation(FindRangeMessageText(r));
            return false;
        }
    }
    c.m_bBlackKingOnEdge = m.Checked(815);
    c.m_bUnsolvedOnly = m.Checked(816);
    c.m_bForcedSafeModeOnly = m.Checked(855);
    std::set<std::string> tags;
    for (int box : {835, 836}) {
        const TControlState& state = m[box];
        std::string tag = state.m_nSelected >= 0 && state.m_nSelected < int(state.m_Items.size())
                              ? state.m_Items[size_t(state.m_nSelected)]
                              : platform::Utf8Prefix(state.m_sText, 128);
        tag = TrimLeadingSpaces(tag);
        if (!tag.empty()) tags.insert(tag);
    }
    c.m_Tags = tags;
    int64_t value = 0;
    const TControlState& choice = m[845];
    const auto entries = FindHeuristicEntries();
    if (choice.m_nSelected >= 0 && choice.m_nSelected < int(entries.size())) {
        value = entries[size_t(choice.m_nSelected)].second;
    } else {
        const std::string typed = choice.m_sText.substr(0, 128);
        for (int bit = 0; bit < 32; ++bit)
            if (typed == GetSpecialHeuristicName(1u << bit)) {
                value = int64_t(1u << bit);
                break;
            }
    }
    forcedMate = 0;
    kingMove = 0;
    switch (value) {
    case 5: heuristic = SH_KEEPKINGONTHEEDGE, kingMove = 1; break;
    case 6: heuristic = SH_KEEPKINGONTHEEDGE, kingMove = 2; break;
    case 512: heuristic = SH_FINDFORCEDMATE; break;
    case 513: heuristic = SH_FINDFORCEDMATE, forcedMate = 1; break;
    case 511: heuristic = SH_FINDFORCEDMATE, forcedMate = -1; break;
    default: heuristic = uint32_t(value); break;
    }
    return true;
}

void FindDialogOk(TDialogModel& m) {
    uint32_t heuristic = 0;
    int8_t forcedMate = 0;
    uint8_t kingMove = 0;
    if (!ReadFindDialog(m, heuristic, forcedMate, kingMove)) return;
    TFindCriteria criteria = FindDialogCriteria();
    criteria.m_nHeuristic = heuristic;
    criteria.m_chForcedMateVariant = forcedMate;
    criteria.m_nKingMoveVariant = kingMove;
    criteria.m_bRelaxedHeuristics = false;
    criteria.m_bSimilarOnly = false;
    const bool byHeuristics = heuristic != 0 || criteria.m_bForcedSafeModeOnly;
    if (byHeuristics) {
        if (shell::IsAnyProblemSolving()) {
            ShowFindInformation(Pick("Rozwiązywanie problemu w toku - do jego zakończenia przeszukiwanie problemów wg heurystyk nie "
                         "jest dostępne.",
                         "Problem solving is pending - search by heuristics is unavailable until solving is complete.",
                         "Вирішення проблеми очікує на розгляд – пошук за евристичними методами недоступний до "
                         "завершення вирішення."));
            return;
        }
        if (!platform::Ui().AskOkCancel(
                Pick("Pytanie", "Question", "Питання"),
                Pick("Wybrane są heurystyki - poszukiwanie może być czasochłonne. Czy kontynuować?",
                     "Search by heuristics is selected - such search may be time-consuming. Do you want to continue?",
                     "Вибрано пошук за евристичними методами - такий пошук може зайняти багато часу. Ви хочете "
                     "продовжити?")))
            return;
        criteria.m_bRelaxedHeuristics = m.Checked(842);
        m.Enable(1, false);
        m.Refresh();
    }
    g_bFindRunning = true;
    g_pOpenFindDialog = &m;
    // A FEN typed with blanks around it is remembered and searched without them.
    if (shell::CleanFindTextFen(FindDialogCriteria().m_sText)) criteria.m_sText = FindDialogCriteria().m_sText;
    try {
        SearchProblems(criteria);
    } catch (const std::regex_error& error) {
        FindResults().m_sError = Pick("Nieprawidłowe wyrażenie regularne.\n\nSzczegóły błędu:\n",
                                      "Illegal regular expression.\n\nError details:\n",
                                      "Неприпустимий регулярний вираз.\n\nДеталі помилки:\n") +
                                 error.what();
    } catch (...) {
        FindResults().m_sError =
            Pick("Wystąpił błąd podczas wyszukiwania", "An error occurred during search", "Під час пошуку сталася помилка");
    }
    g_bFindRunning = false;
    g_pOpenFindDialog = nullptr;
    if (byHeuristics) m.Enable(1, true);
    m.End(kDialogOk);
}

void ResetFindDialog(TDialogModel& m) {
    TFindCriteria& c = FindDialogCriteria();
    const std::set<std::string> tags = c.m_Tags;
    c = TFindCriteria();
    c.m_Tags = tags;
    const bool relaxed = m.Checked(842);
    for (int box : {835, 836, 845}) {
        m[box].m_Items.clear();
        m[box].m_nSelected = -1;
    }
    InitFindDialog(m);
    m.SetCheckState(842, relaxed);
}

} // namespace

TFindCriteria& FindDialogCriteria() {
    static TFindCriteria criteria;
    return criteria;
}

void ShowFindProgress(double fraction, int32_t matches) {
    TDialogModel* m = g_pOpenFindDialog.load();
    if (!m) return;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  Pick("Znalezione problemy: %d...\n%0.1f%%", "Problems found: %d...\n%0.1f%%",
                       "Знайдені проблеми: %d...\n%0.1f%%")
                      .c_str(),
                  int(matches), fraction * 100.0);
    m->SetText(850, buffer);
    m->Refresh();
}

TDialogModel MakeFindDialog() {
    TDialogModel model;
    LayOutFindDialog(model);
    model.m_OnInit = [](TDialogModel& m) { InitFindDialog(m); };
    model.m_OnCommand = [](TDialogModel& m, int id) {
        if (id == 1) {
            FindDialogOk(m);
        } else if (id == 2) {
            if (g_bFindRunning.load())
                g_bFindRunning = false;
            else
                m.End(kDialogCancel);
        } else if (id == 817) {
            ResetFindDialog(m);
        }
    };
    return model;
}

int ShowFindDialog() {
    TDialogModel model = MakeFindDialog();
    return RunDialog(model);
}

} // namespace dialogs
