#include "problems/theme_names.h"

namespace {

struct TThemeSource {
    const wchar_t* polish;
    const wchar_t* english;
};

constexpr TThemeSource kThemes[] = {
    {L"roszada", L"castling"},
    {L"długa roszada", L"castling long"},
    {L"krótka roszada", L"castling short"},
    {L"klatka", L"skittles setup"},
    {L"wąż morski", L"sea snake"},
    {L"unikanie pata", L"stalemate avoidance"},
    {L"zagrożenie patem", L"stalemate avoidance"},
    {L"wahadło", L"pendulum"},
    {L"promocja na gońca", L"underpromotion to Bishop"},
    {L"promocja na skoczka", L"underpromotion to Knight"},
    {L"promocja na wieżę", L"underpromotion to Rook"},
    {L"wielokrotna promocja na gońca", L"underpromotion to Bishop (multiple)"},
    {L"wielokrotna promocja na skoczka", L"underpromotion to Knight (multiple)"},
    {L"wielokrotna promocja na skoczka w obronie", L"underpromotion to Black Knight (multiple)"},
    {L"wielokrotna promocja na wieżę", L"underpromotion to Rook (multiple)"},
    {L"wielokrotna promocja na wieżę w obronie", L"underpromotion to Black Rook (multiple)"},
    {L"wielokrotna promocja na hetmana", L"promotion to Queen (multiple)"},
    {L"wielokrotna promocja na hetmana w obronie", L"promotion to Black Queen (multiple)"},
    {L"podwójny szach", L"double check"},
    {L"poświęcenie dużej ilości materiału", L"considerable sacrifice"},
    {L"symetryczna pozycja", L"symmetrical position"},
    {L"mat idealny", L"ideal mate"},
    {L"mat wzorowy", L"model mate"},
    {L"wściekła wieża", L"Siegfried (Rook)"},
    {L"wściekła dama", L"Siegfried (Queen)"},
    {L"wściekły goniec", L"Siegfried (Bishop)"},
    {L"mat Beniowskiego", L"smothered mate"},
    {L"obustronny zugzwang", L"dual zugzwang"},
    {L"mat pionkiem", L"pawn mate"},
    {L"cyfry/litery", L"scaccografia/letters/digits"},
    {L"nieprawidłowa pozycja", L"illegal position"},
    {L"wędrówka hetmana", L"staircase"},
    {L"przesłona Plachuty", L"Plachutta"},
    {L"przesłona (Plachuty/Nowotnego etc.)", L"Plachutta/Novotny"},
    {L"przesłona+kontrprzesłona", L"Plachutta/Novotny blocking + counterblocking"},
    {L"kontrprzesłona", L"counterblocking (Plachutta/Novotny)"},
    {L"ruchy jednym pionkiem", L"one pawn's moves"},
    {L"figury z promocji na szachownicy", L"promoted material on board"},
    {L"bicie w przelocie", L"en passant"},
    {L"marsz pionka", L"the pawn's march"},
    {L"przeryw", L"pawn break"},
    {L"nieoczekiwana zmiana miejsc", L"change of places"},
    {L"totalna bierność :)", L"total passivity"},
    {L"Feniks", L"Phoenix"},
    {L"ulubione", L"favourites"},
    {L"wędrówka po diagonali", L"moves on diagonal"},
    {L"zamurowanie", L"bricking up"},
    {L"zamurowanie figury", L"bricking up a figure"},
    {L"wędrówka króla", L"King's walk"},
    {L"odciągnięcie", L"pulling away"},
    {L"zderoszowanie", L"decastling"},
};

} // namespace

const std::vector<TThemeRow>& ProblemThemeNames() {
    static const std::vector<TThemeRow> rows = [] {
        std::vector<TThemeRow> r;
        r.reserve(std::size(kThemes));
        for (const TThemeSource& t : kThemes)
            r.push_back({t.polish, t.english, t.english});
        return r;
    }();
    return rows;
}

const std::wstring* TranslateThemeName(const std::wstring& tag, int languageId) {
    const int target = languageId == 0 || languageId == 2 ? languageId : 1;
    const auto& rows = ProblemThemeNames();
    for (int language = 0; language < 3; ++language) {
        if (language == target) continue;
        for (const TThemeRow& row : rows)
            if (row[language] == tag) return &row[target];
    }
    return nullptr;
}
