// difficulty_curve LEVELS_DIR OUT.svg
//
// Draws the catalogue's difficulty by grid position, one line per world: above, each level's par
// (the fewest taps that win, as the solver proved it); below, how many distinct winning schedules
// the solver found with that many taps, on a log scale (fewer ways to win is harder to find). A
// level without a stored par leaves a gap in its world's line.

#include "engine/core/Json.hpp"
#include "game/progress/LevelSelection.hpp"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One drawn level. Main fills a vector of these for each world in rising position order, sets the
// two scale maxima from them, and only then lets polylines turn the same points into a line in the
// upper panel and another in the lower.
struct Point {
    int position = 0;
    double par = 0, schedules = 0;
};

// The palette's colours, one a world, in the order of the worlds' cards.
const std::array<const char*, LevelSelection::worldCount> kWorldColours = {
    "#7f7469", "#f39a3a", "#4ea6d1", "#9a6ec8", "#5a3626", "#b03a33", "#2f6f9c"};
const std::array<const char*, LevelSelection::worldCount> kWorldNames = {
    "0 industrial", "1 far west", "2 modern", "3 future", "4 industrial II", "5 far west II", "6 modern II"};

// In SVG units. The plot is 1000 - 70 - 250 = 680 wide; the wide right margin holds the legend.
constexpr double kWidth = 1000, kPanel = 260, kLeft = 70, kRight = 250, kTop = 40, kGap = 70;

// Positions count from 1 and 24 of them span 23 steps, so position 1 lands on the left edge at 70
// and position 24 on the right edge at 750.
double xOf(int position) {
    return kLeft + (position - 1) * (kWidth - kLeft - kRight) / 23.0;
}

// The points must come in rising position order, since a gap is recognised only by comparing each
// position with the one before. The callback y picks the panel.
std::string polylines(const std::vector<Point>& points, double (*y)(const Point&), const char* colour) {
    std::ostringstream out;
    std::string run;
    int last = -1;
    const auto flush = [&] {
        if (!run.empty())
            out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2.5\" points=\"" << run
                << "\"/>\n";
        run.clear();
    };
    for (const Point& p : points) {
        // Positions 1, 2, 4 give a line from 1 to 2, then a new run starting at 4. The first point
        // also gets here, but flush writes nothing for an empty run.
        if (p.position != last + 1) flush();
        std::ostringstream xy;
        xy << xOf(p.position) << ',' << y(p) << ' ';
        run += xy.str();
        // The circle keeps a level visible when both its neighbours are missing and its run has a
        // single point.
        out << "<circle cx=\"" << xOf(p.position) << "\" cy=\"" << y(p) << "\" r=\"3\" fill=\"" << colour
            << "\"/>\n";
        last = p.position;
    }
    // The last run has no later gap to end it.
    flush();
    return out.str();
}

// Scales shared by both y functions, which are passed as plain function pointers and so cannot
// capture them. Starting at 1 keeps the divisions and the tick counts away from zero when every
// par is 0 or no level has more than one schedule.
double maxPar = 1, maxLog = 1;
// SVG y grows downwards: par 0 sits at 300, the panel's bottom, and maxPar at 40, its top.
double parY(const Point& p) {
    return kTop + kPanel - p.par / maxPar * kPanel;
}
double schedulesY(const Point& p) {
    // Counts below 1 are raised to 1, whose logarithm is 0, so they sit on the bottom line at 630.
    return kTop + 2 * kPanel + kGap - std::log10(std::max(p.schedules, 1.0)) / maxLog * kPanel;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: difficulty_curve LEVELS_DIR OUT.svg\n";
        return 2;
    }
    const std::filesystem::path levels = argv[1];
    std::array<std::vector<Point>, LevelSelection::worldCount> worlds;
    int found = 0;
    for (int w = 0; w < LevelSelection::worldCount; ++w)
        for (int p = 1; p <= LevelSelection::positionCount; ++p) {
            const std::filesystem::path file = levels / (LevelSelection::sceneName(w, p) + ".par");
            // A missing file only leaves a gap, while one that throws on reading ends the run
            // before any output is written.
            if (!std::filesystem::exists(file)) continue;
            try {
                const fw::Json par = fw::Json::parseFile(file.string());
                worlds[static_cast<std::size_t>(w)].push_back(
                    {p, par.at("par").asNumber(), par.at("schedules").asNumber()});
                ++found;
            } catch (const std::exception& e) {
                std::cerr << "difficulty_curve: " << e.what() << '\n';
                return 2;
            }
        }
    if (found == 0) {
        std::cerr << "difficulty_curve: no stored par in " << levels << '\n';
        return 2;
    }
    for (const auto& world : worlds)
        for (const Point& p : world) {
            maxPar = std::max(maxPar, p.par);
            // Rounded up to a whole power of ten so the top of the panel is a tick: 250 schedules
            // give 2.4, hence 3, and an axis up to 1000.
            maxLog = std::max(maxLog, std::ceil(std::log10(std::max(p.schedules, 1.0))));
        }

    std::ostringstream svg;
    const double height = kTop + 2 * kPanel + kGap + 50;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fff6e6\"/>\n";
    // Ticks must be at least 1, as the panel height is divided by it. Tick 0 is the bottom line.
    const auto axes = [&](double top, const std::string& title, int ticks, const auto& label) {
        svg << "<text x=\"" << kLeft << "\" y=\"" << top - 12 << "\" fill=\"#5a3626\" font-weight=\"bold\">"
            << title << "</text>\n";
        for (int i = 0; i <= ticks; ++i) {
            const double y = top + kPanel - i * kPanel / ticks;
            svg << "<line x1=\"" << kLeft << "\" x2=\"" << kWidth - kRight << "\" y1=\"" << y << "\" y2=\""
                << y << "\" stroke=\"#eed3a4\"/>\n"
                << "<text x=\"" << kLeft - 8 << "\" y=\"" << y + 4
                << "\" text-anchor=\"end\" fill=\"#5a3626\">" << label(i) << "</text>\n";
        }
        for (int p = 1; p <= LevelSelection::positionCount; ++p)
            svg << "<text x=\"" << xOf(p) << "\" y=\"" << top + kPanel + 16
                << "\" text-anchor=\"middle\" fill=\"#8a5a44\">" << p << "</text>\n";
    };
    const int parTicks = static_cast<int>(maxPar);
    axes(kTop, "par: the fewest taps that win, by position in the world", parTicks,
         [&](int i) { return std::to_string(i * static_cast<int>(maxPar) / parTicks); });
    axes(kTop + kPanel + kGap, "winning schedules the solver found with par taps (log scale)",
         static_cast<int>(maxLog), [](int i) { return std::to_string(static_cast<long>(std::pow(10, i))); });
    for (int w = 0; w < LevelSelection::worldCount; ++w) {
        const auto& points = worlds[static_cast<std::size_t>(w)];
        const double legendY = kTop + 20 * w + 10;
        svg << "<line x1=\"" << kWidth - kRight + 20 << "\" x2=\"" << kWidth - kRight + 44 << "\" y1=\""
            << legendY << "\" y2=\"" << legendY << "\" stroke=\""
            << kWorldColours[static_cast<std::size_t>(w)] << "\" stroke-width=\"3\"/>\n<text x=\""
            << kWidth - kRight + 50 << "\" y=\"" << legendY + 4 << "\" fill=\"#5a3626\">world "
            << kWorldNames[static_cast<std::size_t>(w)] << (points.empty() ? " (none yet)" : "")
            << "</text>\n";
        // Tested after the legend entry is written, so a world with no points is still listed
        // there.
        if (points.empty()) continue;
        svg << polylines(points, parY, kWorldColours[static_cast<std::size_t>(w)])
            << polylines(points, schedulesY, kWorldColours[static_cast<std::size_t>(w)]);
    }
    svg << "<text x=\"" << kLeft << "\" y=\"" << height - 12
        << "\" fill=\"#8a5a44\">position in the world's grid (gates at 6, 12, 18 and 24)</text>\n</svg>\n";

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << svg.str();
    // Flushing forces buffered text out, so a failed open or write shows here and gives exit
    // status 1; bad arguments or input give 2.
    if (!out.flush()) {
        std::cerr << "difficulty_curve: cannot write " << argv[2] << '\n';
        return 1;
    }
    std::cout << "difficulty_curve: " << found << " levels drawn to " << argv[2] << '\n';
    return 0;
}
