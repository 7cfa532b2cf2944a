#pragma once

#include "core/NamedConfigs.h"
#include "core/Schedule.h"
#include "sun/LocationTable.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QWidget;
class TExtraButHandler;
class TfrmExtra;

// How the program starts itself again after a language change. The program installs the
// guard hooks; tests replace the start and the end.
struct RestartHooks {
    // Starts the program's own executable; false when it did not start.
    std::function<bool()> StartNewInstance;
    // Lets the new instance past the single-instance guard while this one ends, and takes
    // the guard back when no new instance came.
    std::function<void()> ReleaseInstanceGuard;
    std::function<void()> ReacquireInstanceGuard;
    std::function<void()> EndProgram;
};
RestartHooks& GetRestartHooks();

// The settings screen ("extra"): language, hints, code wheels, location with today's sun
// times, sending, and the named configurations. Works on copies; OK takes them over (after
// a load, only what was changed since). A new handler is made each time the screen is opened.
class TExtraHandler {
public:
    TExtraHandler(QWidget* host, QWidget* buttonHost);
    ~TExtraHandler();
    TExtraHandler(const TExtraHandler&) = delete;
    TExtraHandler& operator=(const TExtraHandler&) = delete;

    using ClosedHandler = std::function<void(bool configurationLoaded)>;

    std::uint8_t ConfigurationLoaded = 0;
    LocationRecord WorkLocation;
    std::uint8_t WorkCodeWheels = 0;
    std::uint8_t WorkShowHints = 0;
    ClosedHandler OnClosed;

    // The clock and the time zone of the sun times and the automatic name.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    QTimeZone TimeZone = ComputerTimeZone();

    void Show(ClosedHandler onClosed);
    void CancelAndClose();
    void ApplyAndClose();
    void SendToController();
    void CodeWheelsClicked(QWidget* sender);
    void HintsClicked(QWidget* sender);
    void CountryChanged();
    void CityChanged();
    void LocationChanged();

    // Named configurations and backups.
    void FillConfigurationList();
    void LoadClick();
    void SaveAsClick();
    void RemoveClick();
    void ExportClick();
    void ImportClick();
    // A house from another folder (an earlier installation's): checked, then taken as a load.
    void TakeHouseClick();
    void OfferSaveCurrent();
    void LoadConfiguration(const QString& name);
    void SaveConfigurationAs(const QString& name);
    void DeleteConfiguration(const QString& name);

    TfrmExtra& Form() { return *m_form; }
    TExtraButHandler& Buttons() { return *m_buttons; }
    QWidget* Host() const { return m_host; }

private:
    // The switches and the location of the store on the screen (not the language).
    void fillFromStore();
    void setChoicePictures();
    // The country chosen, as the table and the files name it.
    std::string storedCountry() const;
    // The table entry of a place, or the place that stands in for it during this run.
    LocationRecord tableEntry(const std::string& country, const std::string& city) const;
    void fillCoordinates(const LocationRecord& entry);
    void takeField(QLineEdit* edit, int maximum, std::uint8_t& field);
    void applyHints();
    // Sends the store to the controller from the event loop; `then` runs once it has ended.
    void sendConfiguration(std::function<void()> then);
    void restart();
    // The name in cmbxLaden, or empty after telling the user why it is refused.
    QString checkedName();
    bool reportResult(const NamedConfigResult& result, const QString& name);
    // doneText is said in the status line when the copy went whole.
    void copyWithProgress(const std::function<NamedConfigResult(const CopyProgress&)>& copy, const QString& source,
                          const QString& doneText);
    NamedConfigurations configurations() const;

    QObject m_alive; // a transfer's callback checks that the screen is still there
    QWidget* m_host;
    QWidget* m_buttonHost;
    std::unique_ptr<TfrmExtra> m_form;
    std::unique_ptr<TExtraButHandler> m_buttons;
    bool m_filling = false;
    // What the screen showed right after a load: OK takes over only what differs from it.
    struct Shown {
        std::uint8_t CodeWheels = 0;
        std::uint8_t ShowHints = 0;
        LocationRecord Location;
    };
    std::optional<Shown> m_afterLoad;
};
