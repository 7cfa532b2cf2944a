// The device commands of omnivel-cli: the controller tables as the program builds them,
// firmware image checks, and the attached (or simulated) controller.
#include "cli/DeviceCommands.h"

#include "cli/CliCommon.h"
#include "core/TargetNames.h"
#include "core/Language.h"
#include "core/LanguageRows.h"
#include "core/LoadSave.h"
#include "device/Communicatie.h"
#include "device/DirectCommands.h"
#include "device/FirmwareUpdate.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

// Code 1 also covers a refused firmware file, a damaged folder that was not sent and a device
// without a code. Code 3 also covers a controller lost midway, an unusable simulator and a refused
// lock. Code 2 is left out because usage errors have it.
constexpr int kExitDiffers = 1;
constexpr int kExitNoController = 3;
constexpr int kExitBusy = 4;

// The simulated controller cannot be set up (its state file is unusable).
struct SimulatorError {
    // Comes from CreateSimulatedBackend. It has a type of its own so that controller() can turn it
    // into exit code 3, where a UsageError would end in 2.
    QString Message;
};

// Fixes the language of this tool's messages to English, whatever language the house is set to.
// attach also gives it to the link as its text source.
QString english(int row)
{
    return LanguageText(row, kEnglish);
}

// Lets a text that was written as a sentence follow other words in a message. The empty test is
// needed because text[0] requires at least one character.
QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

// Each byte becomes a plain JSON number from 0 to 255, so 0x1F is shown as 31. The caller must
// make sure that count bytes can be read.
QJsonArray byteArray(const std::uint8_t* bytes, int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(bytes[i]);
    return array;
}

// Two lower-case hex digits per byte with a space between: the bytes 1 and 171 give "01 ab". The
// length is passed along, so zero bytes inside the range are kept.
QString hexBytes(const std::uint8_t* bytes, int count)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), count).toHex(' '));
}

// Reports the problems of the store's files on stderr; the images are still built.
void warnLoadProblems(const TLoadSave& store)
{
    // Prints the full path and the summary, not the details. Using stderr keeps stdout a single
    // JSON document when --json is given.
    for (const FileProblem& p : store.LoadProblems)
        std::fprintf(stderr, "omnivel-cli: %s: %s\n", qPrintable(p.File), qPrintable(p.Problem));
}

int timerImage(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const std::unique_ptr<TLoadSave> store = OpenConfigFolder(args);
    args.expectNoMore();
    warnLoadProblems(*store);
    THidLink link; // never connected: only the encoder runs
    TCommunicatie comm(link, *store);
    // Has to run before anything below: it fills TimerImage, and the record count and the length
    // are read from the same object afterwards.
    comm.EncodeTimerImage();
    if (json) {
        printJson(QJsonDocument(QJsonObject{
            {QStringLiteral("bytes"), byteArray(comm.TimerImage.data(), comm.TimerImageLength())}}));
        return 0;
    }
    printLine(QStringLiteral("%1 timer actions, %2 bytes").arg(comm.TimerRecordCount).arg(comm.TimerImageLength()));
    // A record takes 5 bytes, so record i starts at 5 * i. With three records they start at 0, 5
    // and 10, and the byte at 15 is the one printed as "end".
    for (int i = 0; i < comm.TimerRecordCount; ++i)
        printLine(QStringLiteral("%1: %2").arg(i + 1, 3).arg(hexBytes(comm.TimerImage.data() + 5 * i, 5)));
    printLine(QStringLiteral("end: %1").arg(hexBytes(comm.TimerImage.data() + 5 * comm.TimerRecordCount, 1)));
    return 0;
}

int sceneImage(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    const std::unique_ptr<TLoadSave> store = OpenConfigFolder(args);
    args.expectNoMore();
    warnLoadProblems(*store);
    THidLink link;
    TCommunicatie comm(link, *store);
    // Fills SceneImage from the store; both output forms below read that buffer.
    comm.BuildSceneImage();
    if (json) {
        printJson(QJsonDocument(
            QJsonObject{{QStringLiteral("bytes"), byteArray(comm.SceneImage.data(), kSceneImageSize)}}));
        return 0;
    }
    // Each scene has a fixed block of 32 bytes, so scene 3 starts at byte 64. All blocks are
    // printed, empty scenes included, which relies on the image holding 32 * kSceneCount bytes.
    for (int s = 0; s < kSceneCount; ++s)
        printLine(QStringLiteral("scene %1: %2").arg(s + 1, 2).arg(hexBytes(comm.SceneImage.data() + 32 * s, 32)));
    return 0;
}

int firmware(CliArguments& args)
{
    const bool json = args.takeFlag(QStringLiteral("--json"));
    // With --json already taken, exactly "check" and the file name may remain. An unknown option
    // is caught by the same count: "check a.hex --foo" leaves three words.
    QStringList words = args.rest();
    if (words.size() != 2 || words[0] != QLatin1String("check"))
        throw UsageError{QStringLiteral("usage: firmware check FILE [--json]")};
    // A pipe or a device would never end; an image is some 14 kB of text.
    constexpr qint64 kMaxHexFileSize = 4 << 20;
    // A file that does not exist passes both tests below, since exists() is false and size() is 0.
    // It is then refused by open, which supplies the system's reason.
    const QFileInfo info(words[1]);
    if (info.exists() && !info.isFile())
        throw UsageError{QStringLiteral("'%1' is not a regular file").arg(words[1])};
    if (info.size() > kMaxHexFileSize)
        throw UsageError{QStringLiteral("'%1' is too large for a firmware image (%2 bytes)").arg(words[1]).arg(info.size())};
    QFile file(words[1]);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("cannot read '%1': %2").arg(words[1], file.errorString())};
    // The read is capped as well, so a file that grows after the size test cannot exceed the
    // limit. Latin-1 turns each byte into one character, so a file that is not text still reaches
    // the parser and is refused there with a line number. Lines of a CRLF file keep their '\r'.
    const QStringList lines = QString::fromLatin1(file.read(kMaxHexFileSize)).split(QLatin1Char('\n'));

    std::vector<std::uint8_t> image;
    // The page count and the hash are computed from image even when the parse fails. The hash
    // reads exactly kFlashLimit bytes, so readbuf has to leave image at least that long in either
    // case.
    const HexParseResult result = readbuf(image, kFlashLimit, lines);
    const int pages = CountProgrammedPages(image);
    const QByteArray sha = QCryptographicHash::hash(QByteArrayView(image.data(), kFlashLimit),
                                                    QCryptographicHash::Sha256)
                               .toHex();
    // The same keys are present for a good and a refused file. For a good one messageRow, line and
    // problem are null; for a refused one bytesNotWritten is 0.
    if (json) {
        printJson(QJsonDocument(QJsonObject{
            {QStringLiteral("ok"), result.Ok},
            {QStringLiteral("messageRow"), result.Ok ? QJsonValue() : QJsonValue(result.MessageRow)},
            {QStringLiteral("line"), result.Ok ? QJsonValue() : QJsonValue(result.LineNumber)},
            {QStringLiteral("problem"), result.Ok ? QJsonValue() : QJsonValue(result.Detail)},
            {QStringLiteral("pages"), pages},
            {QStringLiteral("bytesNotWritten"), result.Ok ? result.BytesAboveLimit : 0},
            {QStringLiteral("imageSha256"), QString::fromLatin1(sha)},
        }));
    } else if (result.Ok) {
        // Bytes above the limit are mentioned but do not make the file a bad one: the exit code
        // stays 0.
        printLine(QStringLiteral("ok: %1 pages to program, image SHA-256 %2").arg(pages).arg(QString::fromLatin1(sha)));
        if (result.BytesAboveLimit > 0)
            printLine(QStringLiteral("%1 bytes at 0x%2 and above are not written")
                          .arg(result.BytesAboveLimit)
                          .arg(kFlashLimit, 4, 16, QLatin1Char('0')));
    } else {
        printLine(QStringLiteral("line %1: %2: %3 (the update would refuse it and erase nothing)")
                      .arg(result.LineNumber)
                      .arg(english(result.MessageRow), result.Detail));
    }
    return result.Ok ? 0 : kExitDiffers;
}

// --simulator with an optional mode word after it.
std::unique_ptr<HidBackend> takeBackend(QStringList& words)
{
    // Works on the plain word list before CliArguments sees it, because takeOption would insist on
    // a value and the mode word here may be absent.
    const int at = words.indexOf(QStringLiteral("--simulator"));
    if (at < 0)
        return CreateHidBackend();
    QString mode = QStringLiteral("app");
    // Once the flag is removed, index at points to the word that followed it. From "--simulator
    // old status" the word "old" is taken as the mode and "status" stays; from "--simulator
    // status" nothing more is taken. A "1" directly after the flag counts as a mode, so a scene
    // number must not stand there.
    words.removeAt(at);
    static const QStringList modes = {QStringLiteral("1"), QStringLiteral("app"), QStringLiteral("bootloader"),
                                      QStringLiteral("old")};
    if (at < words.size() && modes.contains(words[at]))
        mode = words.takeAt(at);
    QString error;
    std::unique_ptr<HidBackend> backend = CreateSimulatedBackend(mode, &error);
    if (!backend)
        throw SimulatorError{error};
    return backend;
}

// attach stores a callback that refers to this object, so it must stay at the same address for as
// long as the link is in use. That is why it is filled in place and not returned by value.
struct Controller {
    THidLink link;
    bool cannotOpen = false;
};

// Finds the controller as the program does at start-up (clock set, address checked). The
// controller's lock is taken then, waiting at most waitMs for another program, and kept for
// the whole command.
void attach(Controller& c, std::unique_ptr<HidBackend> backend, int waitMs)
{
    // All settings must be in place before SetupHidLink, which does the searching and locking: a
    // hook or a wait time set later would miss it.
    c.link.LangText = english;
    c.link.Hooks.showCannotOpen = [&c] { c.cannotOpen = true; };
    c.link.ConnectionLockWaitMs = waitMs;
    c.link.KeepConnectionLock = true;
    // Hands the backend over to the link; the caller's pointer is empty afterwards. Failure is not
    // returned here, so the caller has to ask the link for its state.
    c.link.SetupHidLink(std::move(backend));
}

// Another program kept the lock for the whole wait. Dividing by 1000.0 keeps fractions: 2500 ms
// reads "waited 2.5 s". The "busy" key lets a script tell this error, which may pass, from the
// others.
int busy(bool json, int waitMs)
{
    const QString message = QStringLiteral("%1 (waited %2 s)")
                                .arg(lowerFirst(english(Text::ControllerBusy)))
                                .arg(waitMs / 1000.0);
    if (json)
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("error"), message}, {QStringLiteral("busy"), true}}));
    std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(message));
    return kExitBusy;
}

// No lock could be had at all (a lock folder that is not safe): nothing is sent, and the
// wait would not change it.
int lockRefused(const QString& problem, bool json)
{
    // Carries no "busy" key and returns 3 instead of 4, so a script that retries on busy does not
    // retry here.
    if (json)
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("error"), problem}}));
    std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(problem));
    return kExitNoController;
}

// Explains why there is no usable controller, trying the most specific state first. A device that
// is present but neither silent nor impossible to open is taken to need new firmware; if none of
// these holds, the text stays "not connected".
int noController(const Controller& c, bool json)
{
    QString message = english(Text::NotConnected);
    if (c.link.Status() == LinkStatus::NotAnswering)
        message = english(Text::ConnectedButNotAnswering);
    else if (c.cannotOpen)
        message = english(Text::FoundButCannotOpen) + QStringLiteral(". ") + english(Text::InstallUdevRule);
    else if (c.link.CurrentHidDevice)
        message = QStringLiteral("the attached controller (%1, firmware %2) needs a firmware update; "
                                 "start the Omnivel program to update it")
                      .arg(c.link.AttachedProductName(), c.link.AttachedFirmwareVersion);
    // The JSON error is an addition: the message goes to stderr in both modes.
    if (json)
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}));
    std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(message));
    return kExitNoController;
}

// These keys are part of the JSON output of status and of an interrupted write, and verify uses
// the same spellings, so changing one breaks scripts that read them.
QString tableKey(ControllerTable table)
{
    // There is no default label, which lets a compiler warn when a new table is added but not
    // handled. TimerProgram leaves the switch and shares the final return.
    switch (table) {
    case ControllerTable::SceneTable:
        return QStringLiteral("sceneTable");
    case ControllerTable::SunTable:
        return QStringLiteral("sunTable");
    case ControllerTable::TimerProgram:
        break;
    }
    return QStringLiteral("timerProgram");
}

// "sceneTable" as the text says it: "scene table".
QString tableName(const QString& key)
{
    // Relies on the key starting with a small letter; a leading capital would put a space in front
    // of the name.
    QString name;
    for (QChar ch : key)
        name += ch.isUpper() ? QStringLiteral(" ") + ch.toLower() : QString(ch);
    return name;
}


// The controller went away; `partlyWritten` is the table a write left part new, part old.
// `hung`: it is still plugged in but did not take or answer a report in time.
int wentAway(bool json, std::optional<ControllerTable> partlyWritten = std::nullopt, bool hung = false)
{
    // The message has two independent halves: hung chooses the cause, and partlyWritten chooses
    // what it means for the tables.
    const QString why = hung ? english(Text::ConnectedButNotAnswering) : QStringLiteral("the controller stopped answering");
    const QString message = partlyWritten
        ? QStringLiteral("%1; %2").arg(why, lowerFirst(english(PartlyNewRow(*partlyWritten))))
        : QStringLiteral("%1; nothing more was sent").arg(why);
    // The "partlyWritten" key is added only when a table is known to be half new, so scripts must
    // test for its presence and not expect a null.
    if (json) {
        QJsonObject object{{QStringLiteral("error"), message}};
        if (partlyWritten)
            object.insert(QStringLiteral("partlyWritten"), tableKey(*partlyWritten));
        printJson(QJsonDocument(object));
    }
    std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(message));
    return kExitNoController;
}

// What a transfer that did not come to Done tells the user.
int transferFailed(const Controller& c, TransferResult result, bool json,
                   std::optional<ControllerTable> partlyWritten = std::nullopt)
{
    // NotConnected gets the same explanation as a controller that was never found, and
    // partlyWritten is not used then. All other results are told as a loss, so callers must deal
    // with Done, and verify also with Differs, before calling this.
    if (result == TransferResult::NotConnected)
        return noController(c, json);
    return wentAway(json, partlyWritten, c.link.Status() == LinkStatus::NotAnswering);
}

// Needs just an attached device, unlike the other actions, so it can also describe one that waits
// for new firmware. Only a connected controller is asked for its address and compared with the
// house.
int status(Controller& c, TLoadSave& store, bool json)
{
    if (!c.link.CurrentHidDevice)
        return noController(c, json);
    const HidDeviceInfo info = c.link.CurrentDeviceInfo;
    // Starts as null and stays null in the JSON when the controller is not connected, as no
    // address was asked for.
    QJsonValue address;
    if (c.link.DeviceConnected) {
        // The link's report buffer is reused, so it is cleared first to keep bytes of an earlier
        // report out of this request.
        HidReport& out = c.link.OutReport;
        out.fill(0);
        out[1] = 'd';
        // A controller that stops answering here is lost, not one that needs new firmware.
        if (!c.link.WriteReport(out) || !c.link.ReadReport(c.link.InReport))
            return wentAway(json, std::nullopt, c.link.Status() == LinkStatus::NotAnswering);
        const HidReport& in = c.link.InReport;
        // The address is three bytes, highest first: 0x12, 0x34 and 0x56 give 0x123456. Padding to
        // six digits keeps leading zeros visible.
        address = QStringLiteral("0x%1").arg((in[1] << 16) | (in[2] << 8) | in[3], 6, 16, QLatin1Char('0'));
    }
    const bool needsUpdate = !c.link.DeviceConnected;
    // What it holds, compared with the house of the folder.
    QJsonValue holdsThisHouse;
    QJsonArray differing;
    // Without a comparison holdsThisHouse stays null, which is different from false: null means
    // not known, false means that a table differs.
    if (c.link.DeviceConnected) {
        TCommunicatie comm(c.link, store);
        const TCommunicatie::VerifyResult r = comm.VerifyEach();
        if (!r.Complete)
            return wentAway(json, std::nullopt, c.link.Status() == LinkStatus::NotAnswering);
        // The list of differing tables is taken from the link and not from r, so it may be read
        // only after VerifyEach has finished a complete comparison.
        holdsThisHouse = r.allEqual();
        for (ControllerTable table : c.link.House().Differing)
            differing.append(tableKey(table));
    }
    if (json) {
        printJson(QJsonDocument(QJsonObject{
            {QStringLiteral("productName"), info.ProductName},
            {QStringLiteral("productId"), info.ProductId},
            {QStringLiteral("firmwareVersion"), c.link.AttachedFirmwareVersion},
            {QStringLiteral("bootLoader"), info.ProductId == BootLoaderProductId},
            {QStringLiteral("connected"), c.link.DeviceConnected},
            {QStringLiteral("needsUpdate"), needsUpdate},
            {QStringLiteral("address"), address},
            {QStringLiteral("simulated"), c.link.CurrentDeviceIsSimulated()},
            {QStringLiteral("holdsThisHouse"), holdsThisHouse},
            {QStringLiteral("differingTables"), differing},
        }));
    } else {
        printLine(QStringLiteral("%1 (product id %2, firmware %3)%4")
                      .arg(info.ProductName)
                      .arg(info.ProductId)
                      .arg(c.link.AttachedFirmwareVersion)
                      .arg(c.link.CurrentDeviceIsSimulated() ? QStringLiteral(", simulated") : QString()));
        printLine(needsUpdate ? QStringLiteral("needs a firmware update to %1").arg(c.link.RequiredFirmwareVersion)
                              : QStringLiteral("connected, clock set, address %1").arg(address.toString()));
        // The text form names the tables in words made from the same keys the JSON shows, so the
        // two outputs cannot disagree.
        if (!needsUpdate) {
            QStringList names;
            for (const QJsonValue& key : differing)
                names << tableName(key.toString());
            printLine(names.isEmpty() ? QStringLiteral("holds this house")
                                      : QStringLiteral("holds another house; differs: %1").arg(names.join(QStringLiteral(", "))));
        }
    }
    // Needing an update or holding another house is a finding and not a failure here, so the code
    // is still 0. Scripts that want an exit code for a difference should use verify.
    return 0;
}

int verify(Controller& c, TLoadSave& store, bool json)
{
    if (!c.link.DeviceConnected)
        return noController(c, json);
    TCommunicatie comm(c.link, store);
    const TCommunicatie::VerifyResult r = comm.VerifyEach();
    // Done and Differs both mean the comparison was carried through. Any other result ends here,
    // so that an interrupted comparison is not reported as a difference.
    if (r.Outcome != TransferResult::Done && r.Outcome != TransferResult::Differs)
        return transferFailed(c, r.Outcome, json);
    // In this output true means that the table is equal. That is the reverse of the list status
    // gives, which names the tables that differ.
    if (json) {
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("equal"), r.allEqual()},
                                            {QStringLiteral("sceneTable"), r.SceneTable},
                                            {QStringLiteral("sunTable"), r.SunTable},
                                            {QStringLiteral("timerProgram"), r.TimerProgram}}));
    } else if (r.allEqual()) {
        printLine(QStringLiteral("the controller holds the configuration"));
    } else {
        QStringList differ;
        if (!r.SceneTable)
            differ << QStringLiteral("scene table");
        if (!r.SunTable)
            differ << QStringLiteral("sun table");
        if (!r.TimerProgram)
            differ << QStringLiteral("timer program");
        printLine(QStringLiteral("differs: %1").arg(differ.join(QStringLiteral(", "))));
    }
    return r.allEqual() ? 0 : kExitDiffers;
}

int notSentDamaged(const TLoadSave& store, bool json)
{
    // "Above" refers to the lines warnLoadProblems has already put on stderr, so that call must
    // come before this one.
    const QString message = QStringLiteral("nothing was sent: the configuration folder has problems (above); "
                                           "--force sends what could be read");
    if (json) {
        // A reader of stdout does not see those lines, so the JSON repeats the problems.
        QJsonArray problems;
        for (const FileProblem& p : store.LoadProblems)
            problems.append(QStringLiteral("%1: %2").arg(p.File, p.Problem));
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("error"), message}, {QStringLiteral("problems"), problems}}));
    }
    std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(message));
    return kExitDiffers;
}

int send(Controller& c, TLoadSave& store, bool json)
{
    if (!c.link.DeviceConnected)
        return noController(c, json);
    // ReportCount runs on for the whole life of the link. Taking the difference leaves out what
    // was counted during set-up: 12 before and 150 after gives 138 reports.
    const std::uint64_t before = c.link.ReportCount;
    TCommunicatie comm(c.link, store);
    const TransferResult result = comm.SendConfiguration();
    // After a failure comm still knows which table was being written, and the message passes that
    // on, since such a table is a mix of old and new.
    if (result != TransferResult::Done)
        return transferFailed(c, result, json, comm.PartlyWritten);
    const auto reports = static_cast<qint64>(c.link.ReportCount - before);
    if (json)
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("sent"), true}, {QStringLiteral("reports"), reports}}));
    else
        printLine(QStringLiteral("configuration sent (%1 reports)").arg(reports));
    return 0;
}

// Accepts whole numbers only, with both limits included: "4.5", an empty word and trailing letters
// all fail in toInt. The argument what is the name the message uses for the value.
int numberIn(const QString& text, int low, int high, const QString& what)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError{QStringLiteral("%1 must be a number from %2 to %3, not '%4'").arg(what).arg(low).arg(high).arg(text)};
    return value;
}

int switchDevice(Controller& c, TLoadSave& store, const QStringList& words, bool json)
{
    // The action word is already gone, so "on" and "off" come with three words and "dim" with
    // four. All words are checked before the connection is, so a typing mistake is reported as
    // such even with no controller attached.
    if (words.size() < 3 || words.size() > 4)
        throw UsageError{QStringLiteral("usage: controller switch ROOM DEVICE on|off|dim LEVEL (ROOM and DEVICE by number or name)")};
    const TargetNames::Found foundRoom = TargetNames::FindRoom(store, words[0]);
    if (foundRoom.Index < 0)
        throw UsageError{foundRoom.Problem};
    const int room = foundRoom.Index;
    // The device is looked up inside the room just found, so the same device name may occur in
    // several rooms.
    const TargetNames::Found foundDevice = TargetNames::FindDevice(store, room, words[1]);
    if (foundDevice.Index < 0)
        throw UsageError{foundDevice.Problem};
    const int device = foundDevice.Index;
    // Holds either the on or off constant or the dim level itself. The two constants must
    // therefore lie outside 1 to 16, or the closing message would call a dim level "on" or "off".
    int command = kCommandOff;
    // The word count is tested together with each word, so "on 5" or "dim" without a level ends in
    // the usage text.
    const QString what = words[2];
    if (what == QLatin1String("on") && words.size() == 3)
        command = kCommandOn;
    else if (what == QLatin1String("off") && words.size() == 3)
        command = kCommandOff;
    else if (what == QLatin1String("dim") && words.size() == 4)
        command = numberIn(words[3], 1, 16, QStringLiteral("LEVEL"));
    else
        throw UsageError{QStringLiteral("usage: controller switch ROOM DEVICE on|off|dim LEVEL (ROOM and DEVICE by number or name)")};
    const DeviceRecord& d = store.Rooms[static_cast<std::size_t>(room)].Devices[static_cast<std::size_t>(device)];
    // Done before anything is sent. Cases the user can correct on the command line throw a usage
    // error; a device without a code is a matter of the stored house, so it prints a message and
    // returns 1.
    switch (CheckDeviceCommand(store, room, device, command)) {
    case DeviceCommandProblem::None:
        break;
    case DeviceCommandProblem::NoDevice:
    case DeviceCommandProblem::BadCommand:
        throw UsageError{QStringLiteral("room %1 has no device %2").arg(room + 1).arg(device + 1)};
    case DeviceCommandProblem::NotDimmable:
        throw UsageError{QStringLiteral("'%1' is not a dimmer").arg(d.Name)};
    case DeviceCommandProblem::NoCode:
        std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(english(Text::DeviceHasNoCode)));
        return kExitDiffers;
    }
    if (!c.link.DeviceConnected)
        return noController(c, json);
    std::uint8_t byte = 0;
    // Also hands back the command byte, which the JSON output reports; the text output leaves it
    // out.
    const TransferResult result = SwitchDevice(c.link, store, room, device, command, nullptr, &byte);
    if (result != TransferResult::Done)
        return transferFailed(c, result, json);
    // The code is shown as its low eight bits: a stored 300 would appear as 44.
    if (json) {
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("room"), store.Rooms[static_cast<std::size_t>(room)].Name},
                                            {QStringLiteral("device"), d.Name},
                                            {QStringLiteral("code"), d.Code & 0xFF},
                                            {QStringLiteral("command"), byte}}));
    } else {
        // In the household's words; the byte is for --json.
        const QString what = command == kCommandOn    ? QStringLiteral("on")
                             : command == kCommandOff ? QStringLiteral("off")
                                                      : QStringLiteral("to %1").arg(command);
        printLine(QStringLiteral("%1 '%2' (%3) %4")
                      .arg(command == kCommandOn || command == kCommandOff ? QStringLiteral("switched")
                                                                           : QStringLiteral("dimmed"),
                           d.Name, store.Rooms[static_cast<std::size_t>(room)].Name, what));
    }
    return 0;
}

int runScene(Controller& c, TLoadSave& store, const QStringList& words, bool json)
{
    if (words.size() != 1)
        throw UsageError{QStringLiteral("usage: controller run-scene N")};
    // Users count scenes from 1 and the store from 0, so N = 1 becomes index 0 and the output adds
    // the 1 again. The range is checked before the connection.
    const int scene = numberIn(words[0], 1, kSceneCount, QStringLiteral("N")) - 1;
    if (!c.link.DeviceConnected)
        return noController(c, json);
    // Running a scene can involve writing a table, so an interrupted run can leave one half new.
    // RunScene reports that here for the failure message.
    std::optional<ControllerTable> partlyWritten;
    const TransferResult result = RunScene(c.link, store, scene, &partlyWritten);
    if (result != TransferResult::Done)
        return transferFailed(c, result, json, partlyWritten);
    if (json)
        printJson(QJsonDocument(QJsonObject{{QStringLiteral("scene"), scene + 1}}));
    else
        printLine(QStringLiteral("scene %1 executed").arg(scene + 1));
    return 0;
}

// Runs in a fixed order: take the options, load the house, check the words, refuse a damaged
// folder, and only then attach. A command refused for its options or a damaged folder thus never
// takes the controller's lock.
int controller(const QStringList& arguments)
{
    // A copy is needed because takeBackend removes the words it uses.
    QStringList words = arguments;
    std::unique_ptr<HidBackend> backend;
    try {
        backend = takeBackend(words);
    } catch (const SimulatorError& error) {
        std::fprintf(stderr, "omnivel-cli: %s\n", qPrintable(error.Message));
        return kExitNoController;
    }
    CliArguments rest(words);
    const bool json = rest.takeFlag(QStringLiteral("--json"));
    const bool force = rest.takeFlag(QStringLiteral("--force"));
    // takeNumber treats a missing option as an error, so it is called only if --wait was given.
    // The value is in seconds and may have a fraction: 2.5 becomes 2500 ms, and the upper limit of
    // 3600 gives 3600000, which fits an int.
    int waitMs = ControllerLock::kDefaultWaitMs;
    if (rest.rest().contains(QStringLiteral("--wait")) || words.join(' ').contains(QStringLiteral("--wait=")))
        waitMs = static_cast<int>(rest.takeNumber(QStringLiteral("--wait"), 0, 3600) * 1000);
    // Takes --dir and its value out of the list, so the positional words can be read only after
    // this. The action may therefore stand before or after the options.
    const std::unique_ptr<TLoadSave> store = OpenConfigFolder(rest);
    QStringList positional = rest.rest();
    if (positional.isEmpty())
        throw UsageError{QStringLiteral("usage: controller status|verify|send|switch|run-scene ...")};
    const QString action = positional.takeFirst();
    static const QStringList actions = {QStringLiteral("status"), QStringLiteral("verify"), QStringLiteral("send"),
                                        QStringLiteral("switch"), QStringLiteral("run-scene")};
    if (!actions.contains(action))
        throw UsageError{QStringLiteral("unknown controller command '%1'").arg(action)};
    // These three take no words of their own. switch and run-scene check their word counts
    // themselves.
    if ((action == QLatin1String("status") || action == QLatin1String("verify") || action == QLatin1String("send"))
        && !positional.isEmpty())
        throw UsageError{QStringLiteral("unexpected argument '%1'").arg(positional.first())};
    // Matters for switch and run-scene, where a mistyped option would otherwise be read as a room,
    // a device or a number.
    for (const QString& word : positional)
        if (word.startsWith(QLatin1String("--")))
            throw UsageError{QStringLiteral("unknown option '%1'").arg(word)};
    // run-scene counts as a writer and switch does not, so switch works with a damaged folder
    // without --force, after the warnings.
    const bool writesTables = action == QLatin1String("send") || action == QLatin1String("run-scene");
    if (force && !writesTables)
        throw UsageError{QStringLiteral("--force is only for send and run-scene")};
    warnLoadProblems(*store);
    // What could not be read would reach the controller as empty tables: a damaged folder
    // is sent only when asked for.
    if (writesTables && !store->LoadProblems.empty() && !force)
        return notSentDamaged(*store, json);

    // Lives until this function returns, and the link keeps its lock as long as the command runs,
    // so no other program gets in between two steps of an action.
    Controller c;
    attach(c, std::move(backend), waitMs);
    // Lost while it was set up (clock, address): nothing it says can be trusted.
    if (c.link.LinkLossCount() > 0)
        return c.link.Status() == LinkStatus::NotAnswering ? noController(c, json) : wentAway(json);
    // ControllerBusy is true in both cases, so the one with a lock problem has to be tested first;
    // otherwise it would be reported as a wait that ran out.
    if (c.link.ControllerBusy() && !c.link.LockProblem().isEmpty())
        return lockRefused(c.link.LockProblem(), json);
    if (c.link.ControllerBusy())
        return busy(json, waitMs);
    if (action == QLatin1String("status"))
        return status(c, *store, json);
    if (action == QLatin1String("verify"))
        return verify(c, *store, json);
    if (action == QLatin1String("send"))
        return send(c, *store, json);
    if (action == QLatin1String("switch"))
        return switchDevice(c, *store, positional, json);
    // Reached for run-scene alone, as the action was checked against the list above. A new action
    // needs its own branch before this line.
    return runScene(c, *store, positional, json);
}

} // namespace

// These names must match the branches of RunDeviceCommand: one added only here would be accepted
// and then end there as an unknown command.
bool IsDeviceCommand(const QString& command)
{
    return command == QLatin1String("timer-image") || command == QLatin1String("scene-image")
        || command == QLatin1String("firmware") || command == QLatin1String("controller");
}

int RunDeviceCommand(const QString& command, const QStringList& arguments)
{
    CliArguments args(arguments);
    if (command == QLatin1String("timer-image"))
        return timerImage(args);
    if (command == QLatin1String("scene-image"))
        return sceneImage(args);
    if (command == QLatin1String("firmware"))
        return firmware(args);
    // Gets the plain arguments and not args, because --simulator and its optional mode must be
    // removed before the other options are read.
    if (command == QLatin1String("controller"))
        return controller(arguments);
    throw UsageError{QStringLiteral("unknown command '%1'").arg(command)};
}
