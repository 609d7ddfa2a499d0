#include "gui/editor/tform2.h"

#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform8.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/look.h"

#include <QApplication>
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
    label->adjustSize();
    label->move(at);
    return label;
}

// A flat picture button that shows its hint and takes no focus.
QToolButton* SpeedButton(
    QWidget* parent, const char* name, Glyph glyph, const QString& hint, QPoint at)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setIcon(ButtonGlyph(glyph));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setAccessibleName(hint); // a picture button has no text
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(at.x(), at.y(), 23, 22);
    return button;
}

bool IsEnter(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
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

    BitBtn1 = Named(
        new QPushButton(ButtonGlyph(Glyph::Accept), QStringLiteral("Добавить"), this), "BitBtn1");
    BitBtn1->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    BitBtn1->setIconSize(QSize(16, 16));
    BitBtn1->setLayoutDirection(Qt::RightToLeft); // the picture right of the caption
    BitBtn1->setGeometry(280, 258, 121, 35);
    // No key commits: Enter is no default button's.
    BitBtn1->setAutoDefault(false);
}

void TForm2::BuildSectionList()
{
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    QLineEdit& field = *ComboBox1->lineEdit();
    LiftLengthLimit(field); // a typed name becomes a section's name
    ShowAsStored(field);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // A typed name stays typed: it is neither completed to a name of the list nor turned
    // into the item of that name by Enter or by leaving the field.
    ComboBox1->setCompleter(nullptr);
    disconnect(&field, &QLineEdit::returnPressed, ComboBox1, nullptr);
    disconnect(&field, &QLineEdit::editingFinished, ComboBox1, nullptr);
    field.installEventFilter(this);
    ComboBox1->setGeometry(16, 34, 385, 24);
    ComboBox1->addItem(QStringLiteral("Все"));
}

void TForm2::ConnectControls()
{
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { SectionTyped(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    for (TMemo* box : { QueEd, AnsEd }) {
        box->OnMouseDown = [this, box](QMouseEvent& event) { return QueEdMouseDown(*box, event); };
        box->OnMouseMove = [this, box](QMouseEvent& event) { QueEdMouseMove(*box, event); };
        box->OnMouseUp = [this, box](QMouseEvent& event) { QueEdMouseUp(*box, event); };
    }
}

void TForm2::SectionTyped()
{
    if (ComboBox1->currentIndex() == -1)
        return;
    // Qt keeps the item chosen under a typed text, and choosing none empties the field.
    QLineEdit& field = *ComboBox1->lineEdit();
    const QString typed = field.text();
    const int caret = field.cursorPosition();
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
    }
    field.setText(typed);
    field.setCursorPosition(caret);
}

void TForm2::OpenToAdd(int32_t section)
{
    ComboBox1->setCurrentIndex(section < ComboBox1->count() ? section : -1);
    Dialogs().ShowModal(*this);
}

void TForm2::OpenToEdit(int32_t section, const TTest& question)
{
    setWindowTitle(QStringLiteral("Редактирование вопроса"));
    BitBtn1->setText(QStringLiteral("Изменить"));
    ComboBox1->setCurrentIndex(section < ComboBox1->count() ? section : -1);
    QueEd->SetText(ExpandLineBreaks(question.Que));
    AnsEd->SetText(ExpandLineBreaks(question.Ans));
    EditMode = true;
    Dialogs().ShowModal(*this);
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
    if (BitBtn1->text() != QStringLiteral("Добавить")) {
        setWindowTitle(QStringLiteral("Добавление вопроса"));
        BitBtn1->setText(QStringLiteral("Добавить"));
        EditMode = false;
    }
}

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
    done(QDialog::Accepted);
}

void TForm2::BitBtn1Click()
{
    const EditorEntry entry = EntryFromBoxes(ComboBox1->currentIndex(),
        ToCp1251(ComboBox1->currentText()), QueEd->Text(), AnsEd->Text());
    if (!EntryComplete(entry)) {
        Dialogs().MessageBox(QStringLiteral("Введены не все данные!"), QString(),
            QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&TForm2::Committed)))
        emit Committed(entry);
    else
        Finish();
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
    QueEd->SetText(AnsEd->Text());
    AnsEd->SetText(question);
}

bool TForm2::QueEdMouseDown(TMemo& box, const QMouseEvent& event)
{
    if (Dragging()) {
        // Another button gives the drag up; the box sees no press meanwhile.
        if (event.button() != Qt::LeftButton)
            QueEdEndDrag();
        return true;
    }
    if (event.button() != Qt::LeftButton || !drag.LeftButtonDown())
        return false;
    // The recorded selection is picked up at once, without a movement threshold.
    dragSource_ = &box;
    box.SetSelection(drag.DragStart, drag.DragLength);
    SetBoxColours(QApplication::palette().color(QPalette::ToolTipBase));
    // A question popping up now would take the pointer away from the drag.
    if (holdQuiz_)
        tickHold_ = holdQuiz_();
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    return true;
}

void TForm2::QueEdMouseMove(TMemo& box, const QMouseEvent& event)
{
    if (Dragging()) {
        QueEdDragOver(event.globalPosition());
        return;
    }
    drag.MouseMove(box.SelStart(), box.SelLength());
}

void TForm2::QueEdMouseUp(TMemo& box, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton)
        return;
    if (!Dragging()) {
        drag.LeftButtonUp();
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
    if (&target == &source) {
        MemoDrop drop = DropIntoSameMemo(target.Text(), drag.DragStart, drag.DragLength, p);
        target.SetText(drop.Text);
        selected = drop.Selection;
    } else {
        MemoMove move
            = DropIntoOtherMemo(source.Text(), target.Text(), drag.DragStart, drag.DragLength, p);
        source.SetText(move.Source);
        target.SetText(move.Target);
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
    QApplication::restoreOverrideCursor();
    // A tick that waited runs now.
    tickHold_.reset();
}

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

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // Only the close button closes the editor, and no key commits; Escape gives up a drag.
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
    // Enter in the section field chooses nothing and commits nothing.
    if (watched == ComboBox1->lineEdit() && IsEnter(*event))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace memoral
