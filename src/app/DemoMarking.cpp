/*
 * Turns the main window into the demo's: the demo title, the simulated marking on the status line
 * and a plug button on the bottom banner. The button's text follows the adapter, since Label runs
 * when the button is made and again after each click toggles the adapter.
 */
#include "app/DemoMarking.h"

namespace servo::app {

namespace {

void Label(QPushButton* button, const sim::SimAdapter& adapter) {
    button->setText(adapter.Plugged() ? "Un&plug the simulated adapter" : "&Plug in the simulated adapter");
}

} // namespace

QPushButton* MarkAsDemo(TForm1& form, sim::SimAdapter& adapter) {
    form.setWindowTitle(DemoWindowTitle);
    form.MarkSimulated();

    // On the bottom banner's right end, over the drag hint (the top banner still drags).
    auto* button = new QPushButton(form.img2);
    button->setObjectName("demoPlugButton");
    // 226 pixels wide and 12 in from the banner's right edge (238 = 226 + 12), placed against the
    // width the banner has at this moment.
    button->setGeometry(form.img2->width() - 238, 9, 226, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip("Demo only: plug the simulated USB adapter in, or pull it out, as you would the real "
                       "one (Alt+P).");
    Label(button, adapter);
    QObject::connect(button, &QPushButton::clicked, button, [button, &adapter] {
        if (adapter.Plugged())
            adapter.Unplug();
        else
            adapter.Plug();
        Label(button, adapter);
    });
    button->show();
    return button;
}

} // namespace servo::app
