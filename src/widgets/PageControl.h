#pragma once

// A page control whose tab strip is never shown: pages change only when the program selects them.

#include <QTabBar>
#include <QTabWidget>

namespace servo::widgets {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(const QString& name, QWidget* parent = nullptr) : QTabWidget(parent) {
        setObjectName(name);
        setDocumentMode(true);
        // Without a tab strip there is nothing to focus here; Tab goes on to the pages' controls.
        setFocusPolicy(Qt::NoFocus);
        tabBar()->setFocusPolicy(Qt::NoFocus);
        HideTabStrip();
    }

    void HideTabStrip() { tabBar()->hide(); }
    bool TabStripVisible() const { return tabBar()->isVisible(); }

protected:
    void tabInserted(int index) override {
        QTabWidget::tabInserted(index);
        HideTabStrip();
    }
};

} // namespace servo::widgets
