#pragma once

#include "core/quiz/quiet.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

namespace memoral {

class TForm3;
class TrayHostWatch;

// The tray icon and its menu, and the two states of the catalogue window: shown, or hidden
// to the notification area. Qt's activation reasons become the two mouse actions on the icon
// that do something: a double click and a right-button release. The tray follows its host
// as it comes and goes: the window is never hidden without an icon to bring it back.
class Tray final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tray)

public:
    struct Controls
    {
        QMainWindow* Form1 = nullptr; // the catalogue window
        QMenu* PopupMenu3 = nullptr;
        QMenu* snoozeMenu = nullptr; // "Отложить", enabled while a quiz runs
        QAction* resumeAction = nullptr; // "Продолжить", shown while a snooze runs
    };

    explicit Tray(const Controls& controls);
    ~Tray() override;

    // The quiz window is created after the catalogue window.
    void SetQuizWindow(TForm3* window);
    // Whether the quiz window asks a question now; then every tray action only re-centres
    // it, and the tray menu's items are disabled (a StatusNotifier host opens the menu
    // itself, so its items must not do what they say).
    void SetQuizShowing(bool showing);
    // Whether the desktop has a notification area now: the host's own answer unless a test
    // gives its own.
    void SetTrayAvailable(std::function<bool()> available)
    {
        trayAvailable_ = std::move(available);
    }
    // A notification area came or went: a window that went to the taskbar for want of one
    // goes to the tray once there is one, and a window in a tray that went comes back to
    // the taskbar.
    void HostChanged();

    void AddTrayIcon();
    void RemoveTrayIcon();
    bool IconShown() const;
    void MinimiseToTray();
    // Hides the catalogue window again, with the one icon.
    void HideWindow();
    void RestoreFromTray();
    // A later copy asked this one to come forward: a window in the tray stays there; a
    // shown or minimised one is brought back, raised and activated.
    void ComeForward();
    // Moves the quiz window to the centre of the screen. It is not hidden on the way: hiding
    // a modal window would end its modal loop while the question is still up.
    void CenterQuizWindow();

    // The icon's two mouse actions.
    void DoubleClick();
    void RightButtonUp();

    // "Восстановить", "Выход" of the tray menu and "Выход" of the main menu.
    void N28Click();
    void N31Click();
    // "Выход": the icon goes, then the catalogue window closes, which ends the program.
    void Exit();

    // The icon, its tip and the snooze menu follow the quiz's state: a variant of the
    // icon for a stopped quiz and for one held back, and the state in words in the tip.
    void ShowQuizState(QuizState state, const QString& words);

    // The tip: the application's title, cut to 63 characters.
    static QString Tip(const QString& title);
    // The tip with the quiz's state on a line of its own: "Опрос " and its words.
    static QString Tip(const QString& title, const QString& words);
    // Whether Qt talks to a StatusNotifier host (then the host reports clicks, never
    // double clicks, and opens the menu itself).
    static bool StatusNotifierHost();

    QSystemTrayIcon* Icon() const { return icon_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Activated(int reason);
    // A click reported by a StatusNotifier host; two within the double-click interval are a
    // double click.
    void HostClick();
    bool Showing() const { return quizShowing_; }
    void LetClicksThroughQuizWindow();
    // Without a notification area the window goes to the taskbar instead.
    void ToTaskbar();
    // The tray menu's items: disabled during a showing, "Отложить" also while stopped.
    void EnableMenu();

    std::function<bool()> trayAvailable_;
    Controls c_;
    QSystemTrayIcon* icon_ = nullptr;
    TrayHostWatch* hostWatch_ = nullptr;
    TForm3* quizWindow_ = nullptr;
    bool statusNotifier_ = false;
    // The window went to the taskbar because there was no tray: it belongs in the tray.
    bool minimisedToTaskbar_ = false;
    bool quizShowing_ = false;
    bool quizStopped_ = true;
    // The first click of a pair a StatusNotifier host reported, while it may become a
    // double click.
    QElapsedTimer firstClick_;
};

} // namespace memoral
