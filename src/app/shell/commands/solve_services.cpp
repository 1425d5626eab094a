#include "app/shell/commands/solve_services.h"

namespace shell {

std::atomic<bool> g_bRegressionThreadActive{false};

} // namespace shell
