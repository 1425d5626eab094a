#include "search/analysers/kings/king_zone_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/queries/square_finders.h"

