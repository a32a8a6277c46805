// posedrop: the command line picks what runs (see app/command_line.h).
#include <iostream>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/prefs_command.h"
#include "app/simulate_command.h"

int main(int argc, char** argv) {
    const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    switch (parsed.kind) {
        // A message that comes with code 0 is an answer and goes to standard output. With another
        // code it goes to standard error, so redirected output holds no error text.
        case app::ParsedCommandLine::Kind::Exit:
            (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
            return parsed.exitCode;
        case app::ParsedCommandLine::Kind::Prefs:
            return app::RunPrefsCommand(parsed.prefsArgs, std::cout, std::cerr);
        case app::ParsedCommandLine::Kind::Simulate:
            return app::RunSimulateCommand(parsed.simulate);
        // The other kinds return from inside the switch, so only Run reaches the RunGame call
        // below.
        case app::ParsedCommandLine::Kind::Run:
            break;
    }
    return app::RunGame(parsed.options);
}
