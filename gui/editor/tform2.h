#pragma once

#include "core/bank/questionbank.h"
#include "core/editing/editorcommit.h"
#include "core/editing/memotext.h"
#include "gui/widgets/quizhold.h"

#include <QDialog>
#include <cstdint>
#include <memory>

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
    // The end of every commit that passed the check: the drag state reset, the editor closed.
    void Finish();

    void FormShow();
    void FormClose();
    void BitBtn1Click();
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

    // Centred over the catalogue window once ("the main window's Tag"); later it keeps the
    // place it was closed at.
    bool centred_ = false;
    QWidget& catalogueWindow_;
    QuizHold holdQuiz_;
    TForm8* passwordDialog_ = nullptr;
    TMemo* dragSource_ = nullptr;
    std::shared_ptr<void> tickHold_;
};

} // namespace memoral
