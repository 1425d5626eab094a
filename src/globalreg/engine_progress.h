// The process-wide engine progress callback that the search levels call.
#pragma once

struct TChessboard;

// With a node: report progress at that node (the second argument is a text
// or null). With no node: forget the progress line kept for the thread whose
// node stack the second argument is.
using EngineProgressCallback = void (*)(TChessboard* node, const void* textOrStack);

// Installs the callback; null (during precalculation) switches progress reports off.
void SetEngineProgressCallback(EngineProgressCallback callback);
EngineProgressCallback GetEngineProgressCallback();
