#include "gui/editor/tform2.h"

#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform8.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/look.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace memoral {

namespace {

QLabel* BoldLabel(QWidget* parent, const char* name, const QString& caption, QPoint at)
{
    auto* label = Named(new QLabel(caption, parent), name);
    label->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    // The size is taken after the font is set, since the bold caption is wider than one in the
    // window's own font.
    label->adjustSize();
    label->move(at);
    return label;
}

// A flat picture button that shows its hint; Tab reaches it and Space presses it.
QToolButton* SpeedButton(
    QWidget* parent, const char* name, Glyph glyph, const QString& hint, QPoint at)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setIcon(ButtonGlyph(glyph));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setAccessibleName(hint); // a picture button has no text
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(at.x(), at.y(), 23, 22);
    return button;
}

// The type is tested before the cast, because an event filter sees events of many kinds and only
// key events are a QKeyEvent. Return and the keypad's Enter count alike.
bool IsEnter(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Ctrl+Enter files the question; with Shift too, as "Добавить и продолжить".
bool IsCommitKey(const QEvent& event)
{
    return IsEnter(event)
        && (static_cast<const QKeyEvent&>(event).modifiers() & Qt::ControlModifier);
}

bool KeepsOpen(const QEvent& event)
{
    return static_cast<const QKeyEvent&>(event).modifiers() & Qt::ShiftModifier;
}

QPushButton* CommitButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = Named(new QPushButton(ButtonGlyph(Glyph::Accept), caption, parent), name);
    button->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    button->setIconSize(QSize(16, 16));
    button->setLayoutDirection(Qt::RightToLeft); // the picture right of the caption
    // Enter is no default button's: only Ctrl+Enter commits.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm2::TForm2(QWidget& catalogueWindow, QuizHold holdQuiz)
    : QDialog(nullptr)
    , catalogueWindow_(catalogueWindow)
    , holdQuiz_(std::move(holdQuiz))
{
    SetUpWindow(*this, "TForm2", QStringLiteral("Добавление вопроса"), QSize(419, 304), true,
        palette().color(QPalette::Light));
    setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    BuildControls();
    ConnectControls();
}

TForm2::~TForm2() = default;

void TForm2::BuildControls()
{
    // Created in the order the keyboard's Tab goes through them.
    Label1 = BoldLabel(this, "Label1", QStringLiteral("Раздел назначения"), { 16, 15 });
    BuildSectionList();
    Label1->setBuddy(ComboBox1);

    Label2 = BoldLabel(this, "Label2", QStringLiteral("Вопрос"), { 16, 66 });
    QueEd = Named(new TMemo(this), "QueEd");
    QueEd->setGeometry(16, 85, 385, 65);
    QueEd->setAccessibleName(Label2->text());
    Label2->setBuddy(QueEd);
    SpeedButton1 = SpeedButton(
        this, "SpeedButton1", Glyph::Encipher, QStringLiteral("Зашифровать"), { 356, 64 });
    SpeedButton3 = SpeedButton(
        this, "SpeedButton3", Glyph::Decipher, QStringLiteral("Расшифровать"), { 378, 64 });

    Label3 = BoldLabel(this, "Label3", QStringLiteral("Ответ"), { 16, 162 });
    SpeedButton5 = SpeedButton(
        this, "SpeedButton5", Glyph::Swap, QStringLiteral("Поменять местами"), { 187, 155 });
    SpeedButton2 = SpeedButton(
        this, "SpeedButton2", Glyph::Encipher, QStringLiteral("Зашифровать"), { 356, 160 });
    SpeedButton4 = SpeedButton(
        this, "SpeedButton4", Glyph::Decipher, QStringLiteral("Расшифровать"), { 378, 160 });
    AnsEd = Named(new TMemo(this), "AnsEd");
    AnsEd->setGeometry(16, 181, 385, 65);
    AnsEd->setAccessibleName(Label3->text());
    Label3->setBuddy(AnsEd);
    for (TMemo* box : { QueEd, AnsEd })
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    AddAndContinue = CommitButton(this, "AddAndContinue", QStringLiteral("Добавить и продолжить"));
    AddAndContinue->setGeometry(16, 258, 256, 35);
    AddAndContinue->setToolTip(QStringLiteral("Ctrl+Shift+Enter"));
    BitBtn1 = CommitButton(this, "BitBtn1", QStringLiteral("Добавить"));
    BitBtn1->setGeometry(280, 258, 121, 35);
    BitBtn1->setToolTip(QStringLiteral("Ctrl+Enter"));

    // Tab goes from the question to the answer and on to the commit; the picture buttons
    // come after, in their rows.
    QWidget* order[] = { ComboBox1, QueEd, AnsEd, AddAndContinue, BitBtn1, SpeedButton1,
        SpeedButton3, SpeedButton5, SpeedButton2, SpeedButton4 };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm2::BuildSectionList()
{
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    // A combo box has a line edit only once it is editable, so this must follow setEditable.
    QLineEdit& field = *ComboBox1->lineEdit();
    LiftLengthLimit(field); // a typed name becomes a section's name
    ShowAsStored(field);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // A typed name stays typed: it is neither completed to a name of the list nor turned
    // into the item of that name by Enter or by leaving the field.
    ComboBox1->setCompleter(nullptr);
    disconnect(&field, &QLineEdit::returnPressed, ComboBox1, nullptr);
    disconnect(&field, &QLineEdit::editingFinished, ComboBox1, nullptr);
    // eventFilter then sees Enter before the field does and swallows it.
    field.installEventFilter(this);
    ComboBox1->setGeometry(16, 34, 385, 24);
    ComboBox1->addItem(QStringLiteral("Все"));
}

void TForm2::ConnectControls()
{
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { SectionTyped(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(AddAndContinue, &QPushButton::clicked, this, [this] { AddAndContinueClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    for (TMemo* box : { QueEd, AnsEd }) {
        box->OnMouseDown = [this, box](QMouseEvent& event) { return QueEdMouseDown(*box, event); };
        box->OnMouseMove = [this, box](QMouseEvent& event) { QueEdMouseMove(*box, event); };
        box->OnMouseUp = [this, box](QMouseEvent& event) { QueEdMouseUp(*box, event); };
        box->OnUndo = [this, box] { return UndoInBoth(*box); };
        box->OnRedo = [this, box] { return RedoInBoth(*box); };
        box->installEventFilter(this);
    }
}

// Drops the chosen item as soon as its name is edited, so that the index cannot claim an old
// section for a new name. With "Реки" chosen and "2" typed behind it, the index becomes -1 while
// the field keeps "Реки2".
void TForm2::SectionTyped()
{
    if (ComboBox1->currentIndex() == -1)
        return;
    // Qt keeps the item chosen under a typed text, and choosing none empties the field.
    QLineEdit& field = *ComboBox1->lineEdit();
    // Text and caret are saved first, because the change to index -1 clears the field.
    const QString typed = field.text();
    const int caret = field.cursorPosition();
    {
        // Listeners of the combo box hear nothing of this change; the blocker ends with the
        // braces, before the text is put back.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
    }
    field.setText(typed);
    // setText moves the caret to the end, so an edit in the middle of a name needs its place
    // restored last.
    field.setCursorPosition(caret);
}

void TForm2::OpenToAdd(int32_t section)
{
    ComboBox1->setCurrentIndex(section < ComboBox1->count() ? section : -1);
    AddAndContinue->show();
    Opened(std::nullopt);
    Dialogs().ShowModal(*this);
}

void TForm2::OpenToEdit(int32_t section, const TTest& question)
{
    setWindowTitle(QStringLiteral("Редактирование вопроса"));
    BitBtn1->setText(QStringLiteral("Изменить"));
    AddAndContinue->hide();
    ComboBox1->setCurrentIndex(section < ComboBox1->count() ? section : -1);
    // The boxes show every line break as a line; an unchanged text is given back as stored.
    QueEd->SetText(ExpandLineBreaks(question.Que));
    AnsEd->SetText(ExpandLineBreaks(question.Ans));
    EditMode = true;
    openedSection_ = section;
    Opened(question);
    Dialogs().ShowModal(*this);
}

void TForm2::Opened(std::optional<TTest> question)
{
    opened_ = std::move(question);
    enciphered_.clear();
    undoneInBoth_.clear();
    doneInBoth_.clear();
    if (opened_) {
        // Opened enciphered: kept whole, wherever the swap takes it, until it is changed.
        for (const std::string* text : { &opened_->Que, &opened_->Ans }) {
            if (IsEnciphered(*text))
                enciphered_.insert(ExpandLineBreaks(*text));
        }
    }
    untouched_ = CurrentEntry();
}

void TForm2::FormShow()
{
    QueEd->setFocus(Qt::ActiveWindowFocusReason);
    if (!centred_) {
        CentreOver(*this, catalogueWindow_);
        centred_ = true;
    }
}

void TForm2::FormClose()
{
    ComboBox1->setCurrentIndex(-1);
    QueEd->SetText({});
    AnsEd->SetText({});
    opened_.reset();
    openedSection_ = -1;
    enciphered_.clear();
    undoneInBoth_.clear();
    doneInBoth_.clear();
    keepOpen_ = false;
    if (BitBtn1->text() != QStringLiteral("Добавить")) {
        setWindowTitle(QStringLiteral("Добавление вопроса"));
        BitBtn1->setText(QStringLiteral("Добавить"));
        EditMode = false;
    }
}

// A drag still running is ended before the boxes are emptied, or the drag cursor, the hint colour
// and the hold on the quiz would outlive the window.
void TForm2::done(int result)
{
    if (Dragging())
        QueEdEndDrag();
    FormClose();
    QDialog::done(result);
}

void TForm2::Finish()
{
    drag.Reset();
    if (!keepOpen_) {
        done(QDialog::Accepted);
        return;
    }
    // The next question goes into the same section: the section stays chosen (a new one
    // was chosen by the commit), the boxes are emptied and the question box has the keys.
    keepOpen_ = false;
    QueEd->SetText({});
    AnsEd->SetText({});
    Opened(std::nullopt);
    QueEd->setFocus(Qt::OtherFocusReason);
}

EditorEntry TForm2::CurrentEntry() const
{
    const std::string que = QueEd->Text();
    const std::string ans = AnsEd->Text();
    const auto box = [this](const std::string& text, const std::string* opened) {
        return BoxEntry { text, enciphered_.count(text) > 0,
            opened ? std::optional<std::string_view>(*opened) : std::nullopt };
    };
    return EntryFromBoxes(ComboBox1->currentIndex(), ToCp1251(ComboBox1->currentText()),
        box(que, opened_ ? &opened_->Que : nullptr), box(ans, opened_ ? &opened_->Ans : nullptr));
}

bool TForm2::HasUnfiledText() const
{
    const EditorEntry now = CurrentEntry();
    if (now.Que != untouched_.Que || now.Ans != untouched_.Ans)
        return true;
    // A question moved to another section is a change too; in add mode the section alone
    // holds nothing to lose.
    return EditMode && (now.Chosen != untouched_.Chosen || now.Name != untouched_.Name);
}

void TForm2::Commit(bool keepOpen)
{
    const EditorEntry entry = CurrentEntry();
    if (!EntryComplete(entry)) {
        Dialogs().MessageBox(QString::fromUtf8(IncompleteEntryMessage(entry)), QString(),
            QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    keepOpen_ = keepOpen && !EditMode;
    if (isSignalConnected(QMetaMethod::fromSignal(&TForm2::Committed)))
        emit Committed(entry);
    else
        Finish();
    keepOpen_ = false;
}

void TForm2::BitBtn1Click()
{
    Commit(false);
}

void TForm2::AddAndContinueClick()
{
    Commit(true);
}

void TForm2::ReplaceBoxText(TMemo& box, const std::string& text, bool enciphered)
{
    if (enciphered)
        enciphered_.insert(text);
    box.ReplaceText(text);
}

void TForm2::AskPassword(const TMemo& box, int tag, bool decipher)
{
    const std::string text = box.Text();
    if (text.empty() || (decipher && !IsEnciphered(text)) || !passwordDialog_)
        return;
    if (decipher)
        passwordDialog_->OpenToEnter(tag);
    else
        passwordDialog_->OpenToSet(tag);
}

void TForm2::SpeedButton1Click()
{
    AskPassword(*QueEd, TForm8::EncipherQuestion, false);
}

void TForm2::SpeedButton2Click()
{
    AskPassword(*AnsEd, TForm8::EncipherAnswer, false);
}

void TForm2::SpeedButton3Click()
{
    AskPassword(*QueEd, TForm8::DecipherQuestion, true);
}

void TForm2::SpeedButton4Click()
{
    AskPassword(*AnsEd, TForm8::DecipherAnswer, true);
}

void TForm2::SpeedButton5Click()
{
    const std::string question = QueEd->Text();
    const std::string answer = AnsEd->Text();
    const BothBoxes before = UndoSteps();
    QueEd->ReplaceText(answer);
    AnsEd->ReplaceText(question);
    ChangedBoth(before);
}

TForm2::BothBoxes TForm2::UndoSteps() const
{
    return { QueEd->document()->availableUndoSteps(), AnsEd->document()->availableUndoSteps() };
}

void TForm2::ChangedBoth(BothBoxes before)
{
    undoneInBoth_.push_back({ before, UndoSteps() });
    doneInBoth_.clear();
}

bool TForm2::UndoInBoth(TMemo& box)
{
    Q_UNUSED(box);
    if (undoneInBoth_.empty())
        return false;
    // Only while that change is the last one of both boxes: a step typed since in either
    // box is taken back first, in its own box.
    const BothChange last = undoneInBoth_.back();
    if (UndoSteps() != last.After)
        return false;
    undoneInBoth_.pop_back();
    QueEd->undo();
    AnsEd->undo();
    doneInBoth_.push_back(last);
    return true;
}

bool TForm2::RedoInBoth(TMemo& box)
{
    Q_UNUSED(box);
    if (doneInBoth_.empty())
        return false;
    const BothChange next = doneInBoth_.back();
    if (UndoSteps() != next.Before || !QueEd->document()->isRedoAvailable()
        || !AnsEd->document()->isRedoAvailable())
        return false;
    doneInBoth_.pop_back();
    QueEd->redo();
    AnsEd->redo();
    undoneInBoth_.push_back(next);
    return true;
}

bool TForm2::QueEdMouseDown(TMemo& box, const QMouseEvent& event)
{
    if (Dragging()) {
        // Another button gives the drag up; the box sees no press meanwhile.
        if (event.button() != Qt::LeftButton)
            QueEdEndDrag();
        return true;
    }
    if (event.button() != Qt::LeftButton || (event.modifiers() & Qt::ShiftModifier))
        return false;
    // A press on the selection is held: a drag once the pointer moves on, a click if not.
    const QPoint at = event.position().toPoint();
    if (!drag.LeftButtonDown(box.SelStart(), box.SelLength(), box.InSelection(at), at.x(), at.y()))
        return false;
    pressed_ = &box;
    return true;
}

void TForm2::StartDrag(TMemo& box)
{
    dragSource_ = &box;
    box.SetSelection(drag.DragStart, drag.DragLength);
    SetBoxColours(QApplication::palette().color(QPalette::ToolTipBase));
    // A question popping up now would take the pointer away from the drag.
    if (holdQuiz_)
        tickHold_ = holdQuiz_();
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
}

void TForm2::QueEdMouseMove(TMemo& box, const QMouseEvent& event)
{
    if (Dragging()) {
        QueEdDragOver(event.globalPosition());
        return;
    }
    const QPoint at = event.position().toPoint();
    if (pressed_ == &box && (event.buttons() & Qt::LeftButton)
        && drag.MouseMove(at.x(), at.y(), QApplication::startDragDistance())) {
        StartDrag(box);
        QueEdDragOver(event.globalPosition());
    }
}

void TForm2::QueEdMouseUp(TMemo& box, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    if (!Dragging()) {
        // A press on the selection let go where it was made: the caret goes there.
        if (pressed_ == &box && drag.LeftButtonUp())
            box.setTextCursor(box.cursorForPosition(QPoint(drag.PressX, drag.PressY)));
        pressed_ = nullptr;
        return;
    }
    if (TMemo* target = BoxAt(event.globalPosition()))
        QueEdDragDrop(
            *target, box, target->viewport()->mapFromGlobal(event.globalPosition()).toPoint());
    QueEdEndDrag();
}

void TForm2::QueEdDragOver(QPointF global)
{
    // Either box takes the text dragged from a multi-line box.
    QApplication::changeOverrideCursor(BoxAt(global) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TForm2::QueEdDragDrop(TMemo& target, TMemo& source, QPoint at)
{
    const int32_t p = target.CharFromPos(at);
    MemoSelection selected;
    // Each box changes as one step Ctrl+Z takes back; a move between the boxes in both.
    if (&target == &source) {
        MemoDrop drop = DropIntoSameMemo(target.Text(), drag.DragStart, drag.DragLength, p);
        if (drop.Text != target.Text())
            target.ReplaceText(drop.Text);
        selected = drop.Selection;
    } else {
        MemoMove move
            = DropIntoOtherMemo(source.Text(), target.Text(), drag.DragStart, drag.DragLength, p);
        if (move.Target != target.Text()) {
            const BothBoxes before = UndoSteps();
            source.ReplaceText(move.Source);
            target.ReplaceText(move.Target);
            ChangedBoth(before);
        }
        selected = move.Selection;
    }
    target.setFocus(Qt::MouseFocusReason);
    target.SetSelection(selected.Start, selected.Length);
}

void TForm2::QueEdEndDrag()
{
    drag.DragEnded();
    SetBoxColours(QApplication::palette().color(QPalette::Base));
    dragSource_ = nullptr;
    pressed_ = nullptr;
    QApplication::restoreOverrideCursor();
    // A tick that waited runs now.
    tickHold_.reset();
}

// Only the viewport counts, so a point over the scroll bar or the frame is no place to drop.
TMemo* TForm2::BoxAt(QPointF global) const
{
    for (TMemo* box : { QueEd, AnsEd }) {
        const QWidget* area = box->viewport();
        if (box->isVisible() && area->rect().contains(area->mapFromGlobal(global).toPoint()))
            return box;
    }
    return nullptr;
}

void TForm2::SetBoxColours(const QColor& colour)
{
    for (TMemo* box : { QueEd, AnsEd }) {
        QPalette look = box->palette();
        look.setColor(QPalette::Base, colour);
        box->setPalette(look);
    }
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // The close button loses what was typed and not filed: it asks first. (The program's own
    // closes, after a commit or at the end of the run, ask nothing.)
    if (event->spontaneous() && HasUnfiledText()
        && Dialogs().MessageBox(QStringLiteral("Закрыть без сохранения?"), QString(),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    if (IsCommitKey(*event)) {
        event->accept();
        Commit(KeepsOpen(*event));
        return;
    }
    // Only the close button closes the editor, and Enter alone commits nothing; Escape gives
    // up a drag.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        if (event->key() == Qt::Key_Escape && Dragging())
            QueEdEndDrag();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+Enter files from the boxes and the section field alike; a box would make a line
    // of it.
    const bool input = watched == ComboBox1->lineEdit() || watched == QueEd || watched == AnsEd;
    if (input && IsCommitKey(*event)) {
        Commit(KeepsOpen(*event));
        return true;
    }
    // Enter in the section field chooses nothing and commits nothing.
    if (watched == ComboBox1->lineEdit() && IsEnter(*event))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace memoral
