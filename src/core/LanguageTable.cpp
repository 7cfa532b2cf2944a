/*
 * Holds the user interface texts that LanguageText looks up by row and column. A row is known only
 * by its position, so a row inserted or removed in the middle shifts the later ones away from the
 * numbers that callers use; a new text belongs at the end. Each row needs its ten strings in
 * column order, because the compiler accepts a shorter row and fills it with null pointers. The
 * short day names (rows 60 to 66) start with Sunday and are three characters wide, blanks
 * included, while the full names (81 to 87) start with Monday. Some texts use \r as their line
 * break.
 */
#include "core/Language.h"

#include <iterator>

// Texts are joined with numbers and other rows at run time, so their leading and
// trailing blanks matter. Row 36 ends up in Windows-1252 files: Windows-1252 characters only.
// Columns: nl, en, de, fr, es, pt, it, fi, hu, tr.
const char* const kLanguageTable[][kLanguageCount] = {
    {"Versie ", "Version ", "Version ", "Version ", "Versión ", "Versão ", "Versione ", "Versio ", "Verzió ", "Versiyon "},  // 0
    {"opwaarderen ", "updating ", "Aktualisierung ", "mise à jour ", "actualizando ", "a atualizar ", "aggiornamento ", "päivitetään ", "frissítés ", "güncelleniyor "},  // 1
    {" naar ", " to ", " auf ", " vers ", " a ", " para ", " a ", " versioon ", " következore ", " : "},  // 2
    {"annuleren", "cancel", "abbrechen", "annuler", "cancelar", "cancelar", "annulla", "peruuta", "mégse", "iptal"},  // 3
    {"instellingen", "settings", "Einstellungen", "paramètres", "configuraciones", "configurações", "impostazioni", "asetukset", "beállítások", "ayarlar"},  // 4
    {"codeschijfjes", "code wheels", "Codierräder", "roues codeuses", "ruedas de código", "rodas de código", "ruote di codifica", "koodipyörät", "kódtárcsák", "kod çarkları"},  // 5
    {"toon hints", "show hints", "Hinweise anzeigen", "afficher les conseils", "mostrar consejos", "mostrar dicas", "mostra suggerimenti", "näytä vihjeet", "tippek mutatása", "ipuçlarını göster"},  // 6
    {"taalkeuze", "language", "Sprache", "langue", "idioma", "idioma", "lingua", "kieli", "nyelv", "dil"},  // 7
    {"ja", "yes", "ja", "oui", "sí", "sim", "sì", "kyllä", "igen", "evet"},  // 8
    {"nee", "no", "nein", "non", "no", "não", "no", "ei", "nem", "hayır"},  // 9
    {"locatie", "location", "Standort", "localisation", "ubicación", "localização", "posizione", "sijainti", "helyszín", "konum"},  // 10
    {"land", "country", "Land", "pays", "país", "país", "paese", "maa", "ország", "ülke"},  // 11
    {"plaats", "city", "Ort", "ville", "ciudad", "cidade", "città", "kaupunki", "város", "şehir"},  // 12
    {"zon op", "sun rise", "Sonnenaufgang", "lever du soleil", "salida del sol", "nascer do sol", "alba", "auringonnousu", "napkelte", "gün doğumu"},  // 13
    {"zon onder", "sun set", "Sonnenuntergang", "coucher du soleil", "puesta del sol", "pôr do sol", "tramonto", "auringonlasku", "napnyugta", "gün batımı"},  // 14
    {"wintertijd", "standard time", "Winterzeit", "heure d'hiver", "horario de invierno", "hora de inverno", "ora solare", "talviaika", "téli időszámítás", "kış saati"},  // 15
    {"zomertijd", "daylight saving time", "Sommerzeit", "heure d'été", "horario de verano", "hora de verão", "ora legale", "kesäaika", "nyári időszámítás", "yaz saati"},  // 16
    {"laden", "load", "laden", "charger", "cargar", "carregar", "carica", "lataa", "betöltés", "yükle"},  // 17
    {"opslaan", "save", "speichern", "enregistrer", "guardar", "guardar", "salva", "tallenna", "mentés", "kaydet"},  // 18
    {"verwijderen", "delete", "löschen", "supprimer", "eliminar", "eliminar", "elimina", "poista", "törlés", "sil"},  // 19
    {"exporteren", "export", "exportieren", "exporter", "exportar", "exportar", "esporta", "vie", "exportálás", "dışa aktar"},  // 20
    {"importeren", "import", "importieren", "importer", "importar", "importar", "importa", "tuo", "importálás", "içe aktar"},  // 21
    {"huidige instellingen opslaan als", "save current settings as", "aktuelle Einstellungen speichern als", "enregistrer les paramètres actuels sous", "guardar la configuración actual como", "guardar as configurações atuais como", "salva le impostazioni attuali come", "tallenna nykyiset asetukset nimellä", "jelenlegi beállítások mentése ezen a néven", "mevcut ayarları şu adla kaydet"},  // 22
    {"kies de locatie voor de Omnivel back up", "select the location for the Omnivel back up", "Speicherort für Omnivel back up wählen", "choisissez l'emplacement pour Omnivel back up", "elija la ubicación para Omnivel back up", "escolha o local para Omnivel back up", "scegli la posizione per Omnivel back up", "valitse Omnivel back up -kansion sijainti", "válassza ki az Omnivel back up helyét", "Omnivel back up için konum seçin"},  // 23
    {"selecteer de map Omnivel back up", "select the folder Omnivel back up", "Ordner Omnivel back up auswählen", "sélectionnez le dossier Omnivel back up", "seleccione la carpeta Omnivel back up", "selecione a pasta Omnivel back up", "seleziona la cartella Omnivel back up", "valitse kansio Omnivel back up", "válassza ki az Omnivel back up mappát", "Omnivel back up klasörünü seçin"},  // 24
    {"oosterlengte", "east longitude", "östliche Länge", "longitude est", "longitud este", "longitude este", "longitudine est", "itäinen pituus", "keleti hosszúság", "doğu boylamı"},  // 25
    {"westerlengte", "west longitude", "westliche Länge", "longitude ouest", "longitud oeste", "longitude oeste", "longitudine ovest", "läntinen pituus", "nyugati hosszúság", "batı boylamı"},  // 26
    {"noorderbreedte", "north latitude", "nördliche Breite", "latitude nord", "latitud norte", "latitude norte", "latitudine nord", "pohjoinen leveys", "északi szélesség", "kuzey enlemi"},  // 27
    {"zuiderbreedte", "south latitude", "südliche Breite", "latitude sud", "latitud sur", "latitude sul", "latitudine sud", "eteläinen leveys", "déli szélesség", "güney enlemi"},  // 28
    {"Let op!", "Attention!", "Achtung!", "Attention !", "¡Atención!", "Atenção!", "Attenzione!", "Huomio!", "Figyelem!", "Dikkat!"},  // 29
    {"De instellingen worden definitief verwijderd:", "These settings will be removed permanently:", "Diese Einstellungen werden endgültig gelöscht:", "Ces paramètres seront définitivement supprimés :", "Esta configuración se eliminará definitivamente:", "Estas configurações serão eliminadas definitivamente:", "Queste impostazioni verranno eliminate definitivamente:", "Nämä asetukset poistetaan pysyvästi:", "Ezek a beállítások véglegesen törlődnek:", "Bu ayarlar kalıcı olarak silinecek:"},  // 30
    {"De Omnivel is niet aangesloten", "The Omnivel is not connected", "Der Omnivel ist nicht angeschlossen", "L'Omnivel n'est pas connecté", "El Omnivel no está conectado", "O Omnivel não está ligado", "L'Omnivel non è collegato", "Omnivel ei ole kytkettynä", "Az Omnivel nincs csatlakoztatva", "Omnivel bağlı değil"},  // 31
    {"Apparaat heeft nog geen code", "Device has no code", "Gerät hat noch keinen Code", "L'appareil n'a pas encore de code", "El dispositivo aún no tiene código", "O dispositivo ainda não tem código", "Il dispositivo non ha ancora un codice", "Laitteella ei ole vielä koodia", "Az eszköznek még nincs kódja", "Cihazın henüz kodu yok"},  // 32
    {"Firmware: ", "Firmware: ", "Firmware: ", "Micrologiciel : ", "Firmware: ", "Firmware: ", "Firmware: ", "Laiteohjelmisto: ", "Firmware: ", "Ürün yazılımı: "},  // 33
    {"Kies een plaatsnaam\rof 'mijn locatie'", "Select a city\ror 'my location'", "Wählen Sie einen Ort\roder 'mein Standort'", "Choisissez une ville\rou 'ma localisation'", "Elija una ciudad\ro 'mi ubicación'", "Escolha uma cidade\rou 'minha localização'", "Scegli una città\ro 'la mia posizione'", "Valitse kaupunki\rtai 'oma sijainti'", "Válasszon várost\rvagy ezt: 'saját helyszín'", "Bir şehir seçin\rveya 'konumum'"},  // 34
    {"Kies 'mijn locatie' bij -plaats-\rom coördinaten in te stellen", "Select 'my location' under -city-\rto change coordinates", "Wählen Sie 'mein Standort' unter -Ort-\rum die Koordinaten zu ändern", "Choisissez 'ma localisation' sous -ville-\rpour modifier les coordonnées", "Elija 'mi ubicación' en -ciudad-\rpara cambiar las coordenadas", "Escolha 'minha localização' em -cidade-\rpara alterar as coordenadas", "Scegli 'la mia posizione' in -città-\rper modificare le coordinate", "Valitse 'oma sijainti' kohdasta -kaupunki-\rmuuttaaksesi koordinaatteja", "Válassza a 'saját helyszín' elemet a -város- alatt\ra koordináták módosításához", "Koordinatları değiştirmek için -şehir- altında\r'konumum' seçeneğini seçin"},  // 35
    {"mijn locatie", "my location", "mein Standort", "ma localisation", "mi ubicación", "minha localização", "la mia posizione", "oma sijainti", "saját helyszín", "konumum"},  // 36
    {"vorige configuratie", "previous configuration", "vorherige Konfiguration", "configuration précédente", "configuración anterior", "configuração anterior", "configurazione precedente", "edellinen kokoonpano", "előző konfiguráció", "önceki yapılandırma"},  // 37
    {"ruimtes", "rooms", "Räume", "pièces", "habitaciones", "divisões", "stanze", "huoneet", "helyiségek", "odalar"},  // 38
    {"apparaten", "devices", "Geräte", "appareils", "dispositivos", "dispositivos", "dispositivi", "laitteet", "eszközök", "cihazlar"},  // 39
    {"afsluiten", "exit", "beenden", "quitter", "salir", "sair", "esci", "lopeta", "kilépés", "çıkış"},  // 40
    {"OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK", "OK"},  // 41
    {"extra", "extra", "Extras", "options", "opciones", "opções", "opzioni", "asetukset", "beállítások", "seçenekler"},  // 42
    {"scenes", "scenes", "Szenen", "scènes", "escenas", "cenas", "scenari", "tilanteet", "jelenetek", "sahneler"},  // 43
    {"timer", "timer", "Timer", "minuterie", "temporizador", "temporizador", "timer", "ajastin", "időzítő", "zamanlayıcı"},  // 44
    {"aan", "on", "ein", "marche", "encender", "ligar", "acceso", "päälle", "be", "aç"},  // 45
    {"dimstand", "dim value", "Dimmwert", "intensité", "intensidad", "intensidade", "intensità", "himmennys", "fényerő", "parlaklık"},  // 46
    {"uit", "off", "aus", "arrêt", "apagar", "desligar", "spento", "pois", "ki", "kapat"},  // 47
    {"Dubbelklik om in te stellen", "Double click to edit", "Doppelklick zum Bearbeiten", "Double-cliquez pour modifier", "Doble clic para editar", "Duplo clique para editar", "Doppio clic per modificare", "Muokkaa kaksoisnapsauttamalla", "Kattintson duplán a szerkesztéshez", "Düzenlemek için çift tıklayın"},  // 48
    {"<dag/datum>", "<day/date>", "<Tag/Datum>", "<jour/date>", "<día/fecha>", "<dia/data>", "<giorno/data>", "<päivä/pvm>", "<nap/dátum>", "<gün/tarih>"},  // 49
    {"<maand>", "<month>", "<Monat>", "<mois>", "<mes>", "<mês>", "<mese>", "<kuukausi>", "<hónap>", "<ay>"},  // 50
    {" min voor zon op", " before sun rise", " vor Sonnenaufgang", " avant lever du soleil", " antes del amanecer", " antes do nascer do sol", " min prima dell'alba", " ennen auringonnousua", " perccel napkelte előtt", " dk gün doğumu öncesi"},  // 51
    {" min na zon op", " after sun rise", " nach Sonnenaufgang", " après lever du soleil", " después del amanecer", " após o nascer do sol", " min dopo l'alba", " auringonnousun jälkeen", " perccel napkelte után", " dk gün doğumu sonrası"},  // 52
    {" min voor zon onder", " before sun set", " vor Sonnenuntergang", " avant coucher du soleil", " antes del atardecer", " antes do pôr do sol", " min prima del tramonto", " ennen auringonlaskua", " perccel napnyugta előtt", " dk gün batımı öncesi"},  // 53
    {" min na zon onder", " after sun set", " nach Sonnenuntergang", " après coucher du soleil", " después del atardecer", " após o pôr do sol", " min dopo il tramonto", " auringonlaskun jälkeen", " perccel napnyugta után", " dk gün batımı sonrası"},  // 54
    {"<tijd>", "<time>", "<Zeit>", "<heure>", "<hora>", "<hora>", "<ora>", "<aika>", "<idő>", "<saat>"},  // 55
    {"tussen ", "between ", "zwischen ", "entre ", "entre ", "entre ", "tra ", "klo ", "időköz: ", "saat "},  // 56
    {" en ", " and ", " und ", " et ", " y ", " e ", " e ", " – ", " – ", " – "},  // 57
    {"uitvoeren", "execute", "ausführen", "exécuter", "ejecutar", "executar", "esegui", "suorita", "indítás", "çalıştır"},  // 58
    {"dim ", "dim ", "dimmen ", "varier ", "atenuar ", "atenuar ", "attenua ", "himm. ", "fényerő ", "kıs "},  // 59
    {"zo ", "Su ", "So ", "Di ", "do ", "Do ", "Do ", "su ", "Va ", "Pa "},  // 60
    {"ma ", "Mo ", "Mo ", "Lu ", "lu ", "Se ", "Lu ", "ma ", "Hé ", "Pt "},  // 61
    {"di ", "Tu ", "Di ", "Ma ", "ma ", "Te ", "Ma ", "ti ", "Ke ", "Sa "},  // 62
    {"wo ", "We ", "Mi ", "Me ", "mi ", "Qua", "Me ", "ke ", "Se ", "Ça "},  // 63
    {"do ", "Th ", "Do ", "Je ", "ju ", "Qui", "Gi ", "to ", "Cs ", "Pe "},  // 64
    {"vr ", "Fr ", "Fr ", "Ve ", "vi ", "Se ", "Ve ", "pe ", "Pé ", "Cu "},  // 65
    {"za ", "Sa ", "Sa ", "Sa ", "sá ", "Sá ", "Sa ", "la ", "Sz ", "Ct "},  // 66
    {"timer instellen", "program timer", "Timer programmieren", "programmer la minuterie", "programar temporizador", "programar temporizador", "programma timer", "ohjelmoi ajastin", "időzítő beállítása", "zamanlayıcıyı programla"},  // 67
    {"timer: ruimte", "timer: rooms", "Timer: Räume", "minuterie : pièces", "temporizador: habitaciones", "temporizador: divisões", "timer: stanze", "ajastin: huoneet", "időzítő: helyiségek", "zamanlayıcı: odalar"},  // 68
    {"timer: apparaat", "timer: devices", "Timer: Geräte", "minuterie : appareils", "temporizador: dispositivos", "temporizador: dispositivos", "timer: dispositivi", "ajastin: laitteet", "időzítő: eszközök", "zamanlayıcı: cihazlar"},  // 69
    {"timer: scenes", "timer: scenes", "Timer: Szenen", "minuterie : scènes", "temporizador: escenas", "temporizador: cenas", "timer: scenari", "ajastin: tilanteet", "időzítő: jelenetek", "zamanlayıcı: sahneler"},  // 70
    {"Dubbelklik om in te stellen", "Double click to set up", "Doppelklick zum Einstellen", "Double-cliquez pour régler", "Doble clic para configurar", "Duplo clique para configurar", "Doppio clic per impostare", "Aseta kaksoisnapsauttamalla", "Kattintson duplán a beállításhoz", "Ayarlamak için çift tıklayın"},  // 71
    {"Dubbelklik voor ander apparaat", "Double click for other device", "Doppelklick für ein anderes Gerät", "Double-cliquez pour un autre appareil", "Doble clic para otro dispositivo", "Duplo clique para outro dispositivo", "Doppio clic per un altro dispositivo", "Kaksoisnapsauta vaihtaaksesi laitetta", "Kattintson duplán másik eszközhöz", "Başka bir cihaz için çift tıklayın"},  // 72
    {"Dubbelklik voor andere scene", "Double click for other scene", "Doppelklick für eine andere Szene", "Double-cliquez pour une autre scène", "Doble clic para otra escena", "Duplo clique para outra cena", "Doppio clic per un altro scenario", "Kaksoisnapsauta vaihtaaksesi tilannetta", "Kattintson duplán másik jelenethez", "Başka bir sahne için çift tıklayın"},  // 73
    {" is opgewaardeerd", " has been updated", " wurde aktualisiert", " a été mis à jour", " se ha actualizado", " foi atualizado", " è stato aggiornato", " on päivitetty", " frissítése megtörtént", " güncellendi"},  // 74
    {"en is klaar voor gebruik", "and is ready for use", "und ist betriebsbereit", "et est prêt à l'emploi", "y está listo para usar", "e está pronto a usar", "ed è pronto per l'uso", "ja on valmis käyttöön", "és használatra kész", "ve kullanıma hazır"},  // 75
    {"terug", "back", "zurück", "retour", "volver", "voltar", "indietro", "takaisin", "vissza", "geri"},  // 76
    {"actie", "Command", "Aktion", "action", "acción", "ação", "azione", "toiminto", "művelet", "eylem"},  // 77
    {"weekdagen", "week days", "Wochentage", "jours de la semaine", "días de la semana", "dias da semana", "giorni della settimana", "viikonpäivät", "hét napjai", "hafta günleri"},  // 78
    {"datum", "date", "Datum", "date", "fecha", "data", "data", "päivämäärä", "dátum", "tarih"},  // 79
    {"elke dag", "every day", "jeden Tag", "tous les jours", "todos los días", "todos os dias", "ogni giorno", "joka päivä", "minden nap", "her gün"},  // 80
    {"maandag", "Monday", "Montag", "lundi", "lunes", "segunda-feira", "lunedì", "maanantai", "hétfő", "Pazartesi"},  // 81
    {"dinsdag", "Tuesday", "Dienstag", "mardi", "martes", "terça-feira", "martedì", "tiistai", "kedd", "Salı"},  // 82
    {"woensdag", "Wednesday", "Mittwoch", "mercredi", "miércoles", "quarta-feira", "mercoledì", "keskiviikko", "szerda", "Çarşamba"},  // 83
    {"donderdag", "Thursday", "Donnerstag", "jeudi", "jueves", "quinta-feira", "giovedì", "torstai", "csütörtök", "Perşembe"},  // 84
    {"vrijdag", "Friday", "Freitag", "vendredi", "viernes", "sexta-feira", "venerdì", "perjantai", "péntek", "Cuma"},  // 85
    {"zaterdag", "Saturday", "Samstag", "samedi", "sábado", "sábado", "sabato", "lauantai", "szombat", "Cumartesi"},  // 86
    {"zondag", "Sunday", "Sonntag", "dimanche", "domingo", "domingo", "domenica", "sunnuntai", "vasárnap", "Pazar"},  // 87
    {"maand", "month", "Monat", "mois", "mes", "mês", "mese", "kuukausi", "hónap", "ay"},  // 88
    {"januari", "January", "Januar", "janvier", "enero", "janeiro", "gennaio", "tammikuu", "január", "Ocak"},  // 89
    {"februari", "February", "Februar", "février", "febrero", "fevereiro", "febbraio", "helmikuu", "február", "Şubat"},  // 90
    {"maart", "March", "März", "mars", "marzo", "março", "marzo", "maaliskuu", "március", "Mart"},  // 91
    {"april", "April", "April", "avril", "abril", "abril", "aprile", "huhtikuu", "április", "Nisan"},  // 92
    {"mei", "May", "Mai", "mai", "mayo", "maio", "maggio", "toukokuu", "május", "Mayıs"},  // 93
    {"juni", "June", "Juni", "juin", "junio", "junho", "giugno", "kesäkuu", "június", "Haziran"},  // 94
    {"juli", "July", "Juli", "juillet", "julio", "julho", "luglio", "heinäkuu", "július", "Temmuz"},  // 95
    {"augustus", "August", "August", "août", "agosto", "agosto", "agosto", "elokuu", "augusztus", "Ağustos"},  // 96
    {"september", "September", "September", "septembre", "septiembre", "setembro", "settembre", "syyskuu", "szeptember", "Eylül"},  // 97
    {"oktober", "October", "Oktober", "octobre", "octubre", "outubro", "ottobre", "lokakuu", "október", "Ekim"},  // 98
    {"november", "November", "November", "novembre", "noviembre", "novembro", "novembre", "marraskuu", "november", "Kasım"},  // 99
    {"december", "December", "Dezember", "décembre", "diciembre", "dezembro", "dicembre", "joulukuu", "december", "Aralık"},  // 100
    {"elke maand", "every month", "jeden Monat", "chaque mois", "cada mes", "cada mês", "ogni mese", "joka kuu", "havonta", "her ay"},  // 101
    {"Maximaal aantal random akties bereikt.", "Maximum number of random actions reached", "Maximale Anzahl zufälliger Aktionen erreicht", "Nombre maximal d'actions aléatoires atteint", "Se alcanzó el número máximo de acciones aleatorias", "Número máximo de ações aleatórias atingido", "Raggiunto il numero massimo di azioni casuali", "Satunnaisten toimintojen enimmäismäärä on täynnä", "Elérte a véletlenszerű műveletek maximális számát", "Rastgele eylemlerin azami sayısına ulaşıldı"},  // 102
    {"tijdstip", "time", "Zeitpunkt", "heure", "hora", "hora", "orario", "ajankohta", "időpont", "zaman"},  // 103
    {"vaste tijd", "fixed time", "feste Zeit", "heure fixe", "hora fija", "hora fixa", "orario fisso", "kiinteä aika", "fix időpont", "sabit saat"},  // 104
    {"random", "random", "zufällig", "aléatoire", "aleatorio", "aleatório", "casuale", "satunnainen", "véletlen", "rastgele"},  // 105
    {"daglicht", "day light", "Tageslicht", "lumière du jour", "luz del día", "luz do dia", "luce del giorno", "päivänvalo", "napfény", "gün ışığı"},  // 106
    {"voor", "before", "vor", "avant", "antes", "antes", "prima", "ennen", "előtt", "önce"},  // 107
    {"na", "after", "nach", "après", "después", "depois", "dopo", "jälkeen", "után", "sonra"},  // 108
    {"ongeldige tijd", "invalid time", "ungültige Zeit", "heure non valide", "hora no válida", "hora inválida", "orario non valido", "virheellinen aika", "érvénytelen idő", "geçersiz saat"},  // 109
    {"+ maximaal 1 uur", "+ maximum 1 hour", "+ maximal 1 Stunde", "+ 1 heure maximum", "+ máximo 1 hora", "+ máximo 1 hora", "+ massimo 1 ora", "+ enintään 1 tunti", "+ legfeljebb 1 óra", "+ en fazla 1 saat"},  // 110
    {"minuten", "minutes", "Minuten", "minutes", "minutos", "minutos", "minuti", "minuuttia", "perc", "dakika"},  // 111
    {"code leren", "learn code", "Code lernen", "apprentissage", "aprendizaje", "aprendizagem", "impara codice", "opeta koodi", "kód betanítása", "kodu öğren"},  // 112
    {"leren uit", "stop learning", "Lernen aus", "arrêter", "detener", "parar", "ferma", "lopeta opetus", "betanítás vége", "öğrenmeyi bitir"},  // 113
    {"Dubbelklik om eigen plaatje te kiezen", "Double click to browse for picture", "Doppelklick, um ein eigenes Bild zu wählen", "Double-cliquez pour choisir une image", "Doble clic para buscar una imagen", "Duplo clique para escolher uma imagem", "Doppio clic per scegliere un'immagine", "Valitse oma kuva kaksoisnapsauttamalla", "Kattintson duplán saját kép választásához", "Resim seçmek için çift tıklayın"},  // 114
    {"codeschijfjes ontvanger", "code switch receiver", "Empfänger mit Codierrad", "récepteur à roues codeuses", "receptor con ruedas de código", "recetor com rodas de código", "ricevitore con ruote di codifica", "koodipyörävastaanotin", "kódtárcsás vevő", "kod çarklı alıcı"},  // 115
    {"dimbare ontvanger", "dimmer", "dimmbarer Empfänger", "récepteur variateur", "receptor regulable", "recetor regulável", "ricevitore dimmerabile", "himmennettävä vastaanotin", "dimmelhető vevő", "kısılabilir alıcı"},  // 116
    {"code", "code", "Code", "code", "código", "código", "codice", "koodi", "kód", "kod"},  // 117
    {"afbeelding ruimte", "room image", "Raumbild", "image de la pièce", "imagen de la habitación", "imagem da divisão", "immagine della stanza", "huoneen kuva", "helyiség képe", "oda resmi"},  // 118
    {"omschrijving ruimte", "room description", "Raumbeschreibung", "description de la pièce", "descripción de la habitación", "descrição da divisão", "descrizione della stanza", "huoneen kuvaus", "helyiség leírása", "oda açıklaması"},  // 119
    {"afbeelding apparaat", "device image", "Gerätebild", "image de l'appareil", "imagen del dispositivo", "imagem do dispositivo", "immagine del dispositivo", "laitteen kuva", "eszköz képe", "cihaz resmi"},  // 120
    {"omschrijving apparaat", "device description", "Gerätebeschreibung", "description de l'appareil", "descripción del dispositivo", "descrição do dispositivo", "descrizione del dispositivo", "laitteen kuvaus", "eszköz leírása", "cihaz açıklaması"},  // 121
    {"wissen", "delete", "löschen", "effacer", "borrar", "apagar", "cancella", "poista", "törlés", "sil"},  // 122
    {"scene", "scene", "Szene", "scène", "escena", "cena", "scenario", "tilanne", "jelenet", "sahne"},  // 123
    {"omschrijving", "description", "Beschreibung", "description", "descripción", "descrição", "descrizione", "kuvaus", "leírás", "açıklama"},  // 124
    {"Dubbelklik om in te stellen", "Double click to select", "Doppelklick zum Auswählen", "Double-cliquez pour sélectionner", "Doble clic para seleccionar", "Duplo clique para selecionar", "Doppio clic per selezionare", "Valitse kaksoisnapsauttamalla", "Kattintson duplán a kiválasztáshoz", "Seçmek için çift tıklayın"},  // 125
    {"scene: apparaten", "scene: devices", "Szene: Geräte", "scène : appareils", "escena: dispositivos", "cena: dispositivos", "scenario: dispositivi", "tilanne: laitteet", "jelenet: eszközök", "sahne: cihazlar"},  // 126
    {"scene: ruimtes", "scene: rooms", "Szene: Räume", "scène : pièces", "escena: habitaciones", "cena: divisões", "scenario: stanze", "tilanne: huoneet", "jelenet: helyiségek", "sahne: odalar"},  // 127
    {"overzicht scenes", "scenes overview", "Szenenübersicht", "aperçu des scènes", "resumen de escenas", "vista geral das cenas", "panoramica scenari", "tilanteiden yhteenveto", "jelenetek áttekintése", "sahnelere genel bakış"},  // 128
    {"Dubbelklik om in te stellen", "Double click to set up", "Doppelklick zum Einstellen", "Double-cliquez pour régler", "Doble clic para configurar", "Duplo clique para configurar", "Doppio clic per impostare", "Aseta kaksoisnapsauttamalla", "Kattintson duplán a beállításhoz", "Ayarlamak için çift tıklayın"},  // 129
    {"kopiëren", "copy", "kopieren", "copier", "copiar", "copiar", "copia", "kopioi", "másolás", "kopyala"},  // 130
    {"toevoegen", "add", "hinzufügen", "ajouter", "añadir", "adicionar", "aggiungi", "lisää", "hozzáadás", "ekle"},  // 131
    {"Wissen ", "Erasing ", "Löschen von ", "Effacement de ", "Borrando ", "A apagar ", "Cancellazione di ", "Tyhjennetään ", "Törlés: ", "Siliniyor: "},  // 132
    {"Programmeren ", "Programming ", "Programmieren von ", "Programmation de ", "Programando ", "A programar ", "Programmazione di ", "Ohjelmoidaan ", "Programozás: ", "Programlanıyor: "},  // 133
    {"Wacht op aanmelding van ", "Wait for reconnection of ", "Warten auf Neuanmeldung von ", "Attente de la reconnexion de ", "Esperando la reconexión de ", "A aguardar nova ligação de ", "In attesa della riconnessione di ", "Odotetaan uudelleenyhdistämistä: ", "Várakozás az újracsatlakozásra: ", "Yeniden bağlanma bekleniyor: "},  // 134
    {"Fout bij wissen", "Error erasing", "Fehler beim Löschen", "Erreur d'effacement", "Error al borrar", "Erro ao apagar", "Errore di cancellazione", "Virhe tyhjennettäessä", "Hiba a törléskor", "Silme hatası"},  // 135
    {"Controle fout op adres: ", "Verify error at address: ", "Prüffehler an Adresse: ", "Erreur de vérification à l'adresse : ", "Error de verificación en la dirección: ", "Erro de verificação no endereço: ", "Errore di verifica all'indirizzo: ", "Tarkistusvirhe osoitteessa: ", "Ellenőrzési hiba a címen: ", "Doğrulama hatası, adres: "},  // 136
    {"Opwaarderen naar ", "Updating to ", "Aktualisierung auf ", "Mise à jour vers ", "Actualizando a ", "A atualizar para ", "Aggiornamento a ", "Päivitetään versioon ", "Frissítés erre: ", "Güncelleniyor: "},  // 137
    {"Adres buiten flashbereik", "Address exceeds flash size", "Adresse außerhalb des Flash-Bereichs", "Adresse hors de la mémoire flash", "Dirección fuera de la memoria flash", "Endereço fora da memória flash", "Indirizzo oltre la dimensione della flash", "Osoite ylittää flash-muistin koon", "A cím kívül esik a flash-tartományon", "Adres flash boyutunu aşıyor"},  // 138
    {"File beschadigd: Checksum fout", "File corrupt: Checksum error", "Datei beschädigt: Prüfsummenfehler", "Fichier endommagé : erreur de somme de contrôle", "Archivo dañado: error de suma de comprobación", "Ficheiro danificado: erro de soma de verificação", "File danneggiato: errore di checksum", "Tiedosto vioittunut: tarkistussummavirhe", "Sérült fájl: ellenőrzőösszeg-hiba", "Dosya bozuk: sağlama toplamı hatası"},  // 139
    {"naar Omnivel", "Send to Omnivel", "an Omnivel", "vers Omnivel", "al Omnivel", "para o Omnivel", "invia a Omnivel", "Omnivelille", "az Omnivelre", "Omnivel'e yaz"},  // 140
    {"Wijzigingen worden pas actief", "Changes in effect only", "Änderungen werden erst wirksam", "Les modifications ne prennent effet", "Los cambios solo se aplicarán", "As alterações só têm efeito", "Le modifiche saranno attive solo", "Muutokset tulevat voimaan vasta,", "A módosítások csak akkor lépnek életbe,", "Değişikliklerin etkinleşmesi için"},  // 141
    {"na klik op", "after clicking on", "nach Klick auf", "qu'après un clic sur", "después de pulsar", "depois de clicar em", "dopo aver cliccato su", "kun napsautat", "ha erre kattint:", "şuna tıklayın:"},  // 142
    {"De Omnivel is gevonden maar kan niet worden geopend", "The Omnivel was found but cannot be opened", "Der Omnivel wurde gefunden, kann aber nicht geöffnet werden", "L'Omnivel a été trouvé mais ne peut pas être ouvert", "Se ha encontrado el Omnivel, pero no se puede abrir", "O Omnivel foi encontrado, mas não pode ser aberto", "L'Omnivel è stato trovato ma non può essere aperto", "Omnivel löytyi, mutta sitä ei voi avata", "Az Omnivel megvan, de nem nyitható meg", "Omnivel bulundu ancak açılamıyor"},  // 143
    {"Installeer de udev-regel 70-omnivel.rules (zie README)", "Install the udev rule 70-omnivel.rules (see README)", "Installieren Sie die udev-Regel 70-omnivel.rules (siehe README)", "Installez la règle udev 70-omnivel.rules (voir README)", "Instale la regla udev 70-omnivel.rules (véase README)", "Instale a regra udev 70-omnivel.rules (ver README)", "Installa la regola udev 70-omnivel.rules (vedi README)", "Asenna udev-sääntö 70-omnivel.rules (katso README)", "Telepítse a 70-omnivel.rules udev-szabályt (lásd README)", "70-omnivel.rules udev kuralını yükleyin (bkz. README)"},  // 144
    {"Bestand beschadigd: ", "Damaged file: ", "Beschädigte Datei: ", "Fichier endommagé : ", "Archivo dañado: ", "Ficheiro danificado: ", "File danneggiato: ", "Vioittunut tiedosto: ", "Sérült fájl: ", "Bozuk dosya: "},  // 145
    {"Kopie bewaard als: ", "Copy kept as: ", "Kopie gesichert als: ", "Copie conservée sous : ", "Copia guardada como: ", "Cópia guardada como: ", "Copia conservata come: ", "Kopio tallennettu nimellä: ", "Másolat megőrizve: ", "Kopya şu adla saklandı: "},  // 146
    {"Opslaan mislukt: ", "Saving failed: ", "Speichern fehlgeschlagen: ", "Échec de l'enregistrement : ", "Error al guardar: ", "Falha ao guardar: ", "Salvataggio non riuscito: ", "Tallennus epäonnistui: ", "A mentés sikertelen: ", "Kaydetme başarısız: "},  // 147
    {"De Omnivel meldt zich niet opnieuw aan", "The Omnivel did not reconnect", "Der Omnivel hat sich nicht wieder angemeldet", "L'Omnivel ne s'est pas reconnecté", "El Omnivel no se ha vuelto a conectar", "O Omnivel não voltou a ligar-se", "L'Omnivel non si è riconnesso", "Omnivel ei yhdistynyt uudelleen", "Az Omnivel nem csatlakozott újra", "Omnivel yeniden bağlanmadı"},  // 148
    {"Deze versie bevat geen firmware voor een echte Omnivel", "This build carries no firmware for a real Omnivel", "Diese Version enthält keine Firmware für einen echten Omnivel", "Cette version ne contient pas de micrologiciel pour un vrai Omnivel", "Esta versión no incluye firmware para un Omnivel real", "Esta versão não contém firmware para um Omnivel real", "Questa versione non contiene firmware per un Omnivel reale", "Tämä versio ei sisällä laiteohjelmistoa oikealle Omnivelille", "Ez a változat nem tartalmaz firmware-t valódi Omnivelhez", "Bu sürüm gerçek bir Omnivel için ürün yazılımı içermiyor"},  // 149
    {"Bestand kan niet worden geschreven: ", "File cannot be written: ", "Datei kann nicht geschrieben werden: ", "Impossible d'écrire le fichier : ", "No se puede escribir el archivo: ", "Não é possível escrever o ficheiro: ", "Impossibile scrivere il file: ", "Tiedostoa ei voi kirjoittaa: ", "A fájl nem írható: ", "Dosya yazılamıyor: "},  // 150
    {"De Omnivel is aangesloten en klaar voor gebruik", "The Omnivel is connected and ready", "Der Omnivel ist angeschlossen und bereit", "L'Omnivel est connecté et prêt", "El Omnivel está conectado y listo", "O Omnivel está ligado e pronto", "L'Omnivel è collegato e pronto", "Omnivel on kytketty ja valmis", "Az Omnivel csatlakoztatva és kész", "Omnivel bağlı ve hazır"},  // 151
    {"De Omnivel wordt opgewaardeerd: wacht tot hij klaar is", "The Omnivel is being updated: wait until it is ready", "Der Omnivel wird aktualisiert: bitte warten, bis er bereit ist", "L'Omnivel est en cours de mise à jour : attendez qu'il soit prêt", "El Omnivel se está actualizando: espere a que esté listo", "O Omnivel está a ser atualizado: aguarde até estar pronto", "L'Omnivel è in aggiornamento: attendere che sia pronto", "Omnivelia päivitetään: odota, kunnes se on valmis", "Az Omnivel frissül: várjon, amíg elkészül", "Omnivel güncelleniyor: hazır olana kadar bekleyin"},  // 152
    {"Sluit de Omnivel aan op een USB-poort", "Plug the Omnivel into a USB port", "Schließen Sie den Omnivel an einen USB-Anschluss an", "Branchez l'Omnivel sur un port USB", "Conecte el Omnivel a un puerto USB", "Ligue o Omnivel a uma porta USB", "Collegare l'Omnivel a una porta USB", "Kytke Omnivel USB-porttiin", "Csatlakoztassa az Omnivelt egy USB-porthoz", "Omnivel'i bir USB bağlantı noktasına takın"},  // 153
    {"Bezig met de Omnivel", "Working with the Omnivel", "Arbeit mit dem Omnivel", "Communication avec l'Omnivel", "Trabajando con el Omnivel", "A comunicar com o Omnivel", "Comunicazione con l'Omnivel", "Yhteys Omniveliin", "Kommunikáció az Omnivellel", "Omnivel ile çalışılıyor"},  // 154
    {"Pagina ", "Page ", "Seite ", "Page ", "Página ", "Página ", "Pagina ", "Sivu ", "Oldal ", "Sayfa "},  // 155
};

// Has to be computed here, after the definition: the header declares the table without its number
// of rows, so std::size cannot be used on it elsewhere. It follows the table by itself when a row
// is added; with the rows 0 to 155 it is 156, and LanguageText answers row 156 and up with an
// empty text. The extern declaration in the header gives this const external linkage, which a
// const at namespace scope would not have by default, so that include must stay.
const int kLanguageRowCount = static_cast<int>(std::size(kLanguageTable));
