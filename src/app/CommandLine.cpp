/*
 * Turns the words after the program name into a filled CommandLine, or throws UsageError at the
 * first word or combination it can't accept. The first word picks the command. One left-to-right
 * pass then matches each later word against the options, checks that the option belongs to that
 * command, and reads and range-checks its value at once. Rules that need the whole line, such as a
 * required scene or two options that exclude each other, wait until the pass is over. No file is
 * opened here, so paths and level names are stored unchecked.
 */
#include "app/CommandLine.hpp"

#include "engine/platform/SystemLanguage.hpp"

#include <algorithm>
#include <charconv>

namespace {

// Reads the whole text as one number of type T. The option's name is passed in only for the error
// message. Limits are the caller's job, since each option has its own.
template <class T>
T number(const std::string& option, const std::string& text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Two tests are needed: from_chars reports empty, non-numeric or overflowing text through the
    // error, but stops without one at trailing characters. For "12x" it yields 12 with end at the
    // x, and only the comparison with the end of the text rejects it. Leading spaces and a plus
    // sign are refused too.
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(option + " expects a number, not '" + text + "'");
    return value;
}

}  // namespace

// Fixed text, not built from the branches in parse, so a new or changed option has to be edited in
// both places.
const char* CommandLine::usage() {
    return "usage: ferrowick [--scene NAME] [--frames N] [--screenshot FILE.png] [--script FILE] [--seed N]\n"
           "                 [--frame-stats] [--frame-readout] [--screen WxH]\n"
           "       ferrowick sim SCENE [--script FILE] [--seconds S] [--seed N] [--screen WxH] [--trace "
           "FILE]\n"
           "                     [--system-language NAME] [--gui FILE] [--follow] [--fps N] [--uneven SEED]\n"
           "       ferrowick solve LEVEL... [--max-taps N] [--jobs J] [--seconds S] [--write] [--json]\n"
           "       ferrowick scenes\n"
           "       ferrowick savefile decode [FILE]\n"
           "       ferrowick savefile encode [--out FILE]\n"
           "       ferrowick gallery --out DIR\n"
           "       ferrowick maker export OUT.scene|OUT.level\n"
           "       ferrowick check-levels [LEVEL...] [--world W]... [--jobs J]\n"
           "       ferrowick playthrough [--until W:P | --until-missing] [--solutions DIR] [--follow]\n"
           "options of every command: [--data-dir DIR] [--settings FILE] [--assets DIR]\n";
}

// Order on the line matters only for the command word, which must come first. When a single-valued
// option is repeated, the last one wins, while levels and worlds add up in the order given.
CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    if (!args.empty()) {
        const std::string& first = args[0];
        // Help and version return before the loop, so whatever follows them is neither read nor
        // checked. They count only as the first word.
        if (first == "--help" || first == "-h" || first == "help") {
            line.command = Command::Help;
            return line;
        }
        if (first == "--version") {
            line.command = Command::Version;
            return line;
        }
        if (first == "sim") {
            line.command = Command::Sim;
        } else if (first == "solve") {
            line.command = Command::Solve;
        } else if (first == "scenes") {
            line.command = Command::Scenes;
        } else if (first == "savefile") {
            line.command = Command::Savefile;
        } else if (first == "maker") {
            line.command = Command::Maker;
        } else if (first == "gallery") {
            line.command = Command::Gallery;
        } else if (first == "check-levels") {
            line.command = Command::CheckLevels;
        } else if (first == "playthrough") {
            // rfind with start 0 can match only at the very beginning, so this is a prefix test. A
            // first word starting with two dashes leaves the command at Play.
            line.command = Command::Playthrough;
        } else if (first.rfind("--", 0) != 0) {
            throw UsageError("unknown command '" + first + "'");
        }
        // Steps past the command word. For Play the first word is already an option, so the loop
        // has to start on it.
        if (line.command != Command::Play) ++i;
    }

    // Takes the next word as the option's value, even one that begins with dashes, and moves i
    // onto it so that the loop's own step lands on the following option. Callers' arg stays bound
    // to the option's word, because it refers to the element and not to i.
    const auto value = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
        return args[++i];
    };
    // Ties an option to one command. Where two commands share an option, the caller tests one
    // itself and calls this for the other.
    const auto expect = [&](Command command, const std::string& option) {
        if (line.command != command) throw UsageError("unknown option '" + option + "' for this command");
    };

    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--data-dir") {
            line.dataDir = value(arg);
        } else if (arg == "--settings") {
            line.settings = value(arg);
        } else if (arg == "--assets") {
            line.assets = value(arg);
        } else if (line.command == Command::Savefile || line.command == Command::Maker) {
            line.rest.push_back(arg);
        } else if (arg == "--scene") {
            expect(Command::Play, arg);
            line.scene = value(arg);
        } else if (arg == "--frames") {
            expect(Command::Play, arg);
            line.frames = number<long>(arg, value(arg));
            if (*line.frames < 1) throw UsageError("--frames expects at least 1");
        } else if (arg == "--frame-stats") {
            expect(Command::Play, arg);
            line.frameStats = true;
        } else if (arg == "--frame-readout") {
            expect(Command::Play, arg);
            line.frameReadout = true;
        } else if (arg == "--screenshot") {
            expect(Command::Play, arg);
            line.screenshot = value(arg);
        } else if (arg == "--script") {
            if (line.command != Command::Play) expect(Command::Sim, arg);
            line.script = value(arg);
        } else if (arg == "--trace") {
            expect(Command::Sim, arg);
            line.trace = value(arg);
        } else if (arg == "--gui") {
            expect(Command::Sim, arg);
            line.gui = value(arg);
        } else if (arg == "--follow") {
            if (line.command != Command::Playthrough) expect(Command::Sim, arg);
            line.follow = true;
        } else if (arg == "--seconds" && line.command == Command::Solve) {
            line.playSeconds = number<double>(arg, value(arg));
            // The negated comparison also catches NaN, which from_chars accepts as a double and
            // which would pass a plain "<= 0" test. Infinity fails the upper limit.
            if (!(line.playSeconds > 0) || line.playSeconds > 3600)
                throw UsageError("--seconds expects 0 to 3600");
        } else if (arg == "--max-taps") {
            expect(Command::Solve, arg);
            line.maxTaps = number<int>(arg, value(arg));
            if (line.maxTaps < 0 || line.maxTaps > 12) throw UsageError("--max-taps expects 0 to 12");
        } else if (arg == "--jobs") {
            if (line.command != Command::CheckLevels) expect(Command::Solve, arg);
            line.jobs = number<int>(arg, value(arg));
            // The default 0, one job per core, comes only from leaving the option out; an explicit
            // 0 is refused.
            if (line.jobs < 1 || line.jobs > 256) throw UsageError("--jobs expects 1 to 256");
        } else if (arg == "--write") {
            expect(Command::Solve, arg);
            line.write = true;
        } else if (arg == "--json") {
            expect(Command::Solve, arg);
            line.json = true;
        } else if (arg == "--seconds") {
            expect(Command::Sim, arg);
            line.seconds = number<double>(arg, value(arg));
            if (!(line.seconds >= 0) || line.seconds > 86400)
                throw UsageError("--seconds expects 0 to 86400");
        } else if (arg == "--fps") {
            expect(Command::Sim, arg);
            line.fps = number<int>(arg, value(arg));
            if (*line.fps < 3 || *line.fps > 1000)
                throw UsageError("--fps expects 3 to 1000 (the engine takes a longer frame as 1/3 s)");
        } else if (arg == "--uneven") {
            expect(Command::Sim, arg);
            line.uneven = number<std::uint64_t>(arg, value(arg));
        } else if (arg == "--seed") {
            if (line.command != Command::Play) expect(Command::Sim, arg);
            line.seed = number<std::uint64_t>(arg, value(arg));
            line.seedGiven = true;
        } else if (arg == "--screen") {
            if (line.command != Command::Play) expect(Command::Sim, arg);
            const std::string& size = value(arg);
            // "1280x720" splits at index 4 into 1280 and 720. Only the first x splits, so
            // "1280x720x2" leaves "720x2", which number rejects, as it does an empty half.
            const std::size_t x = size.find('x');
            if (x == std::string::npos) throw UsageError("--screen expects WxH, not '" + size + "'");
            line.screenWidth = number<int>(arg, size.substr(0, x));
            line.screenHeight = number<int>(arg, size.substr(x + 1));
            if (line.screenWidth < 1 || line.screenHeight < 1 || line.screenWidth > 16384 ||
                line.screenHeight > 16384)
                throw UsageError("--screen expects sizes from 1 to 16384");
        } else if (arg == "--out") {
            expect(Command::Gallery, arg);
            line.out = value(arg);
        } else if (arg == "--system-language") {
            expect(Command::Sim, arg);
            line.systemLanguage = value(arg);
            const auto& names = fw::systemLanguageNames();
            // The match is exact, including case. The field's default isn't checked against the
            // list, only a name given here.
            if (std::find(names.begin(), names.end(), line.systemLanguage) == names.end())
                throw UsageError(
                    "--system-language expects a language name such as English, Spanish or "
                    "ChineseTraditional, not '" +
                    line.systemLanguage + "'");
        } else if (arg == "--world") {
            expect(Command::CheckLevels, arg);
            const int world = number<int>(arg, value(arg));
            if (world < 0 || world > 6) throw UsageError("--world expects 0 to 6");
            line.worlds.push_back(world);
        } else if (arg == "--until") {
            expect(Command::Playthrough, arg);
            const std::string& level = value(arg);
            const std::size_t colon = level.find(':');
            if (colon == std::string::npos)
                throw UsageError("--until expects WORLD:POSITION, not '" + level + "'");
            // "2:13" splits at index 1 into world 2 and position 13. Worlds count from 0 but
            // positions from 1.
            const int world = number<int>(arg, level.substr(0, colon));
            const int position = number<int>(arg, level.substr(colon + 1));
            if (world < 0 || world > 6 || position < 1 || position > 24)
                throw UsageError("--until expects a world from 0 to 6 and a position from 1 to 24");
            line.until = std::pair(world, position);
        } else if (arg == "--until-missing") {
            expect(Command::Playthrough, arg);
            line.untilMissing = true;
        } else if (arg == "--solutions") {
            expect(Command::Playthrough, arg);
            line.solutions = value(arg);
        } else if ((line.command == Command::Solve || line.command == Command::CheckLevels) &&
                   arg.rfind("--", 0) != 0) {
            line.levels.push_back(arg);
        } else if (line.command == Command::Sim && line.scene.empty() && arg.rfind("--", 0) != 0) {
            line.scene = arg;
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
    // These checks come after the loop because options may stand in any order, so a missing or
    // conflicting one is known only at the end.
    if (line.command == Command::Sim && line.scene.empty()) throw UsageError("sim needs a scene name");
    if (line.command == Command::Solve && line.levels.empty()) throw UsageError("solve needs a level");
    if (line.command == Command::Gallery && line.out.empty()) throw UsageError("gallery needs --out DIR");
    if (line.command == Command::CheckLevels && !line.worlds.empty() && !line.levels.empty())
        throw UsageError("check-levels takes levels or --world, not both");
    if (line.until && line.untilMissing)
        throw UsageError("playthrough takes --until or --until-missing, not both");
    // frames is an optional, so this can tell that --frames was never given.
    if (!line.screenshot.empty() && !line.frames) throw UsageError("--screenshot needs --frames");
    return line;
}
