#include "chess/predicates/forcing/move_trees.h"

#include "chess/board/board.h"

TMoveVector& AddMoveEntry(TMoveVector& list, const TMove& move) {
    list.push_back(TMoveVectorEntry{move, {}});
    return list.back().m_vAnswers;
}

void RemoveMoveEntry(TMoveVector& list, const TMove& move) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_Move.from == move.from && list[i].m_Move.to == move.to)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}
