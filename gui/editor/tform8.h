#pragma once

#include "gui/widgets/quizhold.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace memoral {

class TForm2;
class TForm6;

// The password dialog: enciphers the editor's question or answer box under a password typed
// twice, or deciphers that box or, for reading, the viewer's question or answer under a
// password typed once. Shown modally; the password is used once and forgotten.
class TForm8 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm8)

public:
    // Works on the editor's question and answer boxes and on the viewer's texts; holds the
    // quiz while it is up.
    TForm8(TForm2& editor, TForm6& viewer, QuizHold holdQuiz);

    QLabel* Label1 = nullptr; // "Пароль"
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr; // "Повторите"
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Принять" of the set-password mode
    QPushButton* BitBtn2 = nullptr; // "Принять" of the enter-password mode

    // The mode and the target: set a password for the editor's question or answer box, or
    // enter one for the editor's question (the viewer's requests too) or answer box.
    static constexpr int EncipherQuestion = 0;
    static constexpr int EncipherAnswer = 1;
    static constexpr int DecipherQuestion = 2;
    static constexpr int DecipherAnswer = 3;
    int Tag = EncipherQuestion;

    // The callers' openings: the mode's controls and height, then the dialog modally. While
    // it is up the quiz's tick waits, so no question pops up into a password being typed.
    // A text too short to encipher is refused with a message before anything is asked.
    void OpenToSet(int tag);
    void OpenToEnter(int tag);
    // The enter-password mode for another window (the quiz window): the texts deciphered
    // under the password given, in their order; nothing when the dialog was closed without
    // one or a text failed its check. The password is forgotten at once.
    std::optional<std::vector<std::string>> DecipherFor(
        QWidget& caller, const std::vector<std::string>& texts);

    void FormShow();
    void Edit1Change();
    void Edit2Change();
    // Enter in a field; other keys are typed.
    void Edit1KeyPress();
    void Edit2KeyPress();
    void BitBtn1Click();
    void BitBtn2Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window that asks: the quiz window for its request, the viewer while its request
    // is pending, otherwise the editor.
    QWidget& Caller() const;
    void SetMode(bool settingPassword);
    void ShowHeld();
    // A refusal that keeps the dialog open for another try: the message, the field emptied.
    void Refuse(const char* message);

    TForm2& editor_;
    TForm6& viewer_;
    QuizHold holdQuiz_;
    // Another window's request while it is asked: its caller, texts and their plain texts.
    struct Request
    {
        QWidget* Caller = nullptr;
        std::vector<std::string> Texts;
        std::optional<std::vector<std::string>> Plain;
    };
    Request* request_ = nullptr;
};

} // namespace memoral
