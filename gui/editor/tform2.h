#pragma once

#include "core/bank/questionbank.h"
#include "core/editing/editorcommit.h"
#include "core/editing/memotext.h"
#include "gui/widgets/quizhold.h"

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace memoral {

class TForm8;
class TMemo;

// The question editor (adding and changing a question), shown modally. Each opening adds or
// changes at most one question; every close leaves it in add mode, empty.
class TForm2 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    // Centred over the catalogue window at its first opening; holds the quiz while text is
    // dragged between its boxes.
    TForm2(QWidget& catalogueWindow, QuizHold holdQuiz);
    ~TForm2() override;

    // The password dialog of the cipher buttons, created after the editor.
    void AttachPasswordDialog(TForm8& dialog) { passwordDialog_ = &dialog; }

    QLabel* Label1 = nullptr; // "Раздел назначения"
    // The section names in catalogue order: item index = section index. A typed name
    // chooses no item.
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label2 = nullptr; // "Вопрос"
    TMemo* QueEd = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "Зашифровать" the question
    QToolButton* SpeedButton3 = nullptr; // "Расшифровать" the question
    QLabel* Label3 = nullptr; // "Ответ"
    QToolButton* SpeedButton5 = nullptr; // "Поменять местами"
    QToolButton* SpeedButton2 = nullptr; // "Зашифровать" the answer
    QToolButton* SpeedButton4 = nullptr; // "Расшифровать" the answer
    TMemo* AnsEd = nullptr;
    // "Добавить и продолжить" (add mode only): files the question and keeps the editor open
    // for the next one in the same section.
    QPushButton* AddAndContinue = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Добавить" / "Изменить"

    // Open for changing an existing question.
    bool EditMode = false;
    // The drag of selected text within and between the two boxes.
    MemoDragState drag;

    // Shows the editor modally for a new question, with a section chosen (-1: none).
    void OpenToAdd(int32_t section);
    // Shows it for changing a question of a section; its texts go into the boxes with their
    // line breaks as CR LF.
    void OpenToEdit(int32_t section, const TTest& question);
    // The end of every commit that passed the check: the drag state reset, the editor closed
    // (or, after "Добавить и продолжить", emptied for the next question).
    void Finish();
    // A box's whole text replaced as one step that Ctrl+Z takes back; an enciphered text is
    // remembered as such, so the commit keeps the blanks it may begin with.
    void ReplaceBoxText(TMemo& box, const std::string& text, bool enciphered);
    // Whether the boxes hold text that a close would lose: typed in add mode, changed in
    // edit mode (or the question's section changed).
    bool HasUnfiledText() const;

    void FormShow();
    void FormClose();
    void BitBtn1Click();
    void AddAndContinueClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

    // A recorded selection is being dragged.
    bool Dragging() const { return dragSource_ != nullptr; }

    void done(int result) override;

signals:
    // A commit that passed the check: the catalogue files the entry and ends with Finish.
    void Committed(const memoral::EditorEntry& entry);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void BuildSectionList();
    // The mouse handlers of a box, shared by both boxes.
    bool QueEdMouseDown(TMemo& box, const QMouseEvent& event);
    void QueEdMouseMove(TMemo& box, const QMouseEvent& event);
    void QueEdMouseUp(TMemo& box, const QMouseEvent& event);
    void QueEdDragOver(QPointF global);
    void QueEdDragDrop(TMemo& target, TMemo& source, QPoint at);
    void QueEdEndDrag();
    // The box under a point of the screen; nullptr for none.
    TMemo* BoxAt(QPointF global) const;
    void SetBoxColours(const QColor& colour);
    // A typed name, not an item of the list, is what the field holds now.
    void SectionTyped();
    // Opens the password dialog for a box unless the box is empty.
    void AskPassword(const TMemo& box, int tag, bool decipher);
    // The commit as the boxes stand; Ctrl+Enter, the buttons.
    void Commit(bool keepOpen);
    EditorEntry CurrentEntry() const;
    // Starts an opening afresh: nothing known enciphered, nothing to undo across the boxes,
    // the entry a close would lose measured from here.
    void Opened(std::optional<TTest> question);
    // Ctrl+Z and its redo in a box: a change made to both boxes at once (a drop from one into
    // the other, the swap) is taken back, or made again, in both.
    bool UndoInBoth(TMemo& box);
    bool RedoInBoth(TMemo& box);
    // Each box's count of undo steps.
    struct BothBoxes
    {
        int Question = 0;
        int Answer = 0;
        friend bool operator==(const BothBoxes&, const BothBoxes&) = default;
    };
    BothBoxes UndoSteps() const;
    void ChangedBoth(BothBoxes before);
    void StartDrag(TMemo& box);

    // Centred over the catalogue window once ("the main window's Tag"); later it keeps the
    // place it was closed at.
    bool centred_ = false;
    QWidget& catalogueWindow_;
    QuizHold holdQuiz_;
    TForm8* passwordDialog_ = nullptr;
    TMemo* dragSource_ = nullptr;
    TMemo* pressed_ = nullptr; // the box a held press (a drag's beginning) was made on
    std::shared_ptr<void> tickHold_;
    // The commit of "Добавить и продолжить" under way.
    bool keepOpen_ = false;
    // Texts known to be enciphered: enciphered in this editor, or opened enciphered.
    std::set<std::string> enciphered_;
    // The question opened for a change, as stored, and its section.
    std::optional<TTest> opened_;
    int32_t openedSection_ = -1;
    // The entry as the opening (or the last "Добавить и продолжить") left the boxes.
    EditorEntry untouched_;
    // The changes made to both boxes at once, by the boxes' undo steps before and after
    // each: those Ctrl+Z can still take back, and those it took back.
    struct BothChange
    {
        BothBoxes Before;
        BothBoxes After;
    };
    std::vector<BothChange> undoneInBoth_;
    std::vector<BothChange> doneInBoth_;
};

} // namespace memoral
