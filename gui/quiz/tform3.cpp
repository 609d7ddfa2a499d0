/*
 * Shows one catalogue question in a modal window, judges the answer on each change of the answer
 * box, and reports how the showing went. A showing starts with Fill, which loads the texts and
 * resets the state, and then ShowQuestion puts the window up. Typing goes through Memo1Change,
 * revealing through ShowAnswerClick and skipping through Skip; a match or a reveal starts Timer1,
 * whose tick closes the window. Closing reaches hideEvent, which emits ShowingClosed once per
 * Fill, while ShowingEnded follows separately on the paths that call EndShowing. Enciphered texts
 * stay in stored_, and their deciphered forms are kept in deciphered_ for later showings.
 */
#include "gui/quiz/tform3.h"

#include "core/bank/catalogue.h"
#include "core/history/questionkey.h"
#include "core/protect/cipher.h"
#include "core/system/cp1251.h"
#include "gui/editor/tform8.h"
#include "gui/widgets/dialogs.h"
#include "gui/widgets/imagelists.h"
#include "gui/widgets/look.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace memoral {

namespace {

const QColor AcceptedColour(0, 128, 0);

// The design's window with a line of keys and a row of buttons under the answer box.
constexpr QSize ClientSize(361, 358);

// The box's text as a Windows edit control gives it: every line break is CR LF.
std::string BoxText(const QPlainTextEdit& box)
{
    // The raw text keeps no-break spaces, which the plain text would turn into blanks.
    QString text = box.document()->toRawText();
    // Qt separates blocks with a paragraph separator and soft breaks with a line separator, so
    // both are replaced: "a", Enter, "b" comes out as the four characters a, CR, LF, b.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return ToCp1251(text);
}

// A group box caption shows "&" itself, not as a mnemonic.
QString PlainCaption(const std::string& name)
{
    // A theme named "Q&A" becomes "Q&&A", which the group box draws as "Q&A".
    QString caption = FromCp1251(name);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

// Tells the events through which a user could alter the answer box. The event filter refreshes the
// lock on these, because nothing signals this window when the quiz timer starts or stops.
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

// An empty quizTimerActive is allowed and counts as a timer that is not running. clock_ gives the
// date of an outcome, while steady_ measures its duration, so a change of the system clock doesn't
// distort the seconds.
TForm3::TForm3(std::function<bool()> quizTimerActive)
    : QDialog(nullptr)
    , quizTimerActive_(std::move(quizTimerActive))
    , clock_([] { return QDateTime::currentDateTime(); })
    , steady_([] {
        // Started at the first call and shared by every window of this class; only differences
        // between two readings mean anything.
        static const QElapsedTimer since = [] {
            QElapsedTimer started;
            started.start();
            return started;
        }();
        return since.elapsed();
    })
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    SetUpWindow(*this, "TForm3", QStringLiteral("Опрос"), ClientSize, true,
        palette().color(QPalette::Light));
    BuildControls();

    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);

    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm3::Memo1Change);
    connect(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
    connect(ShowAnswerButton, &QPushButton::clicked, this, &TForm3::ShowAnswerClick);
    connect(LockButton, &QToolButton::clicked, this, &TForm3::LockClick);
    Memo1->installEventFilter(this);
    // Keys arrive at the box itself but mouse and drop events at its viewport, so both are
    // watched.
    Memo1->viewport()->installEventFilter(this);
    RichEdit1->installEventFilter(this);
    // A focused button would otherwise use up keys such as Space itself, and the key that should
    // close the window after a reveal would not do so.
    for (QWidget* button : std::initializer_list<QWidget*> { LockButton, ShowAnswerButton })
        button->installEventFilter(this);

    CenterOnScreen();
}

TForm3::~TForm3() = default;

void TForm3::BuildControls()
{
    const QColor btnHighlight = palette().color(QPalette::Light);
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Theme"), this), "GroupBox1");
    GroupBox1->setGeometry(8, 8, 345, 153);
    GroupBox1->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    QPalette captionLook = GroupBox1->palette();
    captionLook.setColor(QPalette::WindowText, Qt::black);
    captionLook.setColor(QPalette::Text, Qt::black);
    GroupBox1->setPalette(captionLook);

    // Builds a frameless read-only box whose ground matches the window, so that it looks like
    // plain text inside the group.
    const auto readOnlyBox = [&](const char* name) {
        auto* box = Named(new QPlainTextEdit(GroupBox1), name);
        box->setReadOnly(true);
        box->setFrameShape(QFrame::NoFrame);
        box->setFont(DesignFont(QStringLiteral("Verdana"), 13));
        QPalette look = box->palette();
        look.setColor(QPalette::Base, btnHighlight);
        box->setPalette(look);
        return box;
    };
    RichEdit1 = readOnlyBox("RichEdit1");
    // The right answer, labelled, under the question it answers once it is revealed.
    RightAnswerLabel
        = Named(new QLabel(QStringLiteral("Правильный ответ:"), GroupBox1), "RightAnswerLabel");
    RightAnswerLabel->setFont(DesignFont(QStringLiteral("Tahoma"), 11, true));
    RightAnswerBox = readOnlyBox("RightAnswerBox");
    RightAnswerBox->setFocusPolicy(Qt::NoFocus);
    RightAnswerBox->setAccessibleName(QStringLiteral("Правильный ответ"));
    RightAnswerLabel->setBuddy(RightAnswerBox);
    auto* fill = new QVBoxLayout(GroupBox1);
    fill->setContentsMargins(2, 2, 2, 2);
    fill->setSpacing(2);
    // Hidden widgets take no room in the layout, so the question fills the whole group until the
    // answer is revealed; then the two boxes share the height 3 to 2.
    fill->addWidget(RichEdit1, 3);
    fill->addWidget(RightAnswerLabel);
    fill->addWidget(RightAnswerBox, 2);
    RightAnswerLabel->hide();
    RightAnswerBox->hide();

    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setGeometry(8, 168, 345, 129);
    Memo1->setFont(DesignFont(QStringLiteral("Verdana"), 13));
    Memo1->setAccessibleName(QStringLiteral("Ответ"));
    // Tab leaves the box as in a Windows memo; Enter stays a line break.
    Memo1->setTabChangesFocus(true);
    // Kept as the normal text colour. SetAnswerColour compares against it to tell restoring from
    // accepting, so it must be read before any recolouring.
    windowText_ = Memo1->palette().color(QPalette::Text);

    KeysHint = Named(new QLabel(QStringLiteral("Проверка по мере ввода \u00B7 Esc \u2014 "
                                               "пропустить \u00B7 F2 \u2014 ответ"),
                         this),
        "KeysHint");
    KeysHint->setFont(DesignFont(QStringLiteral("Tahoma"), 11));
    KeysHint->setGeometry(8, 300, 345, 16);

    LockButton = Named(new QToolButton(this), "LockButton");
    LockButton->setAutoRaise(true);
    LockButton->setIcon(ButtonGlyph(Glyph::Decipher));
    LockButton->setIconSize(QSize(16, 16));
    LockButton->setToolTip(QStringLiteral("Расшифровать"));
    LockButton->setAccessibleName(LockButton->toolTip()); // a picture button has no text
    LockButton->setFocusPolicy(Qt::TabFocus);
    LockButton->setGeometry(8, 325, 23, 22);
    CipherNote = Named(new QLabel(this), "CipherNote");
    CipherNote->setFont(DesignFont(QStringLiteral("Tahoma"), 11));
    CipherNote->setWordWrap(true);
    CipherNote->setTextFormat(Qt::PlainText);

    ShowAnswerButton
        = Named(new QPushButton(QStringLiteral("Показать ответ (F2)"), this), "ShowAnswerButton");
    ShowAnswerButton->setFont(DesignFont(QStringLiteral("Tahoma"), 13, true));
    ShowAnswerButton->setShortcut(QKeySequence(Qt::Key_F2));
    ShowAnswerButton->setAutoDefault(false);
    // As wide as its caption needs, right-aligned with the answer box.
    const int width = std::max(150, ShowAnswerButton->sizeHint().width());
    // 353 is the right edge of the answer box, 8 + 345. At the minimum width of 150 the button
    // starts at x = 203, and the note gets 203 - 39 = 164 pixels from x = 35, ending 4 pixels
    // before the button.
    ShowAnswerButton->setGeometry(353 - width, 322, width, 28);
    // The note takes what is left of the row, on up to three lines.
    CipherNote->setGeometry(35, 318, ShowAnswerButton->x() - 39, 39);
    ShowCipherState();
}

// Prepares a new showing. The position must name an existing section and question, since both
// indexes are used unchecked, and the catalogue must outlive its use here because only its address
// is kept.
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
    ClearAnswerBox();
    // The stored texts go in first, then any deciphered form already known replaces them, so a
    // password given once serves later showings of the same text in this window.
    showing.Fill(question);
    if (const auto plain = deciphered_.find(question.Que); plain != deciphered_.end())
        showing.QuestionDeciphered(plain->second);
    if (const auto plain = deciphered_.find(question.Ans); plain != deciphered_.end())
        showing.AnswerDeciphered(plain->second);
    ShowInQuestionBox(showing.ShownQuestion);
    RightAnswerBox->clear();
    RightAnswerLabel->hide();
    RightAnswerBox->hide();

    // The history knows the question by its stored texts, never by deciphered ones.
    stored_ = ShowingOutcome {};
    stored_.Question = question.Que;
    stored_.Answer = question.Ans;
    stored_.Section = SectionPath(catalogue.Themes(), at.Section);
    // Arms hideEvent to report this showing once. Closed is the outcome for a window shut without
    // an answer until Skip changes it.
    filled_ = true;
    closeOnKey_ = false;
    unanswered_ = Outcome::Closed;
    answeredAfter_.reset();
    // The time to answer counts from here, not from the moment the window appears.
    startedMs_ = steady_();
    ShowAnswerButton->setEnabled(true);
    ShowCipherState();
}

void TForm3::ShowQuestion()
{
    // A QPointer, because the window that was active may be destroyed before the focus is given
    // back.
    const QPointer<QWidget> noted = QApplication::activeWindow();
    CenterOnScreen();
    Dialogs().ShowModal(*this);
    if (noted && noted != this)
        noted->activateWindow();
}

// Centres the frame on the whole primary screen, panels included. On a 1920x1080 screen a frame of
// 367x387 goes to x = 960 - 183 = 777 and y = 540 - 193 = 347. A window already visible is also
// brought to the front.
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

// The question box doesn't keep the keyboard focus; it hands it on so that typing lands in the
// answer box.
void TForm3::RichEdit1Enter()
{
    Memo1->setFocus(Qt::OtherFocusReason);
}

// Judges the box after each change. The score is worked on as a copy and written back through
// SetScore whatever the decision, even when nothing else happens.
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
        Answered();
        {
            // Replacing the text would emit textChanged and judge the accepted answer a second
            // time.
            const QSignalBlocker quiet(Memo1);
            Memo1->setPlainText(FromCp1251(decision.Text));
        }
        // Started before UpdateAnswerLock, which reads the running timer as the lock; in the other
        // order the box would stay editable until the next input event.
        Timer1->start();
        SetAnswerColour(AcceptedColour);
        UpdateAnswerLock();
        return;
    }
    case AnswerStep::GiveUp:
        // The question stays; typing it again (or "выход") closes the window.
        Answered();
        RevealAnswer(decision.Text);
        ClearAnswerBox();
        return;
    case AnswerStep::Leave:
        ClearAnswerBox();
        // Closing hides the window at once, so ShowingClosed goes out before ShowingEnded.
        close();
        EndShowing();
        return;
    }
}

void TForm3::ShowAnswerClick()
{
    // The next key closes the window once the answer is shown, F2 too.
    if (closeOnKey_) {
        Timer1Timer();
        return;
    }
    // Nothing is revealed while the box is locked, after a match, or when the answer already
    // stands there.
    const std::optional<Position> shown = Shown();
    if (!shown || AnswerLocked() || showing.Result || showing.AnswerShown)
        return;
    // An answer still enciphered is shown once its password was given.
    if (AnswerEnciphered()) {
        LockClick();
        // The password may have been refused, leaving the answer enciphered, or the text typed
        // earlier may have matched once deciphered; either way there is nothing to reveal.
        if (AnswerEnciphered() || showing.Result)
            return;
    }
    int32_t score = catalogue_->Themes()[static_cast<size_t>(shown->Section)]
                        .Tests[static_cast<size_t>(shown->Question)]
                        .Sco;
    const AnswerDecision decision = ShowAnswer(showing, score);
    if (decision.Step != AnswerStep::GiveUp)
        return;
    catalogue_->SetScore(*shown, score);
    Answered();
    RevealAnswer(decision.Text);
    // From here the window closes at the first suitable key or at the timer's tick, whichever
    // comes first.
    closeOnKey_ = true;
    Timer1->start();
    UpdateAnswerLock();
}

// Ends the showing early in one of three ways: it finishes a close already pending, leaves after a
// give-up, or records a skip. The last emits no ShowingEnded.
void TForm3::Skip()
{
    if (!isVisible())
        return;
    if (Timer1->isActive()) {
        Timer1Timer();
        return;
    }
    if (showing.AnswerShown) {
        // Given up by typing the question: the lowered score is saved, as after "выход".
        ClearAnswerBox();
        close();
        EndShowing();
        return;
    }
    // Set before close(), because hideEvent reads it while the window is closing.
    unanswered_ = Outcome::Skipped;
    ClearAnswerBox();
    close();
}

// Asks one password dialog for whichever texts are still enciphered. Without a dialog, or while a
// close is pending, it does nothing.
void TForm3::LockClick()
{
    if (!passwordDialog_ || Timer1->isActive())
        return;
    std::vector<std::string> texts;
    if (QuestionEnciphered())
        texts.push_back(stored_.Question);
    if (AnswerEnciphered())
        texts.push_back(stored_.Answer);
    if (texts.empty())
        return;
    const std::optional<std::vector<std::string>> plain
        = passwordDialog_->DecipherFor(*this, texts);
    // A cancelled dialog or a wrong number of results leaves both texts as they were.
    if (!plain || plain->size() != texts.size())
        return;
    // Results come in the order the texts were sent, question first. If only the answer was
    // enciphered, next is still 0 below and the answer takes the first result.
    std::size_t next = 0;
    if (QuestionEnciphered()) {
        deciphered_[stored_.Question] = (*plain)[next];
        showing.QuestionDeciphered((*plain)[next++]);
        ShowInQuestionBox(showing.ShownQuestion);
    }
    if (AnswerEnciphered()) {
        deciphered_[stored_.Answer] = (*plain)[next];
        showing.AnswerDeciphered((*plain)[next++]);
        // An answer revealed while still enciphered is replaced in its box by the readable text.
        if (showing.AnswerShown)
            RevealAnswer(showing.RightAnswer);
    }
    ShowCipherState();
    Memo1->setFocus(Qt::OtherFocusReason);
    // What was typed before the password is judged against the deciphered texts now.
    if (!showing.Result && !TrimAnswer(BoxText(*Memo1)).empty())
        Memo1Change();
}

// Finishes the showing, both on the tick and when called directly to close sooner. The timer
// repeats, so it must be stopped, and stopped before UpdateAnswerLock, or the box would stay
// read-only for the next question.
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

void TForm3::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A window the window manager minimises is hidden spontaneously and comes back; every
    // other hide ends the showing.
    if (event->spontaneous() || !filled_)
        return;
    // Cleared before the signal goes out, so a further hide reports nothing and a slot that calls
    // Fill at once keeps its new state; the outcome is built in a local copy.
    filled_ = false;
    closeOnKey_ = false;
    ShowingOutcome outcome = stored_;
    outcome.At = clock_();
    outcome.Result = showing.EndedAs(unanswered_);
    // A right answer at 7.5 seconds is reported as 7.5, although the window closes about a second
    // later. Without an answer the time runs up to the hide.
    outcome.Seconds = answeredAfter_.value_or(SecondsSinceStart());
    emit ShowingClosed(outcome);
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
    // The call was queued, so the window may have been closed or restored in the meantime.
    if (!isVisible() || !isMinimized())
        return;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    if (ClosesAfterTheAnswer(*event)) {
        event->accept();
        Timer1Timer();
        return;
    }
    // Escape skips the question; it never rejects the dialog on its own.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Skip();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the widget, so returning true keeps the closing key from also typing
    // a character or pressing a button.
    if (event->type() == QEvent::KeyPress && watched != Memo1->viewport()
        && ClosesAfterTheAnswer(static_cast<QKeyEvent&>(*event))) {
        Timer1Timer();
        return true;
    }
    if (watched == RichEdit1 && event->type() == QEvent::FocusIn)
        RichEdit1Enter();
    else if ((watched == Memo1 || watched == Memo1->viewport()) && IsUserInput(event->type()))
        UpdateAnswerLock();
    return QDialog::eventFilter(watched, event);
}

// Decides whether a key ends a revealed showing. Auto-repeat is ignored, so holding down the F2
// that revealed the answer doesn't close it at once, and modifier or lock keys alone don't count.
bool TForm3::ClosesAfterTheAnswer(const QKeyEvent& key) const
{
    if (!closeOnKey_ || !isVisible() || key.isAutoRepeat())
        return false;
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return false;
    default:
        return true;
    }
}

// Runs before the box handles an input event, so a lock that began since the last one already
// applies to it.
void TForm3::UpdateAnswerLock()
{
    const bool locked = AnswerLocked();
    if (Memo1->isReadOnly() != locked)
        Memo1->setReadOnly(locked);
}

void TForm3::SetAnswerColour(const QColor& colour)
{
    // The accepted answer's green stands on white, whatever the palette's ground: on a
    // dark one it could hardly be seen.
    QPalette look = Memo1->palette();
    look.setColor(QPalette::Text, colour);
    // Going back to the normal colour takes the ground from the parent's palette, since the box's
    // own may still hold the white.
    look.setColor(QPalette::Base,
        colour == windowText_ ? Memo1->parentWidget()->palette().color(QPalette::Base)
                              : QColor(Qt::white));
    Memo1->setPalette(look);
}

void TForm3::ShowInQuestionBox(const std::string& text)
{
    RichEdit1->setPlainText(FromCp1251(text));
}

void TForm3::RevealAnswer(const std::string& text)
{
    RightAnswerBox->setPlainText(FromCp1251(text));
    RightAnswerLabel->show();
    RightAnswerBox->show();
}

// The first call fixes the time; later ones, such as a match after giving up, leave it unchanged.
void TForm3::Answered()
{
    if (!answeredAfter_)
        answeredAfter_ = SecondsSinceStart();
    // The answer is known now: nothing more to show. (Disabled, the button lets F2 through
    // to the window, where it is the key that closes it once the answer was shown.)
    ShowAnswerButton->setEnabled(false);
}

// Milliseconds become seconds with their fraction, 7500 giving 7.5; a negative difference counts
// as 0.
double TForm3::SecondsSinceStart() const
{
    return static_cast<double>(std::max<int64_t>(0, steady_() - startedMs_)) / 1000;
}

// True while the stored text is enciphered and the box still shows that very text. stored_ keeps
// the enciphered form, so the comparison fails once a deciphered text is shown.
bool TForm3::QuestionEnciphered() const
{
    return filled_ && IsEnciphered(stored_.Question) && showing.ShownQuestion == stored_.Question;
}

bool TForm3::AnswerEnciphered() const
{
    return filled_ && IsEnciphered(stored_.Answer) && showing.RightAnswer == stored_.Answer;
}

void TForm3::ShowCipherState()
{
    const bool question = QuestionEnciphered();
    const bool answer = AnswerEnciphered();
    LockButton->setVisible(question || answer);
    if (question && answer)
        CipherNote->setText(QStringLiteral("Вопрос и ответ зашифрованы: нажмите на замок"));
    else if (question)
        CipherNote->setText(QStringLiteral("Вопрос зашифрован: нажмите на замок"));
    else if (answer)
        CipherNote->setText(QStringLiteral("Ответ зашифрован: нажмите на замок"));
    else
        CipherNote->clear();
}

void TForm3::ClearAnswerBox()
{
    // Without the blocker, emptying the box would be judged as a change of the answer.
    const QSignalBlocker quiet(Memo1);
    Memo1->clear();
}

void TForm3::EndShowing()
{
    emit ShowingEnded();
}

// Checks the position against the catalogue at each use, so callers may index its themes and tests
// directly after a non-empty result.
std::optional<Position> TForm3::Shown() const
{
    const Position at { CurrentSection, CurrentQuestion };
    if (!catalogue_ || !catalogue_->IsQuestion(at))
        return std::nullopt;
    return at;
}

} // namespace memoral
