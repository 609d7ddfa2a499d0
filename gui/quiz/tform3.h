#pragma once

#include "core/bank/position.h"
#include "core/quiz/answer.h"

#include <QColor>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QGroupBox;
class QPlainTextEdit;
class QTimer;

namespace memoral {

class Catalogue;

// The quiz window that asks one question. The answer is checked after every change the
// user makes to the answer box; there is no button to press.
class TForm3 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    // Asks whether the main quiz timer is on; the answer box takes no input then.
    explicit TForm3(std::function<bool()> quizTimerActive);

    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr; // the question box, read-only
    QPlainTextEdit* Memo1 = nullptr; // the answer box
    QTimer* Timer1 = nullptr; // closes the window a second after a right answer

    int32_t CurrentSection = -1;
    int32_t CurrentQuestion = -1;
    Showing showing;

    bool AnsweredRight() const { return showing.AnsweredRight; }

    // Fills the window with the question at a valid position of the catalogue: the section's
    // name as caption, the question in the question box, an empty answer box.
    void Fill(Catalogue& catalogue, Position at);
    // Shows the window modally; the window that was active before is active again after.
    void ShowQuestion();
    // Moves the window to the middle of the screen. It stays shown: hiding a modal dialog
    // would end its modal loop while the question is still being asked.
    void CenterOnScreen();

    void FormShow();
    void RichEdit1Enter();
    void Memo1Change();
    void Timer1Timer();
    // Whether user input to the answer box is discarded: during the close timer's second
    // and while the main quiz timer is on.
    bool AnswerLocked() const;

signals:
    // A showing ended through the close timer or "выход": the owner refreshes the question
    // list and saves the catalogue.
    void ShowingEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A minimised quiz window would hold the quiz up for good (the quiz timer is off while
    // a question is up), and window managers offer to minimise it whatever its hints say:
    // it comes back at once, on top and active.
    void BringBack();
    // A read-only box refuses typing, paste, drop, cut, undo and delete alike, and keeps
    // its text colour, so the green answer stays readable.
    void UpdateAnswerLock();
    void SetAnswerColour(const QColor& colour);
    void ShowInQuestionBox(const std::string& text);
    void ClearAnswerBox();
    void EndShowing();
    // The question on show; nothing when the position names no question.
    std::optional<Position> Shown() const;

    std::function<bool()> quizTimerActive_;
    Catalogue* catalogue_ = nullptr;
    QColor windowText_;
};

} // namespace memoral
