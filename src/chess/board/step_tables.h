// Step tables (file step, rank step) shared by the move and attack tests, so
// that files compiled together never define the same table twice. The order
// of a table is the order in which its users visit the directions.
#pragma once

// Files first: a1-ward, a8-ward, h1-ward, h8-ward.
inline constexpr int kDiagonalSteps[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
// Left, right, down, up.
inline constexpr int kOrthogonalSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// The eight king steps, file step outermost.
inline constexpr int kAllSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
// The eight king steps walked round the king, starting a1-ward.
inline constexpr int kStepFile[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
inline constexpr int kStepRank[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
