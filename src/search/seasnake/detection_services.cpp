#include "search/seasnake/detection_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/seasnake/tied_pieces.h"

