#pragma once

// Names of the language-table rows that the code uses on its own (LanguageTable.cpp holds
// the texts). Rows that are only read as a run, such as the months or the week days, keep
// their numbers where they are used.
namespace Text {

enum Row : int {
    Version = 0,             // "Versie " / "Version "
    Updating = 1,            // "opwaarderen " / "updating "
    UpdatingTo = 2,          // " naar " / " to "
    Cancel = 3,              // "annuleren" / "cancel"
    SunRise = 13,            // "zon op" / "sun rise"
    SunSet = 14,             // "zon onder" / "sun set"
    Attention = 29,          // "Let op!" / "Attention!"
    NotConnected = 31,       // "De Omnivel is niet aangesloten" / "The Omnivel is not connected"
    DeviceHasNoCode = 32,    // "Apparaat heeft nog geen code" / "Device has no code"
    Rooms = 38,              // "ruimtes" / "rooms"
    Devices = 39,            // "apparaten" / "devices"
    Exit = 40,               // "afsluiten" / "exit"
    OK = 41,                 // "OK"
    Extra = 42,              // "extra"
    Scenes = 43,             // "scenes"
    Timer = 44,              // "timer"
    On = 45,                 // "aan" / "on"
    DimValue = 46,           // "dimstand" / "dim value"
    Off = 47,                // "uit" / "off"
    DoubleClickToEdit = 48,  // "Dubbelklik om in te stellen" / "Double click to edit"
    SendToOmnivel = 140,     // "naar Omnivel" / "Send to Omnivel"
    ChangesOnlyInEffect = 141, // "Wijzigingen worden pas actief" / "Changes in effect only"
    AfterClickingOn = 142,   // "na klik op" / "after clicking on"
    FoundButCannotOpen = 143,
    InstallUdevRule = 144,
    DamagedFile = 145,       // "Bestand beschadigd: " / "Damaged file: "
    CopyKeptAs = 146,        // "Kopie bewaard als: " / "Copy kept as: "
    SavingFailed = 147,      // "Opslaan mislukt: " / "Saving failed: "
    NotReconnected = 148,    // "The Omnivel did not reconnect"
    NoRealFirmware = 149,
    CannotWriteFile = 150,
    RunningButNotAnswering = 164, // "Omnivel is already running but does not respond"
    ControllerReady = 165,   // "The Omnivel is connected and ready"
    ControllerUpdating = 166, // "The Omnivel is being updated: wait until it is ready"
    PlugInController = 167,  // "Plug the Omnivel into a USB port"
    WorkingWithController = 168, // "Working with the Omnivel"
    PageNumber = 169,        // "Pagina " / "Page "
    UpdateFailed = 170, // "The update has failed"
    UpdateOfferedAgain = 171, // "It will be offered again when the Omnivel is connected again"
    PartOfTimerProgram = 172, // "The Omnivel now holds part of the new timer program: send again when it is connected"
    PartOfSceneTable = 173, // "The Omnivel now holds part of the new scene table: send again when it is connected"
    PartOfSunTable = 174, // "The Omnivel now holds part of the new sun table: send again when it is connected"
    ControllerBusy = 175, // "The Omnivel is busy with another program"
    TryAgain = 176, // "try again"
    HoldsAnotherHouse = 177, // "The Omnivel holds another house than this one"
    DifferingTables = 178, // "Differs: "
    SceneTableName = 179, // "scene table"
    SunTableName = 180, // "sun table"
    TimerProgramName = 181, // "timer program"
    HoldsThisHouse = 182, // "The Omnivel holds this house"
    SentAt = 183, // "Sent at %1; the Omnivel holds this house"
    LastSentWhole = 184, // "Last sent whole at %1"
    NotSentWhole = 185, // "Not sent whole yet"
    DeleteQuestion = 186,    // "Wissen: " / "Delete: " (then the name in quotes and "?")
    AlsoRemoved = 187,       // "Ook verwijderd: " / "Also removed: "
    SceneItemOne = 188,      // after the number 1: "scène-onderdeel" / "scene item"
    SceneItemMany = 189,     // after other numbers: "scène-onderdelen" / "scene items"
    TimerActionOne = 190,    // "timeractie" / "timer action"
    TimerActionMany = 191,   // "timeracties" / "timer actions"
    DoubleClickToAdd = 192,  // hint of an empty tile: "Dubbelklik om toe te voegen" / "Double click to add"
    DoubleClickToAddRoom = 193, // on the first empty room tile: "Double-click to add a room"
    OtherProgramSaved = 195, // "Another program has saved a house here meanwhile"
    KeepOrTake = 196,        // "Keep this house, or take that one?"
    TakeThatOne = 197,       // "take that one"
    KeepThisOne = 198,       // "keep this one"
    OtherHouseKeptAs = 199,  // "The other house was kept as: " (then the name)
    CodeAlsoUsedBy = 200,    // "%1 is ook de code van %2: ze schakelen samen" / "%1 is also the code of %2: both switch together"
    LearnedCode = 201,       // "Geleerde code: %1" / "Learned code: %1"
    SavedAs = 202,           // "Opgeslagen als: %1" / "Saved as: %1"
    ExportedTo = 203,        // "Geëxporteerd naar: %1" / "Exported to: %1"
    ImportedFrom = 204,      // "Geïmporteerd uit: %1" / "Imported from: %1"
    DeletedName = 205,       // "Verwijderd: %1" / "Deleted: %1"
    SentToController = 206,  // "Verstuurd naar de Omnivel" / "Sent to the Omnivel"
    NoSunriseToday = 207,    // "geen zonsopkomst vandaag" / "no sunrise today"
    NoSunsetToday = 208,     // "geen zonsondergang vandaag" / "no sunset today"
};

} // namespace Text
