// A bare Qt Widgets window of the tool's size, built in the same tree: the reference of the
// start-up and idle figures. See WindowProbe.h for its options.

#include "Measure.h"
#include "WindowProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    const std::int64_t mainNs = servo::bench::WallNs();
    QApplication app(argc, argv);
    servo::bench::WindowProbe probe(argc, argv, mainNs);
    QWidget window;
    window.resize(995, 720);
    probe.Watch(window); // before show(): the first paint may come with it
    window.show();
    return app.exec();
}
