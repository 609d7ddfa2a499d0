#pragma once

#include "core/bank/position.h"
#include "core/history/outcome.h"
#include "core/quiz/answer.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace memoral {

class Catalogue;
class TForm8;

// The quiz window that asks one question. The answer is checked after every change the
// user makes to the answer box; "Показать ответ" (F2) gives up and shows the answer,
// Escape skips the question.
class TForm3 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm3)

public:
    // Asks whether the main quiz timer is on; the answer box takes no input then.
    explicit TForm3(std::function<bool()> quizTimerActive);
    ~TForm3() override;

    // The password dialog of the lock button, created after the quiz window.
    void AttachPasswordDialog(TForm8& dialog) { passwordDialog_ = &dialog; }
    // The time an outcome is stamped with; the system's clock unless a test sets its own.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // Milliseconds of a clock that only goes forward, for the seconds until the answer; the
    // system's monotonic clock unless the quiz (or a test) hands its own.
    void SetSteadyClock(std::function<int64_t()> clock) { steady_ = std::move(clock); }

    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr; // the question box, read-only
    QLabel* RightAnswerLabel = nullptr; // "Правильный ответ:", shown once the answer is
    QPlainTextEdit* RightAnswerBox = nullptr; // the answer revealed, read-only
    QPlainTextEdit* Memo1 = nullptr; // the answer box
    QLabel* KeysHint = nullptr; // the keys, under the answer box
    QToolButton* LockButton = nullptr; // asks the password of an enciphered text
    QLabel* CipherNote = nullptr; // what is still enciphered
    QPushButton* ShowAnswerButton = nullptr; // "Показать ответ (F2)"
    QTimer* Timer1 = nullptr; // closes the window a second after a right answer or the
                              // answer shown

    int32_t CurrentSection = -1;
    int32_t CurrentQuestion = -1;
    Showing showing;

    bool AnsweredRight() const { return showing.AnsweredRight; }

    // Fills the window with the question at a valid position of the catalogue: the section's
    // name as caption, the question in the question box, an empty answer box. A text
    // deciphered earlier in the run is shown and judged deciphered at once.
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
    // "Показать ответ": the give-up's score change, the answer shown with its label; the
    // window then closes on the next key or when the close timer fires.
    void ShowAnswerClick();
    // Escape: the window closes with the score as it is. A showing that already changed the
    // score (its answer given or shown) ends as the close timer ends it, with the save.
    void Skip();
    // The lock: the password dialog asks for the password of the enciphered question and
    // answer, which are then shown and judged deciphered.
    void LockClick();
    // Whether user input to the answer box is discarded: during the close timer's second
    // and while the main quiz timer is on.
    bool AnswerLocked() const;

signals:
    // A showing ended through the close timer, "выход" or a key after the answer was
    // shown: the owner refreshes the question list and saves the catalogue.
    void ShowingEnded();
    // Every showing, however it ended (the close button and Escape too), once, when the
    // window closes: how it came out, with the seconds from its start to the answer.
    void ShowingClosed(const memoral::ShowingOutcome& outcome);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // A minimised quiz window would hold the quiz up for good (the quiz timer is off while
    // a question is up), and window managers offer to minimise it whatever its hints say:
    // it comes back at once, on top and active.
    void BringBack();
    // A read-only box refuses typing, paste, drop, cut, undo and delete alike, and keeps
    // its text colour, so the green answer stays readable.
    void UpdateAnswerLock();
    void SetAnswerColour(const QColor& colour);
    void ShowInQuestionBox(const std::string& text);
    void RevealAnswer(const std::string& text);
    void ClearAnswerBox();
    void EndShowing();
    // The moment the showing came to its outcome, for the seconds until the answer.
    void Answered();
    double SecondsSinceStart() const;
    // The lock, its note and the texts shown follow what is still enciphered.
    void ShowCipherState();
    bool QuestionEnciphered() const;
    bool AnswerEnciphered() const;
    // A key that closes the window once the answer was shown: any but a modifier alone or
    // the repeat of a held key.
    bool ClosesAfterTheAnswer(const QKeyEvent& key) const;
    // The question on show; nothing when the position names no question.
    std::optional<Position> Shown() const;

    std::function<bool()> quizTimerActive_;
    std::function<QDateTime()> clock_;
    Catalogue* catalogue_ = nullptr;
    TForm8* passwordDialog_ = nullptr;
    QColor windowText_;
    // The showing's texts as stored and where it stood, for its outcome.
    ShowingOutcome stored_;
    bool filled_ = false;
    bool closeOnKey_ = false;
    Outcome unanswered_ = Outcome::Closed;
    std::function<int64_t()> steady_;
    int64_t startedMs_ = 0;
    std::optional<double> answeredAfter_;
    // Texts deciphered in this run, by their stored form: kept in memory only, so a question
    // asked again needs no password, and never written anywhere.
    std::map<std::string, std::string> deciphered_;
};

} // namespace memoral
