// Why a file could not be written, in the user's language, for the boxes
// and messages of every save (collections, settings).
#pragma once
#include <string>

// The sentence of FileWriteFailureReason (the errno of a failed write, or the
// refusals of platform::AtomicFile) on a line of its own, starting with "\n";
// empty for a fault that has no words of its own.
std::wstring WriteFailureReason(int error);
