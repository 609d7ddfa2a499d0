#pragma once

#include "core/settings/settingsfile.h"

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace memoral {

struct Windows;
class TDateTimePicker;

// The settings dialog. Its controls are the live settings.
class TForm4 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm4)

public:
    explicit TForm4(Windows& windows);

    Windows& windows;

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

    QPushButton* BitBtn1 = nullptr; // "ОК"
    QPushButton* BitBtn2 = nullptr; // "Отмена"
    QPushButton* BitBtn3 = nullptr; // "Применить": enabled while there are unsaved changes

    // The image of "settings.ini" and the undo snapshot; all zero until the first save or
    // showing.
    Settings Record;
    // The WatchList as one text, entries separated by CR LF.
    QString WatchListSnapshot;

    // Puts what "settings.ini" held into the controls and the record.
    void ApplySettingsFile(const SettingsFile& file);
    // The values "settings.ini" keeps of this dialog: its controls and the program list
    // (the window sizes are the catalogue window's). Renews the record and the undo copy
    // of the program list, as every save does.
    SettingsFile CaptureSettings();
    // The settings as the controls stand now, applied or not: what the quiz reads.
    Settings LiveSettings() const;
    // The program list as it stands, in Windows-1251.
    std::vector<std::string> WatchList() const;

    // "Тест": whether the program named in the field runs.
    void Button1Click();

    // The rules of the radio buttons and check boxes. They run on every change of state,
    // by the user or by the program, so the enabled states always follow the choices.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void CheckBoxClick();

private:
    void ApplyRecord(const Settings& record);
    void BuildGeneralPage();
    void BuildModePage();
    void BuildConditionsPage();
    void BuildButtons();
    void ConnectRules();
};

} // namespace memoral
