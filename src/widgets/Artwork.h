#pragma once

// The window's pictures, drawn by the program itself.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace servo::widgets::artwork {

QPixmap TopBanner(QSize size);
QPixmap BottomBanner(QSize size);
QPixmap PageBackground(QSize size);
QPixmap ConnectedIcon(int side);
QPixmap NotConnectedIcon(int side);
QIcon AppIcon();

} // namespace servo::widgets::artwork
