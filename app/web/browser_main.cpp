// posedrop in the browser: the page (pre.js) turns the address's query parameters into the long
// options of the command line (`?seed=7&autoplay=1` is `--seed 7 --autoplay`), and the game runs in
// the page's canvas. A command line the game refuses is one error line (the page shows it).
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    switch (parsed.kind) {
        case app::ParsedCommandLine::Kind::Exit:
            if (parsed.exitCode == 0) {
                std::cout << parsed.message << std::endl;
            } else {
                // Its first line: the next one points at --help, which a page does not have.
                std::cerr << parsed.message.substr(0, parsed.message.find('\n')) << std::endl;
            }
            return parsed.exitCode;
        case app::ParsedCommandLine::Kind::Prefs:
        case app::ParsedCommandLine::Kind::Simulate:
            std::cerr << "posedrop: the browser plays the game only (no prefs, no simulate)" << std::endl;
            return 2;
        case app::ParsedCommandLine::Kind::Run:
            break;
    }
    try {
        return app::RunGame(parsed.options);
    } catch (const std::exception& error) {
        // What would end a desktop run with its message: the page says it.
        std::cerr << "posedrop: " << error.what() << std::endl;
        return 1;
    }
}
