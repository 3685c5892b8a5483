/*
 * Builds the borderless power settings dialog: two styled bars for MinPower and SysAmp, each with
 * a label that its change handler rewrites from the bar's position, and an OK button that only
 * hides the dialog. The bars take their ranges from MinPowerRange and SysAmpRange before their
 * starting values are set. paintEvent draws the gradient background, the accent border and the
 * title. The mouse handlers let the frameless window be dragged.
 */
#include "params/ui/TForm3.h"

#include "params/ViewSettings.h"
#include "widgets/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace servo::params::ui {

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("Form3");
    setWindowTitle("Form3");
    // The size is fixed before vgscn1 takes rect(), so the container covers the whole dialog.
    setFixedSize(536, 269);

    vgscn1 = new QWidget(this);
    vgscn1->setObjectName("vgscn1");
    vgscn1->setGeometry(rect());

    vglblLabel1 = new QLabel("MinPower:", vgscn1);
    vglblLabel1->setObjectName("vglblLabel1");
    vglblLabel1->setGeometry(40, 60, 130, 26);
    tb_min = new widgets::StyledTrackBar("tb_min", vgscn1);
    tb_min->setRange(MinPowerRange.min, MinPowerRange.max);
    // Set before the connections below, so no handler runs and the caption stays "MinPower:" until
    // the first change.
    tb_min->setValue(1);
    tb_min->setGeometry(180, 60, 310, 26);

    vglblLabel2 = new QLabel("SysAmp:", vgscn1);
    vglblLabel2->setObjectName("vglblLabel2");
    vglblLabel2->setGeometry(40, 120, 130, 26);
    tb_samp = new widgets::StyledTrackBar("tb_samp", vgscn1);
    tb_samp->setRange(SysAmpRange.min, SysAmpRange.max);
    // Like tb_min, the starting value is set after the range and before the connection, so the
    // caption shows no number yet.
    tb_samp->setValue(6);
    tb_samp->setGeometry(180, 120, 310, 26);

    vgcrnrbtnCornerButton1 = new QPushButton("OK", vgscn1);
    vgcrnrbtnCornerButton1->setObjectName("vgcrnrbtnCornerButton1");
    vgcrnrbtnCornerButton1->setGeometry(218, 196, 100, 34);

    connect(tb_min, &QSlider::valueChanged, this, &TForm3::tb_minChange);
    connect(tb_samp, &QSlider::valueChanged, this, &TForm3::tb_sampChange);
    connect(vgcrnrbtnCornerButton1, &QPushButton::clicked, this, &TForm3::vgcrnrbtnCornerButton1Click);
}

void TForm3::tb_minChange() {
    vglblLabel1->setText(QString("MinPower:  %1").arg(tb_min->value()));
}

void TForm3::tb_sampChange() {
    vglblLabel2->setText(QString("SysAmp:  %1").arg(tb_samp->value()));
}

void TForm3::vgcrnrbtnCornerButton1Click() {
    // Hiding keeps the widget and its bar values; a show operation writes the bars again.
    hide();
}

void TForm3::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x2B, 0x21, 0x1D));
    g.setColorAt(1, widgets::theme::Panel);
    p.fillRect(rect(), g);
    p.setPen(QPen(widgets::theme::Accent, 2));
    // Inset by one pixel so the 2-pixel pen lies fully inside the window.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    p.setPen(widgets::theme::Accent);
    p.setFont(QFont("Sans", 10, QFont::DemiBold));
    p.drawText(QRect(18, 12, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, "Power Settings");
}

// Borderless: the dialog moves when dragged anywhere outside its controls.
void TForm3::mousePressEvent(QMouseEvent* event) {
    // The window system takes over the drag where it supports it; otherwise the press offset is
    // kept for mouseMoveEvent.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TForm3::mouseMoveEvent(QMouseEvent* event) {
    // Moves only while a button is held, keeping the pointer at the same spot on the dialog as at
    // the press.
    if (event->buttons() != Qt::NoButton)
        move(event->globalPosition().toPoint() - dragOffset_);
}

} // namespace servo::params::ui
