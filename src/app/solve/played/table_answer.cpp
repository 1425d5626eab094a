#include "app/solve/played/table_answer.h"

#include "globalreg/store/global_register.h"

namespace solve::played {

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

}  // namespace solve::played
