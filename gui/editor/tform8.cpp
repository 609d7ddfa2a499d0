#include "gui/editor/tform8.h"

#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/editor/memo.h"
#include "gui/editor/tform2.h"
#include "gui/editor/tform6.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>

namespace memoral {

namespace {

// The client height of each mode: outer heights of 191 and 143 less the 28 pixels of the
// frame.
constexpr int SetPasswordHeight = 163;
constexpr int EnterPasswordHeight = 115;
constexpr int Width = 161;

// A password field shows each character as "?" at once.
class PasswordEcho final : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '?';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QLabel* BoldLabel(QWidget* parent, const char* name, const QString& caption, QPoint at)
{
    auto* label = Named(new QLabel(caption, parent), name);
    label->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    label->adjustSize();
    label->move(at);
    return label;
}

QLineEdit* PasswordField(QWidget* parent, const char* name, QStyle* echo, int top)
{
    auto* field = Named(new QLineEdit(parent), name);
    field->setFont(DesignFont(QStringLiteral("Tahoma"), 13));
    field->setStyle(echo);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(10);
    RefuseUnstorable(*field);
    field->setGeometry(19, top, 121, 24);
    return field;
}

QPushButton* AcceptButton(QWidget* parent, const char* name, int top)
{
    auto* button = Named(
        new QPushButton(ButtonGlyph(Glyph::Accept), QStringLiteral("Принять"), parent), name);
    button->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    button->setIconSize(QSize(16, 16));
    button->setLayoutDirection(Qt::RightToLeft); // the picture right of the caption
    button->setGeometry(25, top, 110, 33);
    // Enter belongs to the fields' own rules, never to a default button.
    button->setAutoDefault(false);
    return button;
}

// Overwrites a password's bytes before its memory goes back.
void Forget(std::string& password)
{
    volatile char* bytes = password.data();
    for (std::size_t i = 0; i < password.size(); ++i)
        bytes[i] = 0;
    password.clear();
}

bool IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

TForm8::TForm8(TForm2& editor, TForm6& viewer, QuizHold holdQuiz)
    : QDialog(nullptr)
    , editor_(editor)
    , viewer_(viewer)
    , holdQuiz_(std::move(holdQuiz))
{
    // An empty caption: Qt would put the program's name in place of an empty one.
    SetUpWindow(*this, "TForm8", QStringLiteral(" "), QSize(Width, SetPasswordHeight), true,
        palette().color(QPalette::Light));
    setFont(DesignFont(QStringLiteral("Tahoma"), 11));
    // No control has a hint of its own, so this one shows wherever the pointer rests.
    setToolTip(QStringLiteral("Длина пароля должна быть не меньше 6 и не больше 10 символов"));

    auto* echo = new PasswordEcho;
    echo->setParent(this);
    Label1 = BoldLabel(this, "Label1", QStringLiteral("Пароль"), { 19, 8 });
    Edit1 = PasswordField(this, "Edit1", echo, 26);
    Label1->setBuddy(Edit1);
    Label2 = BoldLabel(this, "Label2", QStringLiteral("Повторите"), { 19, 56 });
    Edit2 = PasswordField(this, "Edit2", echo, 74);
    Label2->setBuddy(Edit2);
    BitBtn1 = AcceptButton(this, "BitBtn1", 108);
    BitBtn1->setEnabled(false);
    BitBtn2 = AcceptButton(this, "BitBtn2", 60);

    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TForm8::SetMode(bool settingPassword)
{
    Label2->setVisible(settingPassword);
    Edit2->setVisible(settingPassword);
    BitBtn1->setVisible(settingPassword);
    BitBtn2->setVisible(!settingPassword);
    setFixedSize(Width, settingPassword ? SetPasswordHeight : EnterPasswordHeight);
}

void TForm8::OpenToSet(int tag)
{
    // The cipher would hand such a text back plain, and the commit store it plain.
    const TMemo& box = tag == EncipherQuestion ? *editor_.QueEd : *editor_.AnsEd;
    if (!CanEncipher(box.Text())) {
        Dialogs().MessageBox(QString::fromUtf8(TextTooShortMessage), QString(),
            QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    Tag = tag;
    SetMode(true);
    ShowHeld();
}

void TForm8::OpenToEnter(int tag)
{
    Tag = tag;
    SetMode(false);
    ShowHeld();
}

std::optional<std::vector<std::string>> TForm8::DecipherFor(
    QWidget& caller, const std::vector<std::string>& texts)
{
    Request request { &caller, texts, std::nullopt };
    request_ = &request;
    Tag = DecipherQuestion;
    SetMode(false);
    ShowHeld();
    request_ = nullptr;
    return std::move(request.Plain);
}

QWidget& TForm8::Caller() const
{
    if (request_)
        return *request_->Caller;
    if (viewer_.Tag != 0)
        return viewer_;
    return editor_;
}

void TForm8::ShowHeld()
{
    // The dialog belongs to its caller's window: a window manager raises a dialog together
    // with the window it belongs to, and would otherwise bury the viewer under the catalogue
    // window while its password is asked and after.
    QWidget& caller = Caller();
    createWinId();
    caller.createWinId();
    windowHandle()->setTransientParent(caller.windowHandle());
    const std::shared_ptr<void> hold = holdQuiz_ ? holdQuiz_() : nullptr;
    Dialogs().ShowModal(*this);
}

void TForm8::FormShow()
{
    BitBtn1->setEnabled(false);
    Edit1->clear();
    Edit2->clear();
    CentreOver(*this, Caller());
    Edit1->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm8::Edit1Change()
{
    BitBtn1->setEnabled(Edit1->text().size() >= 6 && Edit2->text() == Edit1->text());
}

void TForm8::Edit2Change()
{
    Edit1Change();
}

void TForm8::Edit1KeyPress()
{
    if (Tag >= DecipherQuestion)
        BitBtn2->click();
    else
        Edit2->setFocus(Qt::TabFocusReason);
}

void TForm8::Edit2KeyPress()
{
    if (BitBtn1->isEnabled())
        BitBtn1->click();
}

void TForm8::BitBtn1Click()
{
    TMemo& box = Tag == EncipherQuestion ? *editor_.QueEd : *editor_.AnsEd;
    std::string password = ToCp1251(Edit1->text());
    editor_.ReplaceBoxText(box, EncipherText(box.Text(), password), true);
    Forget(password);
    done(QDialog::Accepted);
}

void TForm8::Refuse(const char* message)
{
    Dialogs().MessageBox(QString::fromUtf8(message), QString(), QMessageBox::Information,
        QMessageBox::Ok, QMessageBox::Ok);
    Edit1->clear();
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm8::BitBtn2Click()
{
    if (Edit1->text().isEmpty())
        return;
    // A password the cipher cannot have used would give the text back as it is, which
    // looked like a success.
    if (Edit1->text().size() < 6) {
        Refuse(PasswordLengthMessage);
        return;
    }
    std::string password = ToCp1251(Edit1->text());
    const auto forget = qScopeGuard([&password] { Forget(password); });
    // The target's text: a request's own, the stored question of the viewer (for reading,
    // whatever its box shows now) or the text of the editor's box.
    std::vector<std::string> texts;
    if (request_)
        texts = request_->Texts;
    else if (viewer_.Tag == 1)
        texts = { viewer_.ViewedQuestion.Que };
    else if (viewer_.Tag == 2)
        texts = { viewer_.ViewedQuestion.Ans };
    else
        texts = { (Tag == DecipherQuestion ? *editor_.QueEd : *editor_.AnsEd).Text() };

    std::vector<std::string> plain;
    bool checkFailed = false;
    for (const std::string& text : texts) {
        Deciphered result = DecipherChecked(text, password);
        if (result.Result == DecipherResult::WrongPassword) {
            // The box keeps its enciphered text, and the user may try again.
            Refuse(WrongPasswordMessage);
            return;
        }
        checkFailed = checkFailed || result.Result == DecipherResult::CheckFailed;
        plain.push_back(result.Result == DecipherResult::Plain ? std::move(result.Text) : text);
    }
    if (checkFailed) {
        Dialogs().MessageBox(QString::fromUtf8(DecipherFailedMessage), QString(),
            QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
    }

    if (request_) {
        if (!checkFailed)
            request_->Plain = std::move(plain);
    } else if (viewer_.Tag == 1) {
        viewer_.Memo1->SetText(plain.front());
        viewer_.Tag = 0;
        viewer_.Panel2->hide();
    } else if (viewer_.Tag == 2) {
        viewer_.Memo2->SetText(plain.front());
        viewer_.Tag = 0;
        viewer_.Panel4->hide();
    } else if (!checkFailed) {
        // The editor is closed and empty while the viewer asks, so only its own requests
        // reach its boxes.
        editor_.ReplaceBoxText(
            Tag == DecipherQuestion ? *editor_.QueEd : *editor_.AnsEd, plain.front(), false);
    }
    done(QDialog::Accepted);
}

void TForm8::done(int result)
{
    // No password outlives its use; and a request of the viewer given up with the close
    // button ends here, so a later "Принять" never writes into the viewer.
    Edit1->clear();
    Edit2->clear();
    viewer_.Tag = 0;
    QDialog::done(result);
}

void TForm8::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm8::keyPressEvent(QKeyEvent* event)
{
    // Escape gives up as the close button does; Enter belongs to the fields.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    if (IsEnter(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm8::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent&>(*event))) {
        // Swallowed: nothing typed, no sound.
        if (watched == Edit1) {
            Edit1KeyPress();
            return true;
        }
        if (watched == Edit2) {
            Edit2KeyPress();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace memoral
