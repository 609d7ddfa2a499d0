#include "gui/quiz/tform3.h"

#include "core/bank/catalogue.h"
#include "core/system/cp1251.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/look.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace memoral {

namespace {

const QColor AcceptedColour(0, 128, 0);

// The box's text as a Windows edit control gives it: every line break is CR LF.
std::string BoxText(const QPlainTextEdit& box)
{
    // The raw text keeps no-break spaces, which the plain text would turn into blanks.
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return ToCp1251(text);
}

// A group box caption shows "&" itself, not as a mnemonic.
QString PlainCaption(const std::string& name)
{
    QString caption = FromCp1251(name);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

TForm3::TForm3(std::function<bool()> quizTimerActive)
    : QDialog(nullptr)
    , quizTimerActive_(std::move(quizTimerActive))
{
    const QColor btnHighlight = palette().color(QPalette::Light);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    SetUpWindow(*this, "TForm3", QStringLiteral("Опрос"), QSize(361, 305), true, btnHighlight);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Theme"), this), "GroupBox1");
    GroupBox1->setGeometry(8, 8, 345, 153);
    GroupBox1->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    QPalette captionLook = GroupBox1->palette();
    captionLook.setColor(QPalette::WindowText, Qt::black);
    captionLook.setColor(QPalette::Text, Qt::black);
    GroupBox1->setPalette(captionLook);

    RichEdit1 = Named(new QPlainTextEdit(GroupBox1), "RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setFont(DesignFont(QStringLiteral("Verdana"), 13));
    QPalette questionLook = RichEdit1->palette();
    questionLook.setColor(QPalette::Base, btnHighlight);
    RichEdit1->setPalette(questionLook);
    auto* fill = new QVBoxLayout(GroupBox1);
    fill->setContentsMargins(2, 2, 2, 2);
    fill->addWidget(RichEdit1);

    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setGeometry(8, 168, 345, 129);
    Memo1->setFont(DesignFont(QStringLiteral("Verdana"), 13));
    // Tab leaves the box as in a Windows memo; Enter stays a line break.
    Memo1->setTabChangesFocus(true);
    windowText_ = Memo1->palette().color(QPalette::Text);

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);

    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm3::Memo1Change);
    connect(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
    Memo1->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);
    RichEdit1->installEventFilter(this);

    CenterOnScreen();
}

void TForm3::Fill(Catalogue& catalogue, Position at)
{
    // A close timer still pending from a window closed by its button still owes its
    // refresh and save.
    if (Timer1->isActive())
        Timer1Timer();
    catalogue_ = &catalogue;
    CurrentSection = at.Section;
    CurrentQuestion = at.Question;
    const TTheme& section = catalogue.Themes()[static_cast<size_t>(at.Section)];
    const TTest& question = section.Tests[static_cast<size_t>(at.Question)];
    GroupBox1->setTitle(PlainCaption(section.Name));
    ShowInQuestionBox(question.Que);
    ClearAnswerBox();
    showing.Fill(question);
}

void TForm3::ShowQuestion()
{
    const QPointer<QWidget> noted = QApplication::activeWindow();
    CenterOnScreen();
    Dialogs().ShowModal(*this);
    if (noted && noted != this)
        noted->activateWindow();
}

void TForm3::CenterOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + area.width() / 2 - outer.width() / 2,
        area.y() + area.height() / 2 - outer.height() / 2);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TForm3::FormShow()
{
    activateWindow();
    raise();
    Memo1->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm3::RichEdit1Enter()
{
    Memo1->setFocus(Qt::OtherFocusReason);
}

void TForm3::Memo1Change()
{
    const std::optional<Position> shown = Shown();
    if (!shown)
        return;
    int32_t score = catalogue_->Themes()[static_cast<size_t>(shown->Section)]
                        .Tests[static_cast<size_t>(shown->Question)]
                        .Sco;
    const AnswerDecision decision = CheckAnswerChange(showing, BoxText(*Memo1), score);
    catalogue_->SetScore(*shown, score);
    switch (decision.Step) {
    case AnswerStep::Nothing:
        return;
    case AnswerStep::Match: {
        {
            const QSignalBlocker quiet(Memo1);
            Memo1->setPlainText(FromCp1251(decision.Text));
        }
        Timer1->start();
        SetAnswerColour(AcceptedColour);
        UpdateAnswerLock();
        return;
    }
    case AnswerStep::GiveUp:
        ShowInQuestionBox(decision.Text);
        ClearAnswerBox();
        return;
    case AnswerStep::Leave:
        ClearAnswerBox();
        close();
        EndShowing();
        return;
    }
}

void TForm3::Timer1Timer()
{
    close();
    ClearAnswerBox();
    SetAnswerColour(windowText_);
    Timer1->stop();
    UpdateAnswerLock();
    EndShowing();
}

bool TForm3::AnswerLocked() const
{
    return Timer1->isActive() || (quizTimerActive_ && quizTimerActive_());
}

void TForm3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateAnswerLock();
    FormShow();
}

void TForm3::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Restored after the window system has finished minimising, not in the middle of it.
    if (event->type() == QEvent::WindowStateChange && isVisible() && isMinimized())
        QMetaObject::invokeMethod(this, &TForm3::BringBack, Qt::QueuedConnection);
}

void TForm3::BringBack()
{
    if (!isVisible() || !isMinimized())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    // The window closes only through its close button, never on Esc.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RichEdit1 && event->type() == QEvent::FocusIn)
        RichEdit1Enter();
    else if ((watched == Memo1 || watched == Memo1->viewport()) && IsUserInput(event->type()))
        UpdateAnswerLock();
    return QDialog::eventFilter(watched, event);
}

void TForm3::UpdateAnswerLock()
{
    const bool locked = AnswerLocked();
    if (Memo1->isReadOnly() != locked)
        Memo1->setReadOnly(locked);
}

void TForm3::SetAnswerColour(const QColor& colour)
{
    QPalette look = Memo1->palette();
    look.setColor(QPalette::Text, colour);
    Memo1->setPalette(look);
}

void TForm3::ShowInQuestionBox(const std::string& text)
{
    RichEdit1->setPlainText(FromCp1251(text));
}

void TForm3::ClearAnswerBox()
{
    const QSignalBlocker quiet(Memo1);
    Memo1->clear();
}

void TForm3::EndShowing()
{
    emit ShowingEnded();
}

std::optional<Position> TForm3::Shown() const
{
    const Position at { CurrentSection, CurrentQuestion };
    if (!catalogue_ || !catalogue_->IsQuestion(at))
        return std::nullopt;
    return at;
}

} // namespace memoral
