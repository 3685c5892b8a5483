#pragma once

// The figures of one run of the harness, printed at the end as a Markdown table.

#include <cstdio>
#include <string>
#include <vector>

namespace servo::bench {

struct Figure {
    std::string name;      // what was measured
    std::string measured;  // the program's figure
    std::string reference; // what it is set against, measured in the same run
    std::string ratio;     // the figure the aim is about
    std::string aim;
    bool met = false;
};

class Report {
public:
    void Add(Figure figure) { figures_.push_back(std::move(figure)); }

    void Print() const {
        std::printf("\n| Figure | Measured | Reference (same run) | Ratio / figure | Aim | Met |\n");
        std::printf("|---|---|---|---|---|---|\n");
        for (const Figure& f : figures_)
            std::printf("| %s | %s | %s | %s | %s | %s |\n", f.name.c_str(), f.measured.c_str(),
                        f.reference.c_str(), f.ratio.c_str(), f.aim.c_str(), f.met ? "yes" : "**no**");
        std::fflush(stdout);
    }

private:
    std::vector<Figure> figures_;
};

// printf into a std::string.
template <typename... Args> std::string Format(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

} // namespace servo::bench
