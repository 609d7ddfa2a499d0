#pragma once

#include "core/quiz/quiet.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

namespace memoral {

class TForm3;

// The tray icon and its menu, and the two states of the catalogue window: shown, or hidden
// to the notification area. Qt's activation reasons become the two mouse actions on the icon
// that do something: a double click and a right-button release.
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
    // Whether the quiz window asks a question now; then every tray action only re-centres it.
    void SetQuizShowing(bool showing) { quizShowing_ = showing; }
    // Whether the desktop has a notification area: Qt's answer unless a test gives its own.
    void SetTrayAvailable(std::function<bool()> available)
    {
        trayAvailable_ = std::move(available);
    }

    void AddTrayIcon();
    void RemoveTrayIcon();
    bool IconShown() const;
    void MinimiseToTray();
    // Hides the catalogue window without adding an icon (it is there already).
    void HideWindow();
    void RestoreFromTray();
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
    // Some tray hosts (those that speak the StatusNotifier protocol) never report a double
    // click; there a single click stands for it.
    static bool SingleClickActivates();

    QSystemTrayIcon* Icon() const { return icon_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Activated(int reason);
    bool Showing() const { return quizShowing_; }
    void LetClicksThroughQuizWindow();

    std::function<bool()> trayAvailable_;
    Controls c_;
    QSystemTrayIcon* icon_ = nullptr;
    TForm3* quizWindow_ = nullptr;
    bool singleClickActivates_ = false;
    bool minimisedToTaskbar_ = false;
    bool quizShowing_ = false;
};

} // namespace memoral
