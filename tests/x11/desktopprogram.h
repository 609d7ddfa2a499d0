#pragma once

#include "app/singleinstance.h"
#include "tests/support/environment.h"
#include "tests/support/programfixture.h"
#include "tests/x11/desktop.h"

#include <deque>
#include <functional>
#include <memory>

namespace memoral {
class TForm1;
class TForm3;
} // namespace memoral

namespace memoral::test::x11 {

// The whole program on the private desktop, its modal windows in their real modal loops
// (only message boxes, file dialogs and input boxes are scripted). A test whose desktop
// cannot be made fails in continuous integration and is skipped elsewhere.
class DesktopProgram : public ProgramFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The tray host the test needs; a process runs one (see the test program's main).
    virtual TrayHost Host() const { return TrayHost::XEmbed; }

    // Starts the program as the word "start" with "tray on start" does: the quiz running at
    // the given period, the catalogue window in the tray and the icon ready for clicks.
    void StartInTray(const Sections& sections, int periodSeconds = 300);
    // Starts the program with the catalogue window shown, mapped and framed by the window
    // manager.
    void StartShown(const Sections& sections);
    // What the user does while the next question is up. It runs inside the real modal loop
    // once the window is mapped and active; the window is closed by its close button
    // afterwards if it is still up, which ends the showing.
    void WhileAsked(std::function<void(TForm3&)> during);
    // The quiz's tick now instead of after the period: returns when the showing has ended.
    void AskNow();
    // What the user does while a modal window other than the quiz window is up; it is
    // closed afterwards if it is still up.
    void WhileShown(std::function<void(QWidget&)> during);
    // A second start of the program: this run takes the single-instance guard (in a
    // runtime folder of the test's own) and listens as the program's start does, then a
    // later copy's guard is turned away and asks it to come forward.
    [[nodiscard]] ::testing::AssertionResult StartSecondCopy();

    TForm1* form = nullptr;
    TForm3* quizWindow = nullptr;
    int showings = 0;

private:
    std::unique_ptr<SingleInstance> guard_;
    ScopedEnvironment environment_;
    std::deque<std::function<void(TForm3&)>> asked_;
    std::deque<std::function<void(QWidget&)>> shown_;
};

// The same on a StatusNotifier host.
class StatusNotifierProgram : public DesktopProgram
{
protected:
    TrayHost Host() const override { return TrayHost::StatusNotifier; }
    // The item the program registered with the host.
    QString Item() const;
};

// The same on a desktop whose tray the test starts (and ends) while the program runs
// (suites named LaterTray*).
class LaterTrayProgram : public DesktopProgram
{
protected:
    TrayHost Host() const override { return TrayHost::Later; }
};

// The same on an Xfce desktop: xfce4-panel, xfwm4 (suites named Xfce*).
class XfceProgram : public DesktopProgram
{
protected:
    TrayHost Host() const override { return TrayHost::Xfce; }
    // The middle of the first item the panel's tray shows.
    static QPoint PanelItem();

public:
    // A right click on the program's item, and the panel's menu open (the panel opens it
    // itself and asks the program for its items); false when it never opened.
    [[nodiscard]] bool OpenPanelMenu();
    // Escape, and the panel's menu closed.
    [[nodiscard]] bool ClosePanelMenu();
};

} // namespace memoral::test::x11
