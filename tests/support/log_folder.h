// The temporary folder of a test run that the moves, program and relaxation
// logs write to; tests that point the logs elsewhere point them back here.
#pragma once
#include <string>

const std::string& TestLogFolder();
