#include "app/TForm1.h"

#include "app/EventPump.h"
#include "app/LogMirror.h"
#include "app/ResponsiveDevice.h"
#include "app/StatusLine.h"
#include "app/WindowPlacement.h"
#include "params/ui/EditorTips.h"
#include "widgets/Artwork.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QScreen>

namespace servo::app {

namespace {

constexpr int WindowWidth = 995;
constexpr int WindowHeight = 720;
constexpr int BannerHeight = 210;
constexpr int BottomBannerHeight = 50;
constexpr int ButtonWidth = 96;
constexpr int ButtonHeight = 34;
constexpr int ConnectionIconSide = 32;
constexpr int ConnectionIconLeft = 16;
constexpr int StatusLeft = ConnectionIconLeft + ConnectionIconSide + 14;
constexpr int StatusWidth = 680; // clear of the drag hint at the banner's right end
constexpr int ProgressWidth = 320;
constexpr int ProgressHeight = 16;
// How long the window must stay put before a drag counts as ended.
constexpr int DragSettleMs = 300;

ScreenRect ToScreenRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Window systems that tell a program where its windows are (X11, Windows, macOS). Wayland
// does not, and does not let a program place its windows either.
bool WindowSystemReportsPositions() {
    return !QGuiApplication::platformName().startsWith("wayland");
}

QPushButton* MakeCornerButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TForm1::TForm1(link::HidEnumerator& enumerator, Platform& platform, params::ui::TForm3& form3)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), Form3(form3), platform_(platform) {
    setObjectName("Form1");
    setWindowTitle("Form1");
    // The application's icon where the program has set one (SetUpApplication), rather than a
    // second drawing of it.
    setWindowIcon(QApplication::windowIcon().isNull() ? widgets::artwork::AppIcon()
                                                      : QApplication::windowIcon());
    resize(WindowWidth, WindowHeight);

    BuildBanner();
    BuildParameterPanel();
    BuildBottomBanner();
    BuildComponents(enumerator);
    WireEvents();
    FormCreate();
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::BuildBanner() {
    cxpgcntrl2 = new widgets::PageControl("cxpgcntrl2", this);
    cxpgcntrl2->setGeometry(0, 0, WindowWidth, WindowHeight);
    cxtbsht5 = new QWidget;
    cxtbsht5->setObjectName("cxtbsht5");
    cxpgcntrl2->addTab(cxtbsht5, "cxtbsht5");

    img1 = new widgets::Picture("img1", cxtbsht5);
    img1->setGeometry(0, 0, WindowWidth, BannerHeight);
    img1->setPixmap(widgets::artwork::TopBanner(img1->size()));

    // The scene over the banner: the command bar and the visible log below it.
    vgscn1 = new QWidget(cxtbsht5);
    vgscn1->setObjectName("vgscn1");
    vgscn1->setGeometry(240, 10, WindowWidth - 250, BannerHeight - 18);
    // The command buttons sit on a transparent strip of their own: disabling it while a command
    // runs disables them all and gives each its own state back afterwards.
    commandBar = new QWidget(vgscn1);
    commandBar->setObjectName("commandBar");
    commandBar->setGeometry(0, 0, vgscn1->width(), 4 + ButtonHeight + 2);
    vgcrnrbtnCornerButton1 = MakeCornerButton(commandBar, "vgcrnrbtnCornerButton1", "&Read");
    vgcrnrbtnCornerButton2 = MakeCornerButton(commandBar, "vgcrnrbtnCornerButton2", "&Write");
    vgcrnrbtnCornerButton3 = MakeCornerButton(commandBar, "vgcrnrbtnCornerButton3", "&Open");
    vgcrnrbtnCornerButton4 = MakeCornerButton(commandBar, "vgcrnrbtnCornerButton4", "&Save");
    vgcrnrbtnCornerButton5 = MakeCornerButton(commandBar, "vgcrnrbtnCornerButton5", "&UPF");
    vgcrnrbtnCornerButton9 = MakeCornerButton(commandBar, "vgcrnrbtnCornerButton9", "&Default");
    vgcrnrbtnCornerButton6 = MakeCornerButton(vgscn1, "vgcrnrbtnCornerButton6", "E&xit");
    vgcrnrbtnCornerButton1->setGeometry(10, 4, ButtonWidth, ButtonHeight);
    for (QPushButton* button : CommandButtons())
        button->resize(ButtonWidth, ButtonHeight);
    // Alt+letter for each command, underlined in the caption ("&Read") and told by the tool tips.
    const struct {
        QPushButton* button;
        const char* keys;
        const char* tip;
    } commands[] = {
        {vgcrnrbtnCornerButton1, "Alt+R",
         "Identify the servo on the adapter and read its parameters into the editors"},
        {vgcrnrbtnCornerButton2, "Alt+W",
         "Write the parameters shown to the servo (Shift: from a service dump)"},
        {vgcrnrbtnCornerButton3, "Alt+O", "Open a parameter file"},
        {vgcrnrbtnCornerButton4, "Alt+S", "Save the parameters shown to a file"},
        {vgcrnrbtnCornerButton5, "Alt+U",
         "UPF, update firmware: update the servo's firmware from a firmware file (*.sfw). Disabled for a "
         "FamilyD servo, and for a FamilyA or FamilyB servo made before 2020/5/1, which the update is not "
         "offered for"},
        {vgcrnrbtnCornerButton9, "Alt+D",
         "Ask the servo to restore its default parameters. Disabled once the parameters of a FamilyA, "
         "FamilyB, FamilyC or FamilyD servo are shown: the tool does not offer it for these families"},
        {vgcrnrbtnCornerButton6, "Alt+X", "Close the program"},
    };
    for (const auto& command : commands) {
        command.button->setShortcut(QKeySequence(command.keys));
        command.button->setToolTip(QString("%1 (%2)").arg(command.tip, command.keys));
    }

    vghdmHudMemo1 = new widgets::HudMemo("vghdmHudMemo1", vgscn1);
    vghdmHudMemo1->setGeometry(10, 48, vgscn1->width() - 20, vgscn1->height() - 54);
    vghdmHudMemo1->setTabChangesFocus(true); // Tab goes on to the next control, as everywhere else
}

void TForm1::BuildParameterPanel() {
    rzpnl1 = new QFrame(cxtbsht5);
    rzpnl1->setObjectName("rzpnl1");
    rzpnl1->setGeometry(0, BannerHeight, WindowWidth, WindowHeight - BannerHeight - BottomBannerHeight);
    cxpgcntrl1 = new widgets::PageControl("cxpgcntrl1", rzpnl1);
    cxpgcntrl1->setGeometry(rzpnl1->rect());
    cxtbsht1 = new params::ui::MainParamPage;
    cxtbsht4 = new params::ui::FamilyCPage;
    cxpgcntrl1->addTab(cxtbsht1, "cxtbsht1");
    cxpgcntrl1->addTab(cxtbsht4, "cxtbsht4");
    cxpgcntrl1->setCurrentWidget(cxtbsht1);

    cxm1 = new widgets::HudMemo("cxm1", cxtbsht5);
    cxm1->setPlainText("cxm1");
    cxm1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cxm1->hide();
}

void TForm1::BuildBottomBanner() {
    img2 = new widgets::Picture("img2", cxtbsht5);
    img2->setGeometry(0, WindowHeight - BottomBannerHeight, WindowWidth, BottomBannerHeight);
    img2->setPixmap(widgets::artwork::BottomBanner(img2->size()));
    const int iconTop = (BottomBannerHeight - ConnectionIconSide) / 2;
    imgConn = new widgets::Picture("imgConn", img2);
    imgConn->setGeometry(ConnectionIconLeft, iconTop, ConnectionIconSide, ConnectionIconSide);
    imgConn->setPixmap(widgets::artwork::ConnectedIcon(ConnectionIconSide));
    imgConn->setToolTip("Adapter connected");
    imgNoConn = new widgets::Picture("imgNoConn", img2);
    imgNoConn->setGeometry(ConnectionIconLeft + ConnectionIconSide + 4, iconTop, ConnectionIconSide,
                           ConnectionIconSide);
    imgNoConn->setPixmap(widgets::artwork::NotConnectedIcon(ConnectionIconSide));
    imgNoConn->setToolTip("No adapter");

    // Beside the pictures: the status line, and in its place during a firmware update the
    // progress bar. Presses go through to the banner, which drags the window.
    lblStatus = new QLabel(img2);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setGeometry(StatusLeft, 0, StatusWidth, BottomBannerHeight);
    lblStatus->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    lblStatus->setWordWrap(true);
    lblStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    pbUpdate = new widgets::ProgressStrip("pbUpdate", img2);
    pbUpdate->setGeometry(StatusLeft, (BottomBannerHeight - ProgressHeight) / 2, ProgressWidth,
                          ProgressHeight);
    pbUpdate->SetBackdrop(img2->pixmap().copy(pbUpdate->geometry()));
    pbUpdate->hide();
}

void TForm1::BuildComponents(link::HidEnumerator& enumerator) {
    tmr1 = new widgets::WindowTimer("tmr1", 150, this);
    tmr2 = new widgets::WindowTimer("tmr2", 300, this);
    reachCheck_ = new QTimer(this);
    reachCheck_->setSingleShot(true);
    reachCheck_->setInterval(DragSettleMs);
    connect(reachCheck_, &QTimer::timeout, this, &TForm1::KeepBannersInReach);
    responsive_ =
        std::make_unique<link::WrappingEnumerator>(enumerator, [](std::unique_ptr<link::HidDevice> device) {
            return std::make_unique<ResponsiveDevice>(std::move(device));
        });
    jv1 = new HidControllerComponent(
        *responsive_, [this] { session_->WatchDevices(); }, this);
    session_ = std::make_unique<session::Session>(jv1->Enumerator(), platform_, *tmr1, *tmr2,
                                                  session::Views::Of(*this));
    session_->OnCommandRunning([this](bool running) { CommandRunning(running); });
    buttons_ = std::make_unique<session::ButtonCommands>(
        *session_,
        session::ButtonInput{platform_, *this, [this] { return VisibleLogText(); },
                             [this] { ShowPowerDialog(); }, [this] { return editors_->HasUnwrittenEdits(); },
                             [this] { editors_->EditsWritten(); }});
    dlgOpen1 = new widgets::FileDialog("dlgOpen1", widgets::FileDialog::Kind::Open, OpenDialogFilter, this);
    dlgSave1 = new widgets::FileDialog("dlgSave1", widgets::FileDialog::Kind::Save, SaveDialogFilter, this);

    editors_ = std::make_unique<params::ui::ParameterEditors>(
        params::ui::EditorControls{*cxtbsht1, *cxtbsht4, Form3, *vgcrnrbtnCornerButton5,
                                   *vgcrnrbtnCornerButton9},
        session_->Link(), platform_);
    params::ui::SetEditorTips(*cxtbsht1, *cxtbsht4, Form3);
    gate_ = std::make_unique<params::ui::EditorGate>(*cxtbsht1, *cxtbsht4, Form3);
    // The Write button carries the edit mark while any editor holds an unwritten edit.
    connect(editors_.get(), &params::ui::ParameterEditors::UnwrittenEditsChanged, this,
            [this](bool any) { widgets::theme::MarkEdited(vgcrnrbtnCornerButton2, any); });
}

void TForm1::WireEvents() {
    connect(img1, &widgets::Picture::MouseDown, this, [this](Qt::MouseButton b) { img1MouseDown(img1, b); });
    connect(img2, &widgets::Picture::MouseDown, this, [this](Qt::MouseButton b) { img1MouseDown(img2, b); });
    connect(img2, &widgets::Picture::Click, this, &TForm1::img2Click);
    connect(img2, &widgets::Picture::DoubleClick, this, &TForm1::img2DblClick);
    // Each handler that can change the adapter or servo state is followed by the status line.
    auto handler = [this](auto* sender, auto signal, auto run) {
        connect(sender, signal, this, [this, run] {
            run();
            UpdateStatus();
        });
    };
    handler(vgcrnrbtnCornerButton1, &QPushButton::clicked, [this] {
        if (const auto read = buttons_->Read()) {
            const bool onlyRecognised = read->outcome == results::ReadOutcome::RecognisedOnly;
            recognisedByRead_ = onlyRecognised ? read->family : ServoFamily::FamilyNone;
            if (onlyRecognised)
                gate_->Close(); // the editors hold nothing of this servo
        }
    });
    handler(vgcrnrbtnCornerButton2, &QPushButton::clicked, [this] { buttons_->Write(); });
    handler(vgcrnrbtnCornerButton3, &QPushButton::clicked, [this] { buttons_->Open(); });
    handler(vgcrnrbtnCornerButton4, &QPushButton::clicked, [this] { buttons_->Save(); });
    handler(vgcrnrbtnCornerButton5, &QPushButton::clicked, [this] { UpdateClicked(); });
    handler(vgcrnrbtnCornerButton9, &QPushButton::clicked, [this] { buttons_->RestoreDefaults(); });
    connect(vgcrnrbtnCornerButton6, &QPushButton::clicked, this, &TForm1::imgExitClick);
    handler(tmr1, &QTimer::timeout, [this] { session_->PollTick(); });
    handler(tmr2, &QTimer::timeout, [this] { session_->RestartTick(); });
    connect(jv1, &HidControllerComponent::Watched, this, &TForm1::UpdateStatus);
}

void TForm1::UpdateClicked() {
    if (!session_->Idle())
        return;
    // The status line comes back however the update ends, an escaping error included.
    const struct ProgressEnd {
        TForm1* form;
        ~ProgressEnd() {
            form->progress_.batching = false;
            form->FlushProgress(true);
            form->EndProgress();
        }
    } progressEnd{this};
    progress_.batching = answeringDuringCommands_;
    buttons_->UpdateFirmware();
}

void TForm1::CommandRunning(bool running) {
    if (running) {
        QWidget* focused = QApplication::focusWidget();
        focusBeforeCommand_ = commandBar->isAncestorOf(focused) ? focused : nullptr;
        commandBar->setEnabled(false);
        return;
    }
    commandBar->setEnabled(true);
    FlushProgress(true);
    // The focus goes back to the button that started the command; it never rests on UPF after
    // another command, where Enter would start an update.
    QWidget* back = std::exchange(focusBeforeCommand_, nullptr);
    if (back && back->isEnabled() && back->isVisible())
        back->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() == vgcrnrbtnCornerButton5 && back != vgcrnrbtnCornerButton5)
        vgcrnrbtnCornerButton1->setFocus(Qt::OtherFocusReason);
}

void TForm1::KeepAnsweringDuringCommands() {
    answeringDuringCommands_ = true;
    pump::SetPolicy(
        {[this] { return session_ && session_->CommandRunning(); }, [this] { FlushProgress(false); }});
}

void TForm1::FormCreate() {
    // 1. Colours of the parameter panel and the hidden log: the theme's style sheet gives
    // rzpnl1 the panel colour and both log memos the log colour (widgets::theme). A style
    // sheet of the panel's own would re-style every control under it, which took a seventh of
    // the start-up.
    rzpnl1->setAutoFillBackground(true);

    // 2. Pages change only when the program selects them.
    cxpgcntrl1->HideTabStrip();
    cxpgcntrl2->HideTabStrip();

    // 3. Captions from the starting positions.
    editors_->rztrPPMChange();
    editors_->rztrAngleChange();
    editors_->rztrPWMChange();
    editors_->rztrDampingChange();
    editors_->rztrSensiChange();
    editors_->rztrNeutralChange();

    // 4. Caption colour (from the theme's style sheet, which gives it to cxlbl1 and the
    // controls below), its font, and one look for the level editors.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cxtbsht1->lbl2, cxtbsht1->lbl11, cxtbsht1->lbl6, cxtbsht1->lbl3, cxtbsht1->lbl4, cxtbsht1->lbl5,
             cxtbsht1->lbl8, cxtbsht1->lbl9, cxtbsht1->lbl10, cxtbsht1->lbl7, cxtbsht1->ckOLpro,
             cxtbsht1->ckSoftStart, cxtbsht1->ckInv, cxtbsht1->ckNB, cxtbsht1->ckSSR})
        w->setFont(cxtbsht1->cxlbl1->font());
    for (QWidget* w :
         std::initializer_list<QWidget*>{cxtbsht1->edtL2Time, cxtbsht1->edtL3Time, cxtbsht1->edtL1PWM,
                                         cxtbsht1->edtL2PWM, cxtbsht1->edtL3PWM})
        w->setStyleSheet(cxtbsht1->edtL1Time->styleSheet());
    cxtbsht1->cxlblManuf->setFont(cxtbsht1->cxlblServoName->font());
    cxtbsht1->cxlblFirm->setFont(cxtbsht1->cxlblServoName->font());

    UpdateStatus();

    // 5, 6, 7, 8, 9, 10.
    move(200, 200);
    ShowConnection(false);
    vghdmHudMemo1->clear();
    cxm1->clear();
    ResetIdentityLabels();
    LogMessage(ProgramVersion);
    session_->Link().ProbeToggleReset();

    // 11. The command bar in one row, each button one pixel right of the previous one.
    const int step = vgcrnrbtnCornerButton1->width() + 1;
    QPushButton* previous = vgcrnrbtnCornerButton1;
    for (QPushButton* button : {vgcrnrbtnCornerButton2, vgcrnrbtnCornerButton3, vgcrnrbtnCornerButton4,
                                vgcrnrbtnCornerButton5, vgcrnrbtnCornerButton9, vgcrnrbtnCornerButton6}) {
        button->move(previous->x() + step, vgcrnrbtnCornerButton1->y());
        previous = button;
    }

    // 12. Both travel bars start at 1.
    cxtbsht1->lbl11->setText(QString("Travel Range R: %1").arg(cxtbsht1->vgtrckbrTrackBar2->value()));
    cxtbsht1->lbl2->setText(QString("Travel Range L: %1").arg(cxtbsht1->vgtrckbrAngle->value()));

    // 13.
    resize(WindowWidth, WindowHeight);
    PlaceOnScreen();
}

void TForm1::PlaceOnScreen() {
    const QScreen* target = QGuiApplication::screenAt(pos());
    if (!target)
        target = QGuiApplication::primaryScreen();
    if (!target)
        return;
    const ScreenPoint place =
        PlaceWindow(ToScreenRect(frameGeometry()), ToScreenRect(target->availableGeometry()));
    move(place.x, place.y);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (reachCheck_ && isVisible() && WindowSystemReportsPositions())
        reachCheck_->start();
}

void TForm1::KeepBannersInReach() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        reachCheck_->start(); // still dragging
        return;
    }
    const ScreenRect window = ToScreenRect(frameGeometry());
    const ScreenRect handles[] = {ToScreenRect(QRect(img1->mapTo(this, QPoint(0, 0)), img1->size())),
                                  ToScreenRect(QRect(img2->mapTo(this, QPoint(0, 0)), img2->size()))};
    for (const QScreen* screen : QGuiApplication::screens())
        for (const ScreenRect& handle : handles)
            if (HandleInReach(window, handle, ToScreenRect(screen->availableGeometry())))
                return;
    const QScreen* home = screen();
    if (!home)
        return;
    const ScreenPoint back = PullIntoReach(window, handles[0], ToScreenRect(home->availableGeometry()));
    move(back.x, back.y);
}

void TForm1::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    if (answeringDuringCommands_)
        pump::SetPolicy({});
    tmr1->stop();
    tmr2->stop();
    jv1->StopWatching();
    // Release the adapter; nothing is sent to it.
    session_->Release();
}

void TForm1::LogMessage(std::string_view text) {
    FlushProgress(true);
    const QString line = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    cxm1->AppendLine(line);
    vghdmHudMemo1->AppendLine(line);
    MirrorLogLine(line);
}

void TForm1::ClearLog() {
    cxm1->clear();
    vghdmHudMemo1->clear();
}

void TForm1::ShowConnection(bool connected) {
    imgConn->setVisible(connected);
    imgNoConn->setVisible(!connected);
    (connected ? imgConn : imgNoConn)->move(ConnectionIconLeft, imgConn->y());
}

void TForm1::ResetIdentityLabels() {
    cxtbsht1->cxlblServoName->setText("Servo Name: ");
    cxtbsht4->cxlbl5->setText("Servo Name: ");
    cxtbsht1->cxlblManuf->setText("Manufacture: ");
    cxtbsht4->cxlbl6->setText("Manufacture: ");
    cxtbsht1->cxlblFirm->setText("Firmware: ");
    cxtbsht4->cxlbl7->setText("Firmware: ");
}

namespace {
QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}
} // namespace

void TForm1::SetServoNameLabel(link::IdentityBox box, std::string_view text) {
    (box == link::IdentityBox::Main ? cxtbsht1->cxlblServoName : cxtbsht4->cxlbl5)->setText(Latin1(text));
}

void TForm1::SetManufactureLabel(link::IdentityBox box, std::string_view text) {
    (box == link::IdentityBox::Main ? cxtbsht1->cxlblManuf : cxtbsht4->cxlbl6)->setText(Latin1(text));
}

void TForm1::SetFirmwareLabel(link::IdentityBox box, std::string_view text) {
    (box == link::IdentityBox::Main ? cxtbsht1->cxlblFirm : cxtbsht4->cxlbl7)->setText(Latin1(text));
}

void TForm1::SelectPage(link::ParamPage page) {
    cxpgcntrl1->setCurrentWidget(page == link::ParamPage::FamilyC ? static_cast<QWidget*>(cxtbsht4)
                                                                  : cxtbsht1);
}

void TForm1::ShowBlock(ServoFamily family, std::span<const std::uint8_t> block) {
    if (editors_->ShowBlock(family, block) == params::BlockOutcome::Done)
        gate_->Shown(family);
}

void TForm1::ApplyEditors(ServoFamily family, std::span<std::uint8_t> block) {
    editors_->ApplyEditors(family, block);
}

void TForm1::SetDefaultEnabled(bool enabled) {
    vgcrnrbtnCornerButton9->setEnabled(enabled);
}

std::string TForm1::VisibleLogText() {
    FlushProgress(true);
    return vghdmHudMemo1->toPlainText().toStdString();
}

void TForm1::ClearVisibleLog() {
    if (progress_.batching) {
        progress_.visible.clear();
        progress_.visibleCleared = true;
        return;
    }
    vghdmHudMemo1->clear();
}

void TForm1::AppendVisibleLogLine(std::string_view text) {
    if (progress_.batching) {
        // In order with the batched clear and progress lines.
        progress_.visible << QString::fromUtf8(text.data(), static_cast<int>(text.size()));
        return;
    }
    vghdmHudMemo1->AppendLine(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void TForm1::RepaintVisibleLog() {
    if (progress_.batching)
        return; // painted when the window processes its events
    // Repaints, now, the part of the scene where the log's text is; nothing else in the scene
    // changes while a progress display runs. Repainting all of it (the command bar's styled
    // buttons, the log's frame and the banner under it) for every line cost more than ten
    // times as much as everything else a firmware record does.
    const QWidget* text = vghdmHudMemo1->viewport();
    vgscn1->repaint(QRect(text->mapTo(vgscn1, QPoint(0, 0)), text->size()));
}

void TForm1::UpdateStatus() {
    const link::LinkState& link = session_->Link();
    gate_->Follow(link.AdapterReady, link.ServoPresent);
    if (!link.AdapterReady || link.ServoPresent)
        recognisedByRead_ = ServoFamily::FamilyNone;
    LinkStatusFacts facts{.adapterListed = jv1->AdapterListed(),
                          .adapterTaken = link.AdapterDevice != nullptr,
                          .adapterReady = link.AdapterReady,
                          .pollStopped = session_->Idle() && !tmr1->isActive() && !tmr2->isActive(),
                          .openError = session_->Watcher().LastOpenError(),
                          .servoPresent = link.ServoPresent,
                          .family = link.CurrentFamily,
                          .servoName = QString::fromLatin1(link.ServoName.c_str()).toStdString(),
                          .recognisedByRead = recognisedByRead_,
                          .simulated = simulated_};
    if (const auto& file = buttons_->LastFile()) {
        facts.fileName = QFileInfo(QString::fromStdString(file->path)).fileName().toStdString();
        facts.fileSaved = file->kind == session::FileEvent::Saved;
    }
    const QString text = QString::fromUtf8(StatusText(facts).c_str());
    if (lblStatus->text() != text)
        lblStatus->setText(text);
}

void TForm1::AddProgressLine(std::string_view text) {
    if (progress_.batching) {
        const QString line = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
        progress_.hidden << line;
        progress_.visible << line;
        return;
    }
    LogMessage(text);
    const std::optional<int> percent = ProgressPercent(text);
    if (!percent)
        return;
    // Without event processing during the update, whatever changes is painted now, and only then.
    if (pbUpdate->isHidden()) {
        lblStatus->hide();
        pbUpdate->SetPercent(*percent);
        pbUpdate->show();
        img2->repaint();
    } else if (pbUpdate->SetPercent(*percent)) {
        pbUpdate->repaint();
    }
}

void TForm1::FlushProgress(bool now) {
    if (progress_.hidden.isEmpty() && !progress_.visibleCleared)
        return;
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    if (!now && nowMs - progress_.lastFlushMs < ProgressBatchMs)
        return;
    progress_.lastFlushMs = nowMs;
    const QStringList hidden = std::exchange(progress_.hidden, {});
    const QStringList visible = std::exchange(progress_.visible, {});
    const bool cleared = std::exchange(progress_.visibleCleared, false);

    std::optional<int> percent;
    for (const QString& line : hidden) {
        MirrorLogLine(line);
        if (const auto p = ProgressPercent(line.toStdString()))
            percent = p;
    }
    if (!hidden.isEmpty())
        cxm1->AppendLine(hidden.join('\n'));
    if (cleared)
        vghdmHudMemo1->clear();
    if (!visible.isEmpty())
        vghdmHudMemo1->AppendLine(visible.join('\n'));
    const QWidget* text = vghdmHudMemo1->viewport();
    vgscn1->update(QRect(text->mapTo(vgscn1, QPoint(0, 0)), text->size()));
    if (percent) {
        if (pbUpdate->isHidden()) {
            lblStatus->hide();
            pbUpdate->show();
        }
        if (pbUpdate->SetPercent(*percent))
            pbUpdate->update();
    }
}

void TForm1::EndProgress() {
    if (pbUpdate->isHidden())
        return;
    pbUpdate->hide();
    pbUpdate->SetPercent(0);
    lblStatus->show();
}

void TForm1::RepaintHiddenLog() {
    cxm1->repaint();
}

void TForm1::ShowPowerDialog() {
    Form3.move(x() + 50, y() + 50);
    Form3.show();
}

void TForm1::img1MouseDown(widgets::Picture* sender, Qt::MouseButton) {
    // Any button drags, as on a title bar.
    sender->StartWindowDrag();
}

void TForm1::imgExitClick() {
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (session_ && !session_->Idle()) {
        // Closing waits for what runs (a firmware update is never cut short by the window).
        event->ignore();
        QTimer::singleShot(CloseRetryMs, this, &TForm1::close);
        return;
    }
    if (buttons_ && !buttons_->MayExit()) {
        event->ignore(); // the unwritten edits stay
        return;
    }
    FormDestroy();
    Form3.close();
    event->accept();
}

} // namespace servo::app
