#include "app/shell/about_text.h"

#include "chess/board/texts.h"

namespace shell {

std::string AboutVersionLine(const char* buildDate, const char* buildTime) {
    return "Ver. " + std::to_string(kAboutVersionMajor) + "." + std::to_string(kAboutVersionMinor) +
           " rev. " + std::to_string(kAboutRevision) + " " + std::to_string(sizeof(void*) * 8) +
           "bit for (at least) Vista (" + buildDate + " " + buildTime + ")\n\n";
}

std::string GetAboutText() {
    std::string text = "Brenvolt - directmate solver\nSearch engine, problem collections and tools\n";
    text += AboutVersionLine(__DATE__, __TIME__);
    text += "https://brenvolt.example.org\n";
    text += "Contact: see the project's home page\n";
    text +=
        PickText("Uwagi i b\u0142\u0119dy prosimy zg\u0142asza\u0107 autorom.",
                 "Please report remarks and faults to the authors.",
                 "\u0417\u0430\u0443\u0432\u0430\u0436\u0435\u043d\u043d\u044f \u0442\u0430 "
                 "\u043f\u043e\u043c\u0438\u043b\u043a\u0438 \u043f\u043e\u0432\u0456\u0434\u043e\u043c\u043b"
                 "\u044f\u0439\u0442\u0435 \u0430\u0432\u0442\u043e\u0440\u0430\u043c.");
    text += "\n\n";
    text += PickText(
        "Od wersji 3.0 dodane zosta\u0142o wsparcie dla j\u0119zyka ukrai\u0144skiego - jest to "
        "symboliczny gest solidarno\u015bci w niezwykle trudnych czasach dla narodu ukrai\u0144skiego.",
        "From version 3.0, support for the Ukrainian language has been added - it is a symbolic "
        "gesture of solidarity in extremely difficult times for the Ukrainian people.",
        "\u0417 \u0432\u0435\u0440\u0441\u0456\u0457 3.0 \u0434\u043e\u0434\u0430\u043d\u0430 "
        "\u043f\u0456\u0434\u0442\u0440\u0438\u043c\u043a\u0430 \u0443\u043a\u0440\u0430\u0457\u043d"
        "\u0441\u044c\u043a\u043e\u0457 \u043c\u043e\u0432\u0438 - \u0446\u0435 \u0441\u0438\u043c"
        "\u0432\u043e\u043b\u0456\u0447\u043d\u0438\u0439 \u0436\u0435\u0441\u0442 \u0441\u043e"
        "\u043b\u0456\u0434\u0430\u0440\u043d\u043e\u0441\u0442\u0456 \u0443 \u043d\u0430\u0434"
        "\u0437\u0432\u0438\u0447\u0430\u0439\u043d\u043e \u0432\u0430\u0436\u043a\u0456 \u0434"
        "\u043b\u044f \u0443\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u043e\u0433\u043e "
        "\u043d\u0430\u0440\u043e\u0434\u0443 \u0447\u0430\u0441\u0438.");
    text += "\n\n";
    text +=
        PickText("Podzi\u0119kowania dla wszystkich testuj\u0105cych.", "Thanks to everyone who tested it.",
                 "\u0414\u044f\u043a\u0443\u0454\u043c\u043e \u0432\u0441\u0456\u043c "
                 "\u0442\u0435\u0441\u0442\u0443\u0432\u0430\u043b\u044c\u043d\u0438\u043a\u0430\u043c.");
    return text;
}

} // namespace shell
