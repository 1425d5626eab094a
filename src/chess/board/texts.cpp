#include "chess/board/texts.h"

namespace {
std::atomic<int> g_nLanguageId{1};
}

int LanguageId() { return g_nLanguageId.load(std::memory_order_relaxed); }
void SetLanguageId(int id) { g_nLanguageId.store(id, std::memory_order_relaxed); }

template <class T> static T Pick(T polish, T english, T ukrainian) {
    switch (LanguageId()) {
    case 0: return polish;
    case 2: return ukrainian;
    default: return english;
    }
}

const char* PickText(const char* p, const char* e, const char* u) { return Pick(p, e, u); }
const wchar_t* PickText(const wchar_t* p, const wchar_t* e, const wchar_t* u) { return Pick(p, e, u); }
std::string PickText(const std::string& p, const std::string& e, const std::string& u) { return Pick(p, e, u); }

std::string TrimSpaces(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    size_t e = text.find_last_not_of(' ');
    return text.substr(b, e - b + 1);
}
