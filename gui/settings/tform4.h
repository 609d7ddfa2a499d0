#pragma once

#include "core/settings/quizsettings.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace memoral {

class TDateTimePicker;

// The settings dialog. It edits the settings in force: every change of its controls takes
// effect at once, "ОК" and "Применить" make it permanent, and every other way of closing the
// dialog puts back what the undo snapshot holds while there are unsaved changes.
class TForm4 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm4)

public:
    // Centred over the catalogue window at each showing; puts every change of its controls
    // into settings.
    TForm4(QWidget& catalogueWindow, QuizSettings& settings);
    ~TForm4() override;

    QTabWidget* PageControl1 = nullptr;

    // "Общие"
    QWidget* TabSheet1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    TDateTimePicker* DateTimePicker1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    TDateTimePicker* DateTimePicker2 = nullptr;
    TDateTimePicker* DateTimePicker3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;

    // "Режим"
    QWidget* TabSheet3 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;

    // "Условия"
    QWidget* TabSheet2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* ListBox1 = nullptr; // the WatchList
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label3 = nullptr;
    TDateTimePicker* DateTimePicker4 = nullptr;

    // "Расписание": "по интервалам", the fifth way to choose the next question (beside the
    // four of "Общие" and "Режим"), with its memory model's settings, and "Часы опроса",
    // outside which no question pops up, whatever the way of choosing. One page: a fifth tab
    // would not fit beside the design's pages.
    QWidget* schedulePage = nullptr;
    QGroupBox* intervalsGroup = nullptr; // "Показывать вопросы"
    QCheckBox* intervalsBox = nullptr; // "по интервалам"
    QLabel* retentionLabel = nullptr; // "Доля вспоминаемых ответов"
    QSpinBox* retentionBox = nullptr; // percent, 70 … 99
    QLabel* newPerDayLabel = nullptr; // "Новых вопросов в день"
    QSpinBox* newPerDayBox = nullptr;
    QGroupBox* hoursGroup = nullptr; // "Часы опроса"
    QCheckBox* hoursBox = nullptr; // "спрашивать только в часы опроса"
    QLabel* hoursFromLabel = nullptr; // "с"
    TDateTimePicker* hoursFrom = nullptr;
    QLabel* hoursToLabel = nullptr; // "до"
    TDateTimePicker* hoursTo = nullptr;
    std::array<QCheckBox*, 7> weekdayBoxes {}; // "пн" … "вс"

    QPushButton* BitBtn1 = nullptr; // "ОК"
    QPushButton* BitBtn2 = nullptr; // "Отмена"
    QPushButton* BitBtn3 = nullptr; // "Применить": enabled while there are unsaved changes

    // The image of "settings.ini" and the undo snapshot; all zero until the first save or
    // showing. Renewed only by a showing and by "ОК" and "Применить".
    Settings Record;
    // The WatchList's undo copy, entry by entry: one text of lines would split an entry
    // that holds a line break and lose an empty one.
    QStringList WatchListSnapshot;
    // The learning settings' undo copy, taken with the others.
    LearningSettings LearningSnapshot;

    // What "ОК" and "Применить" start: the background save of "settings.ini" and
    // "questions.saq" with the values of the press (composed by the program).
    void AttachSave(std::function<void()> save) { save_ = std::move(save); }

    // Puts what "settings.ini" held into the controls and the record.
    void ApplySettingsFile(const SettingsFile& file);
    // Puts what "memoral.ini" held into the controls.
    void ApplyLearningSettings(const LearningSettings& settings);
    // The settings as the controls stand now, applied or not, and the program list as it
    // stands, in Windows-1251: what the settings in force hold after every change.
    Settings LiveSettings() const;
    std::vector<std::string> WatchList() const;
    LearningSettings LiveLearning() const;
    // What the files keep when the program ends now: the settings in force, or, while the
    // dialog is open with unsaved changes, the snapshot a close without saving would put
    // back.
    QuizSettings SettingsToKeep() const;

    // "Тест": whether the program named in the field runs.
    void Button1Click();

    // The rules of the radio buttons and check boxes. They run on every change of state,
    // by the user or by the program, so the enabled states always follow the choices.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void CheckBoxClick();
    // The pickers' guards, after the user changed a time.
    void DateTimePicker1Change();
    void DateTimePicker2Change();
    void DateTimePicker3Change();
    void DateTimePicker4Change();

    // The program list: "Добавить", "Изменить", "Удалить".
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // "ОК", "Отмена", "Применить".
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    // The undo snapshot taken, Apply off, the dialog over the catalogue window.
    void FormShow();
    // With unsaved changes, the controls and the list back as the snapshot holds them.
    void FormClose();

signals:
    // The settings in force changed: a control of the dialog changed, by the user, a rule,
    // the loader or the undo.
    void SettingsEdited();

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing ends here: the buttons, the close button, Escape.
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyRecord(const Settings& record);
    void TakeSnapshot();
    // Starts the save with the values of this moment; false when it could not start.
    bool StartSave();
    // The row of the entry chosen in the list, or -1.
    int ChosenEntry() const;
    void RemoveEntry(int row);
    void BuildGeneralPage();
    void BuildModePage();
    void BuildConditionsPage();
    void BuildSchedulePage();
    void BuildButtons();
    // The learning settings' controls enabled as their boxes say.
    void LearningRules();
    void ConnectRules();
    // The settings in force follow the controls.
    void SettingsChanged();

    QWidget& catalogueWindow_;
    QuizSettings& settings_;
    std::function<void()> save_;
    // The retention as set or chosen, kept exactly: the box shows it in whole percent.
    double retention_ = LearningSettings().Retention;
};

} // namespace memoral
